// The player screens' shared behaviour over a recording engine and the manual clock: next-episode targets and
// the countdown, progress reports, seek steps, volume, aspect ratios, the time text, controls and the exit.
#include "core/time/app_clock.h"
#include "features/library/presentation/library_bloc.h"
#include "features/player/presentation/player_screen_core.h"
#include "features/player/presentation/play_request.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <QVariantMap>

namespace {

// Stands in for the playback engine: each transport call is kept as a line of text in the order it
// came, so a test can compare the exact sequence sent. The volume is kept apart as the last value
// set; it stays at -1 until setVolume is called, so a test can tell "never sent" from "sent 0".
struct RecordingEngine : PlayerEngineControl {
    QStringList calls;
    double volume = -1;
    void play() override { calls << "play"; }
    void pause() override { calls << "pause"; }
    void seekMs(qint64 ms) override { calls << QStringLiteral("seek %1").arg(ms); }
    void setVolume(double v) override { volume = v; }
    void setSpeed(double r) override { calls << QStringLiteral("speed %1").arg(r); }
};

// Every test starts on the manual clock, so countdowns, badges, controls and exit timers move only
// through AppClock::advance. TearDown puts the system clock back so that no later test is left on
// the frozen clock.
class PlayerScreenCoreTest : public ::testing::Test {
protected:
    void SetUp() override { AppClock::useManualClock(1'700'000'000'000); }
    void TearDown() override { AppClock::useSystemClock(); }

    // Builds a core for title 77 wired to this fixture's recorders. Next-episode requests are
    // flattened to "season/episode line", so one string comparison checks all three arguments. The
    // defaults place playback at 1x10, the last episode of season 1. The counts give no season 2,
    // so the next episode from there is 3x1.
    std::unique_ptr<PlayerScreenCore> make(PlayerScreenPolicy policy, const QString &type = QStringLiteral("tv"),
                                           std::optional<int> season = 1, std::optional<int> episode = 10) {
        auto core = std::make_unique<PlayerScreenCore>(policy, 77, type);
        core->setEngine(&engine);
        core->setReporter([this](const LibraryProgressTick &t) { ticks.push_back(t); });
        core->setNextEpisodeRequest([this](int s, int e, const QString &line) { requests << QStringLiteral("%1/%2 %3").arg(s).arg(e).arg(line); });
        core->setPop([this] { ++pops; });
        core->setEpisode(QStringLiteral("Show"), QString(), season, episode);
        core->setSeasonEpisodeCounts({{1, 10}, {3, 8}});
        return core;
    }

    // The engine is a fixture member, so it outlives each core that a test body creates and
    // destroys.
    RecordingEngine engine;
    std::vector<LibraryProgressTick> ticks;
    QStringList requests;
    int pops = 0;
};

// The cases traced through the counts: 1x4 moves to 1x5 within the season. 1x10 ends season 1, and
// season 2 has 0 episodes, so the target is 3x1. 3x8 is the last episode of the last season, so
// there is none. Season 4 is unknown, so there is none. A movie has none. A missing season gives
// none. Season 2 itself has 0 episodes, so it gives none.
TEST(PlayerScreenRules, NextEpisodeTargets) {
    const QMap<int, int> counts{{1, 10}, {2, 0}, {3, 8}};
    struct Case {
        const char *type;
        std::optional<int> season, episode;
        std::optional<std::pair<int, int>> expected;
    } table[] = {
        {"tv", 1, 4, std::pair{1, 5}},  {"tv", 1, 10, std::pair{3, 1}}, {"tv", 3, 8, std::nullopt},
        {"tv", 4, 1, std::nullopt},     {"movie", 1, 4, std::nullopt},  {"tv", std::nullopt, 4, std::nullopt},
        {"tv", 2, 1, std::nullopt},
    };
    // The message names the failing case, and an absent season or episode prints as -1.
    for (const Case &c : table)
        EXPECT_EQ(PlayerScreenCore::_nextEpisodeTarget(QString::fromLatin1(c.type), c.season, c.episode, counts),
                  c.expected)
            << c.type << " " << c.season.value_or(-1) << "x" << c.episode.value_or(-1);
}

// Under an hour the time reads mm:ss, and from an hour on it reads h:mm:ss. The fraction of a
// second is dropped: 3'723'500 ms is 1 h 2 min 3.5 s, which reads "1:02:03".
TEST(PlayerScreenRules, TimeText) {
    struct Case {
        qint64 ms;
        const char *text;
    } table[] = {{0, "00:00"}, {247'000, "04:07"}, {3'599'000, "59:59"}, {3'600'000, "1:00:00"}, {3'723'500, "1:02:03"}};
    for (const Case &c : table) EXPECT_EQ(PlayerScreenCore::_formatDuration(c.ms), QString::fromLatin1(c.text));
}

// At 550'000 of 600'000 there are 50 s left, so no countdown runs. At 590'500 there are 9.5 s
// left, so the countdown starts and shows 10. From then on it counts by the clock, not by the
// position: 9000 ms later it shows 1, and 1000 ms after that it ends. At that point it requests
// 3x1 once, turns off, and the subtitle already names the new episode.
TEST_F(PlayerScreenCoreTest, CountdownStartsInTheLastTenSecondsAndRequestsTheNextEpisode) {
    auto core = make(PlayerScreenPolicy::movieBox());
    core->setDuration(600'000);
    core->setPosition(550'000);  // 50 s left
    EXPECT_FALSE(core->countdownActive());
    core->setPosition(590'500);  // 9.5 s left
    EXPECT_TRUE(core->countdownActive());
    EXPECT_EQ(core->countdownSeconds(), 10);
    AppClock::advance(9000);
    EXPECT_EQ(core->countdownSeconds(), 1);
    EXPECT_TRUE(requests.isEmpty());
    AppClock::advance(1000);
    EXPECT_EQ(requests, QStringList{"3/1 Season 3 • Episode 1"});
    EXPECT_FALSE(core->countdownActive());
    EXPECT_EQ(core->currentSubtitle(), QStringLiteral("Season 3 • Episode 1"));
}

// The request copies id, type and title from this core and carries the new numbers. It leaves the
// start position absent, so a resume point of the previous episode cannot carry over.
TEST_F(PlayerScreenCoreTest, TheNextEpisodeIsAskedForAsThisTitleWithTheNewSubtitleAndNoStartPosition) {
    auto core = make(PlayerScreenPolicy::server());
    const PlayRequest next = core->nextEpisodeRequest(3, 1, QStringLiteral("Season 3 • Episode 1"));
    EXPECT_EQ(next.id, 77);
    EXPECT_EQ(next.mediaType, QStringLiteral("tv"));
    EXPECT_EQ(next.title, QStringLiteral("Show"));
    EXPECT_EQ(next.subtitle, std::optional<QString>(QStringLiteral("Season 3 • Episode 1")));
    EXPECT_EQ(next.seasonNumber, std::optional<int>(3));
    EXPECT_EQ(next.episodeNumber, std::optional<int>(1));
    EXPECT_EQ(next.startPositionMs, std::nullopt) << "the next episode starts from its beginning";
}

// The player parameter map of both player routes, read into the play request both holders start from.
TEST(PlayRequest, ReadsThePlayerParameterMap) {
    // A QVariant holding nullptr stands for a null entry in the map. The second case checks that
    // such entries give empty optionals rather than zero or empty values.
    const QVariant null = QVariant::fromValue(nullptr);
    struct Case {
        const char *name;
        QVariantMap values;
        PlayRequest expected;
    };
    PlayRequest episode;
    episode.id = 6001;
    episode.mediaType = QStringLiteral("tv");
    episode.title = QStringLiteral("Show");
    episode.subtitle = QStringLiteral("S1 E2");
    episode.seasonNumber = 1;
    episode.episodeNumber = 2;
    episode.startPositionMs = 0;  // a start at 0 is a start, not an absent one
    // Only id and title are set here; the optional fields are left unset.
    PlayRequest nulls;
    nulls.id = 5;
    nulls.title = QStringLiteral("Film");
    const Case cases[] = {
        {"an episode with every value",
         {{"mediaId", 6001}, {"mediaType", "tv"}, {"title", "Show"}, {"subtitle", "S1 E2"}, {"seasonNumber", 1},
          {"episodeNumber", 2}, {"startPositionMs", 0}},
         episode},
        {"nulls stay absent",
         {{"mediaId", 5}, {"mediaType", "movie"}, {"title", "Film"}, {"subtitle", null}, {"seasonNumber", null},
          {"episodeNumber", null}, {"startPositionMs", null}},
         nulls},
    };
    // Each field is compared on its own, with the case name attached, so a failure names both the
    // field and the case.
    for (const Case &c : cases) {
        const PlayRequest r = PlayRequest::from(PlayerParams::fromMap(c.values));
        EXPECT_EQ(r.id, c.expected.id) << c.name;
        EXPECT_EQ(r.mediaType, c.expected.mediaType) << c.name;
        EXPECT_EQ(r.title, c.expected.title) << c.name;
        EXPECT_EQ(r.subtitle, c.expected.subtitle) << c.name;
        EXPECT_EQ(r.seasonNumber, c.expected.seasonNumber) << c.name;
        EXPECT_EQ(r.episodeNumber, c.expected.episodeNumber) << c.name;
        EXPECT_EQ(r.startPositionMs, c.expected.startPositionMs) << c.name;
    }
}

// The countdown starts at 591'000, with 9 s left. On the MovieBox screen, seeking back to 570'000
// dismisses it, and moving forward to 595'000 does not bring it back, so no request goes out after
// 10 s. On the server screen the countdown survives both moves and asks exactly once. Requests and
// core are renewed on each pass.
TEST_F(PlayerScreenCoreTest, ASeekBackDismissesTheCountdownOnlyOnTheMovieBoxScreen) {
    for (const bool movieBox : {true, false}) {
        requests.clear();
        auto core = make(movieBox ? PlayerScreenPolicy::movieBox() : PlayerScreenPolicy::server());
        core->setDuration(600'000);
        core->setPosition(591'000);
        ASSERT_TRUE(core->countdownActive());
        core->setPosition(570'000);  // 30 s before the end
        EXPECT_EQ(core->countdownActive(), !movieBox);
        core->setPosition(595'000);  // forward again: no new countdown once dismissed
        EXPECT_EQ(core->countdownActive(), !movieBox);
        AppClock::advance(10'000);
        EXPECT_EQ(requests.size(), movieBox ? 0 : 1);
    }
}

// With the duration unknown, no report is made at all. Once the duration is 100'000, the moves to
// 0 and to 4000 stay within 5 s of the start and send nothing. The move to 6000 is 6 s away and
// sends progress 6000 / 100000 = 0.06. Going back to 500 is 5.5 s from the last report, so it
// reports too. A movie carries no season.
TEST_F(PlayerScreenCoreTest, ProgressIsReportedOnMovesOfMoreThanFiveSecondsEitherWay) {
    auto core = make(PlayerScreenPolicy::server(), QStringLiteral("movie"), std::nullopt, std::nullopt);
    core->setPosition(6000);  // duration unknown: nothing
    EXPECT_TRUE(ticks.empty());
    core->setDuration(100'000);
    for (qint64 p : {0, 4000}) core->setPosition(p);
    EXPECT_TRUE(ticks.empty());
    core->setPosition(6000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].mediaId, 77);
    EXPECT_EQ(ticks[0].positionMs, 6000);
    EXPECT_DOUBLE_EQ(ticks[0].progress, 0.06);
    EXPECT_FALSE(ticks[0].seasonNumber.has_value());
    core->setPosition(500);  // back by 5.5 s
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].positionMs, 500);
}

// A tick waits while reports are not allowed, and on the MovieBox screen it also waits while the
// window is in the background. Back in front, 41'000 is reported even though it is only 1 s past
// the silent 40'000, because nothing had been reported before it. The tick carries the 1x10
// numbers from make().
TEST_F(PlayerScreenCoreTest, ReportsWaitWhileNotAllowedAndTheMovieBoxScreenIsSilentInTheBackground) {
    auto core = make(PlayerScreenPolicy::movieBox());
    core->setDuration(600'000);
    core->setReportsAllowed(false);
    core->setPosition(30'000);
    EXPECT_TRUE(ticks.empty());
    core->setReportsAllowed(true);
    core->setBackground(true);
    core->setPosition(40'000);
    EXPECT_TRUE(ticks.empty());
    core->setBackground(false);
    core->setPosition(41'000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].seasonNumber, 1);
    EXPECT_EQ(ticks[0].episodeNumber, 10);
}

// A page that closes reports the position it reached, however little it moved since the last report, then has
// the library read again; once. Nothing is reported where no periodic report could go out, at a position already
// reported, or while the MovieBox screen switches in the next episode (its position is the episode's before).
TEST_F(PlayerScreenCoreTest, ClosingReportsThePositionReachedOnceThenTheLibraryReloads) {
    // reported is the position the close must send, or empty for none; episode is the episode
    // number that tick must carry. For example, 6000 is sent by the periodic rule, and 9000 is
    // only 3 s later, so only the close reports it. In the last two cases, 590'000 is a periodic
    // report and 592'000 is only 2 s later.
    struct Case {
        const char *name;
        PlayerScreenPolicy policy;
        std::function<void(PlayerScreenCore &)> play;
        std::optional<qint64> reported;
        std::optional<int> episode;
    } cases[] = {
        {"three seconds after a report", PlayerScreenPolicy::movieBox(),
         [](PlayerScreenCore &c) { c.setPosition(6000); c.setPosition(9000); }, 9000, 10},
        {"before any report", PlayerScreenPolicy::server(), [](PlayerScreenCore &c) { c.setPosition(2500); }, 2500, 10},
        {"at the last report", PlayerScreenPolicy::server(), [](PlayerScreenCore &c) { c.setPosition(6000); },
         std::nullopt, {}},
        {"reports not allowed yet", PlayerScreenPolicy::server(),
         [](PlayerScreenCore &c) { c.setReportsAllowed(false); c.setPosition(9000); }, std::nullopt, {}},
        {"duration unknown", PlayerScreenPolicy::movieBox(),
         [](PlayerScreenCore &c) { c.setDuration(0); c.setPosition(9000); }, std::nullopt, {}},
        {"moviebox switching to the next episode", PlayerScreenPolicy::movieBox(),
         [](PlayerScreenCore &c) { c.setPosition(590'000); c.setPosition(592'000); c.playNextEpisode(); },
         std::nullopt, {}},
        // The server screen's episode changes with the next one's ready state: until then the position is its own.
        {"server waiting for the next episode", PlayerScreenPolicy::server(),
         [](PlayerScreenCore &c) { c.setPosition(590'000); c.setPosition(592'000); c.playNextEpisode(); }, 592'000,
         10},
    };
    // The core and the counters are rebuilt on each pass, so each case starts clean.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ticks.clear();
        auto core = make(c.policy);
        int reloads = 0;
        core->setClosedNotice([&reloads] { ++reloads; });
        core->setDuration(600'000);
        c.play(*core);
        const std::size_t before = ticks.size();
        // The close is called twice: the reload count must still be 1 and at most one tick may be
        // added, including in the cases that report nothing.
        core->reportClose();
        core->reportClose();
        EXPECT_EQ(reloads, 1);
        ASSERT_EQ(ticks.size(), before + (c.reported ? 1 : 0));
        if (!c.reported) continue;
        EXPECT_EQ(ticks.back().positionMs, *c.reported);
        // Progress is the reported position over the 600'000 duration; for example, 9000 gives
        // 0.015.
        EXPECT_DOUBLE_EQ(ticks.back().progress, double(*c.reported) / 600'000.0);
        EXPECT_EQ(ticks.back().episodeNumber, c.episode);
    }
}

// On the MovieBox screen, with the duration known, a seek is kept inside it: 5000 − 10 s becomes
// 0, and 95'000 + 10 s becomes 100000. With duration 0 it seeks to 15000 unchecked. The server
// screen with duration 0 sends "seek 0". A step of 0 or less lights the back badge. The badge
// shows 599 ms after the seek and is gone at 600.
TEST_F(PlayerScreenCoreTest, SeekStepsAreCutAndShowTheirBadgeFor600ms) {
    struct Case {
        bool movieBox;
        qint64 duration, position;
        int step;
        const char *seek;
    } table[] = {
        {true, 100'000, 5000, -10, "seek 0"},      {true, 100'000, 95'000, 10, "seek 100000"},
        {true, 0, 5000, 10, "seek 15000"},          {false, 0, 5000, 10, "seek 0"},
    };
    for (const Case &c : table) {
        engine.calls.clear();
        auto core = make(c.movieBox ? PlayerScreenPolicy::movieBox() : PlayerScreenPolicy::server(),
                         QStringLiteral("movie"), std::nullopt, std::nullopt);
        core->setDuration(c.duration);
        core->setPosition(c.position);
        core->seekBy(c.step);
        EXPECT_EQ(engine.calls, QStringList{QString::fromLatin1(c.seek)});
        EXPECT_EQ(core->seekForwardIndicator(), c.step > 0);
        EXPECT_EQ(core->seekBackIndicator(), c.step <= 0);
        AppClock::advance(599);
        EXPECT_TRUE(core->seekForwardIndicator() || core->seekBackIndicator());
        AppClock::advance(1);
        EXPECT_FALSE(core->seekForwardIndicator() || core->seekBackIndicator());
    }
}

// A step is 0.05: 0.97 + 0.05 is held at 1.0 and sent as 100, and 0.7 + 0.05 is sent as 75. A
// negative level given directly is held at 0.
TEST_F(PlayerScreenCoreTest, VolumeStepsAreClampedAndSentOnTheEngineScale) {
    auto core = make(PlayerScreenPolicy::movieBox());
    core->setInitialVolume(0.97);
    core->increaseVolume();
    EXPECT_DOUBLE_EQ(core->volume(), 1.0);
    EXPECT_DOUBLE_EQ(engine.volume, 100.0);
    core->setInitialVolume(0.7);
    core->increaseVolume();
    EXPECT_NEAR(engine.volume, 75.0, 1e-9);
    core->setPlayerVolume(-3);
    EXPECT_DOUBLE_EQ(engine.volume, 0.0);
}

// Steps land on whole hundredths: ten steps down from 0.5 are exactly silent, and 0.7 steps through 0.65.
TEST_F(PlayerScreenCoreTest, VolumeStepsStayOnWholeHundredths) {
    // The levels are compared with exact equality. A drift such as 0.6499… would floor to a badge
    // of "64", so the levels must land on whole hundredths. For example, 0.85 + 3 steps gives
    // 0.90, 0.95, then 1.0, and 0.1 + 3 steps gives 0.25.
    struct Case {
        double start;
        int steps;  // negative: down
        double level;
        const char *badge;
    } table[] = {{0.5, -10, 0.0, "0"}, {0.7, -1, 0.65, "65"}, {0.7, -2, 0.6, "60"}, {0.7, -3, 0.55, "55"},
                 {0.3, -6, 0.0, "0"},  {0.1, 3, 0.25, "25"},  {0.85, 3, 1.0, "100"}};
    for (const Case &c : table) {
        auto core = make(PlayerScreenPolicy::movieBox());
        core->setInitialVolume(c.start);
        for (int i = 0; i < std::abs(c.steps); ++i) c.steps < 0 ? core->decreaseVolume() : core->increaseVolume();
        EXPECT_EQ(core->volume(), c.level) << c.start << " " << c.steps;
        EXPECT_EQ(QString::number(std::floor(core->volume() * 100)), QString::fromLatin1(c.badge)) << c.start;
        EXPECT_EQ(engine.volume == 0.0, c.level == 0.0) << "silent exactly when the level reads 0";
    }
}

// A second press of Next (or the countdown's end) while the first request is on its way asks for nothing
// more, and the button is gone until the screen says the episode arrived.
TEST_F(PlayerScreenCoreTest, NextEpisodeIsAskedForOnceUntilItArrives) {
    // Starting from 1x4, the first press asks for 1x5 and hides Next. The second press adds no
    // request. nextEpisodeSettled is what brings the button back, on both screens.
    for (const bool movieBox : {true, false}) {
        requests.clear();
        auto core = make(movieBox ? PlayerScreenPolicy::movieBox() : PlayerScreenPolicy::server(), QStringLiteral("tv"), 1, 4);
        core->playNextEpisode();
        EXPECT_FALSE(core->hasNextEpisode());
        core->playNextEpisode();
        EXPECT_EQ(requests, QStringList{"1/5 Season 1 • Episode 5"}) << movieBox;
        // The server screen's episode changes with the ready state, the MovieBox screen's at once.
        EXPECT_EQ(core->currentEpisode(), movieBox ? 5 : 4);
        core->nextEpisodeSettled();
        EXPECT_TRUE(core->hasNextEpisode());
    }
}

// The MovieBox screen's error stops the countdown's timer where it is: the number stays and nothing is asked.
TEST_F(PlayerScreenCoreTest, AStoppedCountdownKeepsItsNumberAndAsksNothing) {
    // The countdown begins at 10 whatever time is left, so 3000 ms later it reads 7. Once stopped,
    // it stays active at 7 through 20 s, and no request goes out.
    auto core = make(PlayerScreenPolicy::movieBox());
    core->setDuration(600'000);
    core->setPosition(591'000);
    ASSERT_TRUE(core->countdownActive());
    AppClock::advance(3000);
    core->stopCountdownTimer();
    AppClock::advance(20'000);
    EXPECT_TRUE(core->countdownActive());
    EXPECT_EQ(core->countdownSeconds(), 7);
    EXPECT_TRUE(requests.isEmpty());
}

// In the background the MovieBox screen's countdown stands at its number and counts on once the window is back;
// the server screen's goes on. A countdown its error stopped stays stopped through a trip to the background.
TEST_F(PlayerScreenCoreTest, TheCountdownInTheBackground) {
    // Each case starts at 591'000, and 3 s later the countdown reads 7. On the MovieBox screen it
    // stands at 7 while away and asks within 10 s of coming back. If an error stopped it, it stays
    // at 7 and never asks. On the server screen it runs through the 20 s away, so its 7 s end
    // while away and the request is already out.
    struct Case {
        const char *name;
        PlayerScreenPolicy policy;
        bool stoppedByError;
        int secondsAway;     // the countdown's number after 20 s away (0: it ended and asked meanwhile)
        bool askedOnReturn;  // the next episode asked for by 10 s after coming back
    } table[] = {
        {"moviebox", PlayerScreenPolicy::movieBox(), false, 7, true},
        {"moviebox, stopped by an error", PlayerScreenPolicy::movieBox(), true, 7, false},
        {"server", PlayerScreenPolicy::server(), false, 0, true},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        requests.clear();
        auto core = make(c.policy);
        core->setDuration(600'000);
        core->setPosition(591'000);
        ASSERT_TRUE(core->countdownActive());
        AppClock::advance(3000);
        if (c.stoppedByError) core->stopCountdownTimer();
        core->setBackground(true);
        AppClock::advance(20'000);
        if (c.secondsAway > 0) EXPECT_EQ(core->countdownSeconds(), c.secondsAway);
        EXPECT_EQ(!requests.isEmpty(), c.secondsAway == 0);
        core->setBackground(false);
        AppClock::advance(10'000);
        EXPECT_EQ(!requests.isEmpty(), c.askedOnReturn);
    }
}

// The presses step through 16:9, 4:3, 7:3 and 1:1, then back to 0, meaning none. A ratio that is
// not in the list, such as 1.5, goes to the first entry.
TEST_F(PlayerScreenCoreTest, FiveAspectPressesComeBackToNone) {
    auto core = make(PlayerScreenPolicy::server());
    QList<double> seen;
    for (int i = 0; i < 5; ++i) {
        core->cycleAspectRatio();
        seen << core->aspectRatio();
    }
    EXPECT_EQ(seen, (QList<double>{16.0 / 9.0, 4.0 / 3.0, 7.0 / 3.0, 1.0, 0.0}));
    EXPECT_DOUBLE_EQ(PlayerScreenCore::nextAspectRatio(1.5), 16.0 / 9.0);
}

// While paused, the timer does not hide the controls. While playing, they hide exactly 4000 ms
// after the timer starts.
TEST_F(PlayerScreenCoreTest, ControlsHideAfterFourSecondsOnlyWhilePlaying) {
    auto core = make(PlayerScreenPolicy::movieBox());
    core->startControlsTimer();
    AppClock::advance(5000);
    EXPECT_TRUE(core->controlsVisible());  // paused: they stay
    core->setPlaying(true);
    core->startControlsTimer();
    AppClock::advance(3999);
    EXPECT_TRUE(core->controlsVisible());
    AppClock::advance(1);
    EXPECT_FALSE(core->controlsVisible());
}

// The first Back only closes the open drawer. The second starts the exit and pauses the engine;
// the third is ignored, so "pause" is sent once. The pop comes exactly 350 ms later and only once,
// and during the exit toggling leaves the controls hidden.
TEST_F(PlayerScreenCoreTest, BackClosesTheDrawerFirstThenExitsOncePoppingAfter350ms) {
    auto core = make(PlayerScreenPolicy::movieBox());
    core->openSettings();
    core->handleBack();
    EXPECT_FALSE(core->drawerOpen());
    EXPECT_FALSE(core->exiting());

    core->handleBack();
    core->handleBack();  // already exiting
    EXPECT_TRUE(core->exiting());
    EXPECT_EQ(engine.calls, QStringList{"pause"});
    AppClock::advance(349);
    EXPECT_EQ(pops, 0);
    AppClock::advance(1);
    EXPECT_EQ(pops, 1);
    AppClock::advance(1000);
    EXPECT_EQ(pops, 1);
    core->toggleControls();
    EXPECT_FALSE(core->controlsVisible());
}

}  // namespace
