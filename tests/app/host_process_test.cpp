// The host program opens its window, loads App, answers the television query and quits with its main window.
#include "core/platform/tv_query.h"
#include "engine/view_controller.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Defaults stand for a run that never finished: when the 60-second wait runs out, -1 and CrashExit
// come back, so the status and exit-code checks fail.
struct HostRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
};

// Starts the host program with App taken from `library` and the probe's `mode` in PROBE_MODE,
// waits up to 60 s, and returns how it ended with its standard output.
HostRun runHost(const QByteArray &mode, const QString &library) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTAPHOR_APP_LIBRARY", library);
    env.insert("PROBE_MODE", QString::fromLatin1(mode));
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    p.setProcessEnvironment(env);
    // Standard error goes straight to the test's own, so it appears in the test log; only standard
    // output is kept for the checks.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(ZENTAPHOR_BIN), {});
    HostRun r;
    // On timeout the child is killed and reaped before returning, so no host program outlives the
    // test.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = p.readAllStandardOutput();
    return r;
}

}  // namespace

TEST(HostProgram, TelevisionQueryIsFoundByNameAndAnswersFalse) {
    const HostRun r = runHost("tv", QStringLiteral(PROBE_APP));
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("is_tv found=1 value=0")) << r.out.constData();
}

TEST(HostProgram, ClosingTheMainWindowQuitsWithZeroWhileAnotherWindowIsOpen) {
    const HostRun r = runHost("close-with-second-window", QStringLiteral(PROBE_APP));
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(HostProgram, WindowKeepsItsFrameWhileTheViewControllerIsInstalled) {
    const HostRun r = runHost("frame", QStringLiteral(PROBE_APP));
    ASSERT_EQ(r.exitCode, 0);
    int x = 0, y = 0, w = 0, h = 0, visible = 0;
    // All five fields must match, as in "frame 10 20 800 600 visible=1"; a shorter or different
    // line gives fewer than 5 and prints the output.
    ASSERT_EQ(std::sscanf(r.out.constData(), "frame %d %d %d %d visible=%d", &x, &y, &w, &h, &visible), 5)
        << r.out.constData();
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(visible, 1);
}

// A library that does not exist must end in appFailed with its reason in lastError, while a root
// item still exists to show it.
TEST(HostProgram, MissingAppLibraryShowsTheReasonInsteadOfCrashing) {
    engine::ViewController vc;
    vc.setAppLibraryPath("/nonexistent/libApp.so");
    bool failed = false;
    QObject::connect(&vc, &engine::ViewController::appFailed, [&] { failed = true; });
    vc.run();
    ASSERT_TRUE(testsupport::spinUntil([&] { return failed; }));
    EXPECT_TRUE(vc.lastError().contains("could not be loaded"));
    EXPECT_NE(vc.rootItem(), nullptr);
}

TEST(AppLibrary, WithoutTheHostsServicesStartUpStopsAndShowsItsReasonInTheWindow) {
    engine::ViewController vc;
    vc.setAppLibraryPath(QStringLiteral(APP_LIBRARY));
    vc.window()->resize(640, 400);
    vc.window()->show();
    bool started = false;
    QObject::connect(&vc, &engine::ViewController::appStarted, [&] { started = true; });
    vc.run();
    ASSERT_TRUE(testsupport::spinUntil([&] { return started; })) << qPrintable(vc.lastError());
    // No window manager answers here, so start-up stops at its second step.
    ASSERT_TRUE(testsupport::spinUntil([&] { return vc.rootItem() != nullptr; }));
    // The failure view is the root item; its reason names the step that stopped start-up, and it
    // takes the window's 640 px width.
    EXPECT_EQ(vc.rootItem()->objectName(), "startupFailure");
    EXPECT_TRUE(vc.rootItem()->property("reason").toString().contains("window_manager"))
        << qPrintable(vc.rootItem()->property("reason").toString());
    EXPECT_EQ(vc.rootItem()->width(), 640);
    ASSERT_TRUE(testsupport::spinUntil([&] { return vc.window()->isExposed(); }));
    // A corner of the failure view shows its background colour once it is drawn.
    QImage image;
    // The window is grabbed again until pixel (5,5) has the colour, since a grab before the first
    // frame can be empty or blank.
    EXPECT_TRUE(testsupport::spinUntil([&] {
        image = vc.window()->grabWindow();
        return !image.isNull() && image.pixelColor(5, 5).name() == QLatin1String("#0b0b0f");
    }));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(5, 5).name(), QString("#0b0b0f"));
}

// This test program exports its own television query, so App's lookup finds it.
static bool g_tvAnswer = false;
// extern "C" keeps the name unmangled and default visibility exports it from the test executable.
extern "C" __attribute__((visibility("default"))) bool is_tv() { return g_tvAnswer; }

TEST(AppLibrary, TelevisionQueryReachesTheProgramsExport) {
    // A true answer shows the value comes from this export; it is set back to false so the rest of
    // the process sees false.
    g_tvAnswer = true;
    EXPECT_TRUE(TvQuery::isTv());
    g_tvAnswer = false;
    EXPECT_FALSE(TvQuery::isTvOrFalse());
}
