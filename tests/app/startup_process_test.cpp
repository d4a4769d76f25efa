// The real program with the real App under Xvfb, against the loopback fakes and a throw-away keyring: the window
// comes up at its start-up size, centred, and holds its minimum size, also from a window that started maximised.
// A screenshot of the window is kept in the build folder (STARTUP_SCREENSHOT).
#include "fakes/fake_services.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;

    // The value of `key=` in the report line.
    QString field(const QString &key) const {
        const QRegularExpression re(QStringLiteral("(?:^|\\s)%1=(\\S*)").arg(QRegularExpression::escape(key)));
        const QString line = out.section(QStringLiteral("report "), 1).section(QLatin1Char('\n'), 0, 0);
        const auto m = re.match(line);
        return m.hasMatch() ? m.captured(1) : QString();
    }
    int number(const QString &key) const { return field(key).toInt(); }
};

class StartupProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        for (const char *folder : {"data", "cache", "runtime", "assets"})
            ASSERT_TRUE(QDir().mkpath(m_home.filePath(QString::fromLatin1(folder))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the program until the probe has reported (or a minute has passed).
    ProgramRun runProgram(const QString &screenshot) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZENTAPHOR_APP_LIBRARY"), QStringLiteral(APP_LIBRARY));
        env.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), m_home.filePath(QStringLiteral("assets")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(WINDOW_PROBE));
        env.insert(QStringLiteral("PROBE_MAXIMISE"), QStringLiteral("1"));
        env.insert(QStringLiteral("PROBE_SCREENSHOT"), screenshot);
        p.setProcessEnvironment(env);
        ProgramRun run;
        p.start(QStringLiteral(ZENTAPHOR_BIN), {});
        // The fakes answer on this test's event loop while the program runs.
        run.finished = testsupport::spinUntil([&] { return p.state() == QProcess::NotRunning; }, 60000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.exitCode = p.exitCode();
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    QString assets() const { return m_home.filePath(QStringLiteral("assets")); }
    QString documents() const { return QDir(m_home.filePath(QStringLiteral("data"))).filePath(QStringLiteral("Zentaphor")); }

    fakes::FakeServices services;

private:
    QTemporaryDir m_home;
};

}  // namespace

TEST_F(StartupProcessTest, WindowComesUpCentredAtItsSizeAndHoldsItsMinimumFromAMaximisedStart) {
    // A key name of this run's own, so no earlier run's key is found in the keyring.
    const QString keyName = QStringLiteral("zentaphor_process_test_%1").arg(QCoreApplication::applicationPid());
    services.writeEnvFile(assets(), {{QStringLiteral("HIVE_KEY"), keyName}});
    const QString screenshot = QStringLiteral(STARTUP_SCREENSHOT);
    QFile::remove(screenshot);

    const ProgramRun run = runProgram(screenshot);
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
    const ProgramRun run = runProgram(QString());
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_EQ(run.field("root"), QStringLiteral("startupFailure")) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("configuration file"))) << qPrintable(run.out);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Start-up failed"))) << qPrintable(run.err);
    EXPECT_EQ(run.number("w"), 1280);
    EXPECT_EQ(run.number("visible"), 1);
    EXPECT_TRUE(QDir(documents()).entryList({QStringLiteral("*.hive")}, QDir::Files).isEmpty());
}
