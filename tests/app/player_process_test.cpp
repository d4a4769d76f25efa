// The native players in the running program against the demo services (zen_demo_services, the program trusting
// their authority through with_trusted_ca, as scripts/run --demo starts them): a player page that was covered by
// another page and uncovered again is alive. The player probe (player_probe.cpp) drives the program from the
// inside and prints what it saw; the picture of the uncovered player stays in the artifacts folder. A film played,
// left and played again from its continue-watching card and its title page resumes where it stopped, also when the
// program ended in between; the window probe (window_probe.cpp) clicks through that as a user would.
#include "demo_program_fixture.h"
#include "own_x_server.h"

#include <QImage>
#include <QRegularExpression>

#include <cstdlib>

namespace {

class PlayerProcessTest : public DemoProgramTest {
protected:
    // The program with the player probe preloaded.
    Run runProgram(const QList<QPair<QString, QString>> &probeEnv) { return launch(PLAYER_PROBE, probeEnv, 150000); }

    // The positions in milliseconds the window probe read from `screen`'s core, in the order it read them.
    static QList<qint64> positionsRead(const QString &out, const QString &screen) {
        QList<qint64> positions;
        const QRegularExpression re(QStringLiteral("^probe-held %1\\.core\\.positionMs=\\[(\\d+)\\]$").arg(screen),
                                    QRegularExpression::MultilineOption);
        for (auto it = re.globalMatch(out); it.hasNext();) positions.append(it.next().captured(1).toLongLong());
        return positions;
    }

    // Paused with its controls shown: the position held is where the player `screen` stops.
    static QStringList pauseSteps(const QString &screen) {
        return {QLatin1Char('~') + screen, QStringLiteral("playerCentreButton"),
                QLatin1Char('=') + screen + QStringLiteral(".face.controller.paused"), positionOf(screen)};
    }
    static QString positionOf(const QString &screen) {
        return QLatin1Char('=') + screen + QStringLiteral(".core.positionMs");
    }
    // The source chooser's `row`.
    static QStringList chooseSteps(const QString &row) { return {QStringLiteral("=webPlayerRow_0"), row}; }
    // The window probe's environment for a walk through `steps`, tall enough for the continue-watching row above
    // the first catalogue row.
    static QList<QPair<QString, QString>> walk(const QStringList &steps) {
        return {{QStringLiteral("PROBE_CLICK"), steps.join(QLatin1Char(','))},
                {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1280x1700")},
                {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}};
    }

    // A user's round with the film of the first home tile, through the chooser's `row` into the player `screen`:
    // played for 20 s from its title page, paused and left; its "Continue Watching" card then plays it again, up to
    // 20 s at least (the paused player with its time past 20 s is kept as `picture`), and left once more, the title page's
    // Watch Now. Each player opens within 1 s of where the one before stopped (closer than the 5 s between two
    // progress reports: the stop itself is stored).
    void resumesWhereItStopped(const QString &row, const QString &screen, const char *picture) {
        ASSERT_TRUE(startServices());
        const QString shot = artifact(picture);
        const QString position = positionOf(screen);
        const QStringList pause = pauseSteps(screen);
        const QStringList choose = chooseSteps(row);
        // The first position past a second of the player just opened.
        const QString opened = position + QStringLiteral("~^[1-9]\\d{3}");
        QStringList steps = QStringList{QStringLiteral("mediaPosterTile"), QStringLiteral("=castTile"),
                                        QStringLiteral("watchNowButton")} +
                            choose +
                            // Past 10 s, then past 20 s (a wait lasts 20 s at most).
                            QStringList{position + QStringLiteral("~^[1-9]\\d{4}$"),
                                        position + QStringLiteral("~^[2-9]\\d{4}$")} +
                            pause +
                            QStringList{QStringLiteral("playerBackButton"), QStringLiteral("=castTile"),
                                        QStringLiteral("backButton"), QStringLiteral("_DesktopContinueWatchingCard")} +
                            // Past 20 s again: the next stop lies well away from the beginning.
                            choose + QStringList{opened, position + QStringLiteral("~^[2-9]\\d{4}$")} + pause +
                            QStringList{QStringLiteral("=playerPositionText.text~^00:[2-5]\\d$"), QLatin1Char('>') + shot,
                                        QStringLiteral("playerBackButton"), QStringLiteral("mediaPosterTile"),
                                        QStringLiteral("=castTile"), QStringLiteral("watchNowButton")} +
                            choose + QStringList{opened};
        const Run run = launch(WINDOW_PROBE, walk(steps), 240000);
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_FALSE(run.crashed) << qPrintable(run.out);
        ASSERT_FALSE(run.out.contains(QStringLiteral("probe-click failed")))
            << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-snap ") + shot + QStringLiteral(" saved=1")))
            << qPrintable(run.out);
        // Read: 10 s, 20 s, stopped, resumed from the card, 20 s, stopped, resumed by Watch Now.
        const QList<qint64> at = positionsRead(run.out, screen);
        ASSERT_EQ(at.size(), 7) << qPrintable(run.out);
        EXPECT_GE(at[2], 20000);
        EXPECT_LE(std::abs(at[3] - at[2]), 1000) << "the continue-watching card opens the player where it stopped: "
                                                 << at[3] << " after " << at[2];
        EXPECT_GE(at[5], 20000);
        EXPECT_LE(std::abs(at[6] - at[5]), 1000) << "Watch Now opens the player where it stopped: " << at[6]
                                                 << " after " << at[5];
        // The picture: the paused player past 20 s, its video drawn (the clip's test pattern, not a black area).
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-held playerPositionText.text=[00:"))) << qPrintable(run.out);
        const QImage image(shot);
        ASSERT_FALSE(image.isNull()) << qPrintable(shot);
        EXPECT_GT(distinctColoursIn(image, middleOf(image)), 20);
    }

    // How the first run of resumesAfterTheProgramEnds ends the program: the last steps of its walk.
    struct Ending {
        const char *name;
        QStringList steps;
        // Ended with its display: the run has an X server of its own, which the steps end while the film plays;
        // the program's status may be 1, and what the next start resumes from is the closing report or the last
        // progress report before it.
        bool display = false;
    };
    static Ending closeButton() { return {"the window's close button", {QStringLiteral("closeButton"), QStringLiteral("!end")}}; }
    static Ending quit() { return {"a quit", {QStringLiteral("!quit")}}; }
    static Ending sessionEnd() { return {"SIGTERM, as the desktop session ends", {QStringLiteral("!term")}}; }
    // A session's end sends SIGTERM and SIGHUP one after the other: the second comes while the program quits.
    static Ending sessionEndThenHangUp() {
        return {"SIGTERM, then SIGHUP while the program quits", {QStringLiteral("!term+hup")}};
    }
    static Ending hangUp() { return {"SIGHUP, as its terminal goes", {QStringLiteral("!hup")}}; }
    static Ending interrupt() { return {"SIGINT, as Ctrl+C", {QStringLiteral("!int")}}; }
    // A session's end ends the X server and sends SIGTERM, in either order or at once.
    static Ending displayGone() { return {"its display gone", {QStringLiteral("!display")}, true}; }
    static Ending displayGoneWithSessionEnd() {
        return {"its display gone and SIGTERM at once", {QStringLiteral("!display/term")}, true};
    }
    static Ending displayGoneThenSessionEnd() {
        return {"its display gone, SIGTERM 30 ms on", {QStringLiteral("!display/30/term")}, true};
    }
    static Ending sessionEndThenDisplayGone() {
        return {"SIGTERM, its display gone 30 ms on", {QStringLiteral("!term/30/display")}, true};
    }

    // A wait until the player `screen` is past `seconds` (of the demo's 150-second clip).
    static QString pastSeconds(const QString &screen, qint64 seconds) {
        QStringList whole;
        for (qint64 s = seconds; s < 200; ++s) whole << QString::number(s);
        return positionOf(screen) + QStringLiteral("~^(%1)\\d{3}$").arg(whole.join(QLatin1Char('|')));
    }

    // The film of the first home tile played from its title page (Watch Now) through the chooser's `row` into the
    // player `screen` for 7 s from where it opened, paused, and the program ended with the player open by the first
    // way of `endings`. Each start after that opens the film from its "Continue Watching" card, which must open the
    // player within 1 s of where it stopped (the player's closing report reached the history before the program
    // took down what it needs), and, while ways of ending are left, plays it on for 7 s, pauses and ends the program
    // the next way. The progress reports go out every 5 s from where the player opened, so each stop lies 2 s or
    // more past the last one. A way of ending that takes the display leaves the film playing, and the next start
    // may open it as far back as the last progress report before that.
    void resumesAfterTheProgramEnds(const QString &row, const QString &screen, const QList<Ending> &endings) {
        ASSERT_TRUE(startServices());
        const QString position = positionOf(screen);
        qint64 stoppedAt = 0;  // where the run before stopped the film
        bool previousLost = false;  // the run before ended with its display: its closing report may not be stored
        for (qsizetype i = 0; i <= endings.size(); ++i) {
            const bool first = i == 0;
            const bool ending = i < endings.size();
            SCOPED_TRACE(ending ? endings[i].name : "the last start");
            QStringList steps = first ? QStringList{QStringLiteral("mediaPosterTile"), QStringLiteral("=castTile"),
                                                    QStringLiteral("watchNowButton")} + chooseSteps(row)
                                      : QStringList{QStringLiteral("_DesktopContinueWatchingCard")} + chooseSteps(row) +
                                            QStringList{position + QStringLiteral("~^[1-9]\\d{3}")};
            const qint64 from = stoppedAt / 1000;
            const bool display = ending && endings[i].display;
            if (ending)
                steps += QStringList{pastSeconds(screen, from + 2), pastSeconds(screen, from + 7)} +
                         (display ? QStringList() : pauseSteps(screen)) + endings[i].steps;
            QList<QPair<QString, QString>> env = walk(steps);
            OwnXServer server;
            if (display) {
                QString log;
                ASSERT_TRUE(server.start(&log)) << qPrintable(log);
                env += {{QStringLiteral("DISPLAY"), server.display()},
                        {QStringLiteral("PROBE_DISPLAY_PID"), QString::number(server.pid())}};
            }
            const Run run = launch(WINDOW_PROBE, env, 240000);
            ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
            EXPECT_FALSE(run.crashed) << qPrintable(run.out) << qPrintable(run.err);
            if (display) EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << qPrintable(run.err);
            else EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out);
            ASSERT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out);
            // Read: where it opened (but at the first start), past 2 s, past 7 s, stopped (paused: not for a display
            // that goes while it plays).
            const QList<qint64> read = positionsRead(run.out, screen);
            ASSERT_EQ(read.size(), (first ? 0 : 1) + (ending ? (display ? 2 : 3) : 0)) << qPrintable(run.out);
            if (!first && previousLost) {
                // Past the last progress report before the end (they go out every 5 s), not past where it ended.
                EXPECT_GE(read[0], stoppedAt - 6000) << "the player opens where it was last stored: " << read[0]
                                                     << " after " << stoppedAt;
                EXPECT_LE(read[0], stoppedAt + 2000) << read[0] << " after " << stoppedAt;
            } else if (!first) {
                EXPECT_LE(std::abs(read[0] - stoppedAt), 1000)
                    << "the player opens where it stopped: " << read[0] << " after " << stoppedAt;
            }
            previousLost = display;
            if (ending) {
                ASSERT_TRUE(run.out.contains(QStringLiteral("probe-end "))) << qPrintable(run.out);
                stoppedAt = read.last();
            }
        }
    }
};

}  // namespace

// A player page on top is alive, however it got there: after a page pushed over it was popped, and when it was
// opened twice at once and the copy on top was left (the lower one covered as it opened). Its
// video draws new frames of the moving stream in full, a pointer movement shows its controls, and a click on the
// centre button and then Space each play or pause it.
TEST_F(PlayerProcessTest, AnUncoveredPlayerShowsItsPictureAndAnswersThePointerAndKeys) {
    ASSERT_TRUE(startServices());
    struct Case {
        const char *route;
        const char *cover;
        const char *file;
    } cases[] = {
        {"/moviebox-player", "none", "player_on_top_moviebox.png"},
        {"/moviebox-player", "pushed", "player_uncovered_moviebox.png"},
        {"/moviebox-player", "twice", "player_uncovered_moviebox_twice.png"},
        {"/player", "pushed", "player_uncovered_server.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.cover);
        const QString screenshot = artifact(c.file);
        const Run run = runProgram({{QStringLiteral("PLAYER_PROBE_ROUTE"), QString::fromLatin1(c.route)},
                                    {QStringLiteral("PLAYER_PROBE_EXTRA"),
                                     QStringLiteral(R"({"mediaId":603,"mediaType":"movie","title":"Demo Film"})")},
                                    {QStringLiteral("PLAYER_PROBE_COVER"), QString::fromLatin1(c.cover)},
                                    {QStringLiteral("PLAYER_PROBE_SCREENSHOT"), screenshot}});
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_FALSE(run.crashed) << qPrintable(run.out);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out);
        EXPECT_FALSE(run.out.contains(QStringLiteral("player-probe timeout"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe uncovered\n"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe frames opacity=1.00\n")))
            << "the picture moves again, drawn in full: " << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe controls shown\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe pointer toggles"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe space toggles\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe done\n"))) << qPrintable(run.out);
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        // The clip's test pattern fills the middle of the page: many colours, not a black area.
        EXPECT_GT(distinctColoursIn(image, middleOf(image)), 20);
    }
}

// Resume while the program runs: the continue-watching card and the title page's Watch Now both open the player
// where the film stopped, not at a position from before the last watch or at the beginning.
TEST_F(PlayerProcessTest, TheMovieBoxPlayerResumesFromTheContinueWatchingCardAndWatchNow) {
    resumesWhereItStopped(QStringLiteral("nativeRow"), QStringLiteral("movieBoxPlayerScreen"),
                          "player_resumed_from_continue_watching_moviebox.png");
}

TEST_F(PlayerProcessTest, TheServerPlayerResumesFromTheContinueWatchingCardAndWatchNow) {
    resumesWhereItStopped(QStringLiteral("serverRow"), QStringLiteral("videoPlayerScreen"),
                          "player_resumed_from_continue_watching_server.png");
}

// Resume across a restart: the program ended while the player was open, whichever way it ended.
TEST_F(PlayerProcessTest, TheMovieBoxPlayerResumesWhereItStoppedAfterTheProgramEnds) {
    resumesAfterTheProgramEnds(QStringLiteral("nativeRow"), QStringLiteral("movieBoxPlayerScreen"),
                               {closeButton(), quit(), sessionEnd()});
}

TEST_F(PlayerProcessTest, TheServerPlayerResumesWhereItStoppedAfterTheProgramEnds) {
    resumesAfterTheProgramEnds(QStringLiteral("serverRow"), QStringLiteral("videoPlayerScreen"), {closeButton()});
}

// Resume across a restart, the program ended by the signals a session's end, a terminal and Ctrl+C send: a
// signal that comes while the program already quits changes nothing, so its closing report is stored.
TEST_F(PlayerProcessTest, TheMovieBoxPlayerResumesWhereItStoppedAfterTheProgramIsSignalled) {
    resumesAfterTheProgramEnds(QStringLiteral("nativeRow"), QStringLiteral("movieBoxPlayerScreen"),
                               {sessionEndThenHangUp(), hangUp(), interrupt()});
}

// Resume across a restart, the program's display gone while the film plays (alone, or with SIGTERM at once or
// 30 ms before or after it): the program ends by no signal, and the film resumes from its card where the closing
// report or the last progress report left it.
TEST_F(PlayerProcessTest, TheMovieBoxPlayerResumesAfterItsDisplayGoes) {
    resumesAfterTheProgramEnds(QStringLiteral("nativeRow"), QStringLiteral("movieBoxPlayerScreen"),
                               {displayGone(), displayGoneWithSessionEnd(), displayGoneThenSessionEnd(),
                                sessionEndThenDisplayGone()});
}

TEST_F(PlayerProcessTest, TheServerPlayerResumesWhereItStoppedAfterTheProgramIsSignalled) {
    resumesAfterTheProgramEnds(QStringLiteral("serverRow"), QStringLiteral("videoPlayerScreen"),
                               {sessionEndThenHangUp()});
}
