// The real program with the real App under Xvfb, against the loopback fakes and a throw-away keyring: the window
// comes up at its start-up size, centred, and holds its minimum size, also from a window that started maximised.
// A screenshot of the window is kept in the build folder (STARTUP_SCREENSHOT).
#include "fakes/fake_services.h"
#include "program_fixture.h"

#include <QImage>

namespace {

class StartupProcessTest : public ProgramTest {
protected:
    // Runs the program, watched by the window probe from a maximised start, until the probe has reported (or a
    // minute has passed). The fakes answer on this test's event loop while the program runs.
    // `probe` adds to the probe's settings.
    Run runProgram(const QString &screenshot, const QList<QPair<QString, QString>> &probe = {}) {
        return launch(QStringLiteral(ZENTAPHOR_BIN), {},
                      QList<QPair<QString, QString>>{{QStringLiteral("LD_PRELOAD"), QStringLiteral(WINDOW_PROBE)},
                                                     {QStringLiteral("PROBE_MAXIMISE"), QStringLiteral("1")},
                                                     {QStringLiteral("PROBE_SCREENSHOT"), screenshot}} +
                          probe,
                      60000);
    }

    QString assets() const { return assetFolder(); }
    QString documents() const { return QDir(dataHome()).filePath(QStringLiteral("Zentaphor")); }

    fakes::FakeServices services;
};

}  // namespace

TEST_F(StartupProcessTest, WindowComesUpCentredAtItsSizeAndHoldsItsMinimumFromAMaximisedStart) {
    // A key name of this run's own, so no earlier run's key is found in the keyring.
    const QString keyName = QStringLiteral("zentaphor_process_test_%1").arg(QCoreApplication::applicationPid());
    services.writeEnvFile(assets(), {{QStringLiteral("HIVE_KEY"), keyName}});
    const QString screenshot = QStringLiteral(STARTUP_SCREENSHOT);
    QFile::remove(screenshot);

    const Run run = runProgram(screenshot);
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
    ASSERT_TRUE(run.out.contains(QStringLiteral("report "))) << qPrintable(run.out) << qPrintable(run.err);

    EXPECT_EQ(run.field("root"), QStringLiteral("zentaphorApp")) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_EQ(run.number("startedMaximised"), 1);
    EXPECT_EQ(run.number("maximised"), 0);
    EXPECT_EQ(run.number("visible"), 1);
    EXPECT_EQ(run.number("w"), 1280);
    EXPECT_EQ(run.number("h"), 720);
    // Centred in the available area of the screen under the pointer.
    const QStringList area = run.field("area").split(QLatin1Char(','));
    ASSERT_EQ(area.size(), 4) << qPrintable(run.out);
    EXPECT_EQ(run.number("x"), area[0].toInt() + (area[2].toInt() - 1280) / 2);
    EXPECT_EQ(run.number("y"), area[1].toInt() + (area[3].toInt() - 720) / 2);
    EXPECT_EQ(run.number("minw"), 1060);
    EXPECT_EQ(run.number("minh"), 640);
    int shrunkW = 0, shrunkH = 0;
    ASSERT_EQ(std::sscanf(qPrintable(run.out.section(QStringLiteral("after-shrink "), 1)), "%d %d", &shrunkW, &shrunkH), 2)
        << qPrintable(run.out);
    EXPECT_EQ(shrunkW, 1060);
    EXPECT_EQ(shrunkH, 640);
    // The web engine is neither started nor loaded by a start that shows no web page.
    EXPECT_EQ(run.number("webengine"), 0);
    EXPECT_EQ(run.number("webenginelib"), 0);

    // Start-up opened the seven boxes in the application's own folder.
    EXPECT_EQ(QDir(documents()).entryList({QStringLiteral("*.hive")}, QDir::Files).size(), 7);

    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_GE(image.width(), 1280);
    EXPECT_GE(image.height(), 720);
}

TEST_F(StartupProcessTest, MissingConfigurationShowsTheReasonInTheWindowAndCreatesNoBox) {
    const QString screenshot = QStringLiteral(ARTIFACTS_DIR "/startup_failure_window.png");
    QFile::remove(screenshot);
    const Run run = runProgram(screenshot, {{QStringLiteral("PROBE_TEXTS"), QStringLiteral("startupFailureReason")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_EQ(run.field("root"), QStringLiteral("startupFailure")) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("configuration file"))) << qPrintable(run.out);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Start-up failed"))) << qPrintable(run.err);
    EXPECT_EQ(run.number("w"), 1280);
    EXPECT_EQ(run.number("visible"), 1);
    EXPECT_TRUE(QDir(documents()).entryList({QStringLiteral("*.hive")}, QDir::Files).isEmpty());
    // The picture: the reason whole and drawn.
    EXPECT_TRUE(shownWhole(run.out, QStringLiteral("startupFailureReason"))) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_TRUE(drawsText(run.out, image, QStringLiteral("startupFailureReason")));
}
