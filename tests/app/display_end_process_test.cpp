// The running program against the demo services, each start on an X server of the test's own: the display going
// away (alone, or with SIGTERM at once or 30 ms before or after, as a desktop session's end sends both) ends the
// program once, by no signal, and leaves its boxes to open again at the next start; a program that quits leaves
// no box locked.
#include "demo_program_fixture.h"
#include "own_x_server.h"

#include <QDirIterator>

namespace {

class DisplayEndProcessTest : public DemoProgramTest {
protected:
    // The program on an X server of its own, its home shown (the first catalogue row drawn, its pictures still
    // coming in), then ended by `ending` (window probe steps).
    Run startAndEnd(const QString &ending) {
        OwnXServer server;
        QString log;
        if (!server.start(&log)) {
            ADD_FAILURE() << "Xvfb did not start: " << qPrintable(log);
            return {};
        }
        return launch(WINDOW_PROBE,
                      {{QStringLiteral("DISPLAY"), server.display()},
                       {QStringLiteral("PROBE_DISPLAY_PID"), QString::number(server.pid())},
                       {QStringLiteral("PROBE_CLICK"), QStringLiteral("=row_trending,") + ending},
                       {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}},
                      90000);
    }

    // The lock files left in the program's data and cache folders (the boxes' folder, and the response cache's box).
    QStringList lockFiles() const {
        QStringList locks;
        for (const QString &folder : {dataHome(), cacheFolder()}) {
            QDirIterator it(folder, {QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) locks << it.next();
        }
        return locks;
    }

    // The start showed its home: the boxes the start-up opens read back.
    static ::testing::AssertionResult showedHome(const Run &run) {
        if (run.out.contains(QStringLiteral("probe-wait row_trending ")))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no home row: " << qPrintable(run.out) << qPrintable(run.err);
    }
};

}  // namespace

// Each way the display can go, a few times over: the program ends by no signal with status 0 or 1 (1 for the
// display alone: nothing asked it to quit), and every start after it shows its home again.
TEST_F(DisplayEndProcessTest, TheProgramEndsOnceWhenItsDisplayGoesAndStartsAgain) {
    ASSERT_TRUE(startServices());
    struct Case {
        const char *name;
        const char *ending;
        int status;  // -1: 0 or 1
    } cases[] = {
        {"the display alone", "!display", 1},
        {"the display and SIGTERM at once", "!display/term", -1},
        {"the display, then SIGTERM 30 ms on", "!display/30/term", -1},
        {"SIGTERM, then the display 30 ms on", "!term/30/display", -1},
    };
    constexpr int kTries = 3;
    for (const Case &c : cases) {
        for (int attempt = 1; attempt <= kTries; ++attempt) {
            SCOPED_TRACE(std::string(c.name) + ", try " + std::to_string(attempt));
            const Run run = startAndEnd(QString::fromLatin1(c.ending));
            ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
            ASSERT_TRUE(showedHome(run));
            ASSERT_TRUE(run.out.contains(QStringLiteral("probe-end "))) << qPrintable(run.out);
            EXPECT_FALSE(run.crashed) << "ended by a signal: " << qPrintable(run.err.right(3000));
            if (c.status >= 0) EXPECT_EQ(run.exitCode, c.status) << qPrintable(run.err.right(3000));
            else EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << qPrintable(run.err.right(3000));
        }
    }
    // The boxes open again, and a quit closes them all.
    const Run next = startAndEnd(QStringLiteral("!term"));
    ASSERT_TRUE(next.finished) << qPrintable(next.out) << qPrintable(next.err);
    EXPECT_TRUE(showedHome(next));
    EXPECT_FALSE(next.crashed) << qPrintable(next.err);
    EXPECT_EQ(next.exitCode, 0) << qPrintable(next.err);
    EXPECT_TRUE(lockFiles().isEmpty()) << qPrintable(lockFiles().join(QLatin1Char(' ')));
}

// A program that quits (its window's close button, SIGTERM) closes every box it opened: no lock is left behind.
TEST_F(DisplayEndProcessTest, QuittingLeavesNoBoxLocked) {
    ASSERT_TRUE(startServices());
    struct Case {
        const char *name;
        const char *ending;
    } cases[] = {
        {"the window's close button", "closeButton,!end"},
        {"SIGTERM", "!term"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = startAndEnd(QString::fromLatin1(c.ending));
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        ASSERT_TRUE(showedHome(run));
        EXPECT_FALSE(run.crashed) << qPrintable(run.err);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(lockFiles().isEmpty()) << qPrintable(lockFiles().join(QLatin1Char(' ')));
    }
}
