// The player settings' pure rules: the table of categories, the drawer pages of both players, the television
// dialog's categories and rows, what a chosen row does, the labels, the server quality choice, the MovieBox source
// and quality lists, the rows model, and the controls' key tables and seek step.
#include "core/time/app_clock.h"
#include "features/player/presentation/controls/player_control_rules.h"
#include "features/player/presentation/controls/player_settings_rows.h"
#include "features/player/presentation/controls/settings_rows_model.h"
#include "features/player/presentation/player_screen_core.h"

#include <QMetaEnum>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace player_settings;

namespace {

// Collects every row's title in list order, keeping repeats, so a test compares both the order and
// the duplicates a page produces.
QStringList titles(const QList<SettingsRow> &rows) {
    QStringList out;
    for (const SettingsRow &r : rows) out.append(r.title);
    return out;
}

// Titles of the rows whose selected flag is set, in order; an empty list means nothing is marked,
// and a one-item list shows exactly one row is marked.
QStringList marked(const QList<SettingsRow> &rows) {
    QStringList out;
    for (const SettingsRow &r : rows)
        if (r.selected) out.append(r.title);
    return out;
}

// Returns a pointer into the given list to the first row with exactly this title, or nullptr.
// Callers that dereference it directly rely on that row being listed.
const SettingsRow *rowTitled(const QList<SettingsRow> &rows, const QString &title) {
    for (const SettingsRow &r : rows)
        if (r.title == title) return &r;
    return nullptr;
}

// Builds a server from id, name and display name in that order. The later tests show the dialog
// lists the name while the drawer's Server row shows the display name.
ServerItem server(const char *id, const char *name, const char *display) {
    return {QString::fromLatin1(id), QString::fromUtf8(name), QString::fromUtf8(display)};
}

// A server player's source (id, label, quality) or a MovieBox one (url, provider, quality).
SourceItem source(const char *id, const char *label, const char *quality) {
    return {QString::fromLatin1(id), QString::fromUtf8(label), QString::fromUtf8(quality)};
}

// With the defaults the track has no title, no language and height 0, so each label rule has to
// fall back on something else.
EngineTrack track(const char *id, const char *title = "", const char *language = "", int height = 0) {
    return {QString::fromLatin1(id), QString::fromUtf8(title), QString::fromUtf8(language), height};
}

// Values with only the MovieBox flag set, which sends every rule down its MovieBox branch; each
// test then fills in only the fields it checks.
PlayerSettingsValues movieBox() {
    PlayerSettingsValues v;
    v.movieBox = true;
    return v;
}

// Key of the drawer's main page, and also the page drawer() falls back to for an unknown key.
const QString kMain = QStringLiteral("main");

}  // namespace

// --- Drawer main page -------------------------------------------------------------------------------------------

struct ServerMainCase {
    // Becomes the instance's test name through the lambda at the end of INSTANTIATE_TEST_SUITE_P,
    // so it holds only letters, digits and underscores and differs from case to case.
    const char *name;
    QList<ServerItem> servers;
    // Position in servers, or -1 when no server is current; currentSource works the same way for
    // sources.
    int currentServer;
    QList<SourceItem> sources;
    int currentSource;
    double speed;
    QStringList rowTitles;
    // Expected values of the Server and Source rows; they are left empty where the row is absent,
    // because those checks run only when the row is found.
    QString serverValue, sourceValue, speedValue;
};

class ServerDrawerMainPage : public testing::TestWithParam<ServerMainCase> {};

TEST_P(ServerDrawerMainPage, ShowsItsRowsAndValues) {
    const ServerMainCase &c = GetParam();
    PlayerSettingsValues in;
    in.servers = c.servers;
    in.currentServer = c.currentServer;
    in.sources = c.sources;
    in.currentSource = c.currentSource;
    in.speed = c.speed;
    // Two titled video tracks with the first one current: the Quality row must still read Auto
    // despite them.
    in.tracks.video = {track("1", "1080p"), track("2", "720p")};
    in.tracks.currentVideo = in.tracks.video[0];
    const DrawerPage page = drawer(in, kMain);
    EXPECT_EQ(page.page, QStringLiteral("main"));
    EXPECT_EQ(page.title, QStringLiteral("Settings"));
    EXPECT_EQ(titles(page.rows), c.rowTitles);
    // The guard makes the value check conditional, since the Server row shows only when two or
    // more servers are listed.
    if (const SettingsRow *r = rowTitled(page.rows, QStringLiteral("Server"))) {
        EXPECT_EQ(r->value, c.serverValue);
    }
    if (const SettingsRow *r = rowTitled(page.rows, QStringLiteral("Source"))) {
        EXPECT_EQ(r->value, c.sourceValue);
    }
    // The server drawer's quality row reads "Auto" whatever plays.
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Quality"))->value, QStringLiteral("Auto"));
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Speed"))->value, c.speedValue);
    // Rows carry a key apart from their title. The key ("audio") is what drawer pages and choiceOf
    // use, while the title ("Audio track") is what the screen shows.
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Audio track"))->key, QStringLiteral("audio"));
}

// Expected main-page orders: Server and Source come first when shown, followed by the four rows
// every player lists.
const QStringList kAllServerRows{"Server", "Source", "Quality", "Audio track", "Subtitles", "Speed"};
const QStringList kNoServerRow{"Source", "Quality", "Audio track", "Subtitles", "Speed"};
const QStringList kOnlyCommonRows{"Quality", "Audio track", "Subtitles", "Speed"};

// Traces: one server hides the Server row. Current source b has quality 720p, so the quality wins
// over the label. In the second case source b has no quality, so its label Hindi shows, and the
// current server shows its display name Vega Prime. A single source hides the Source row. With no
// current source the row reads Auto. Speeds print with at least one decimal: 1.0x, 2.0x, 1.25x,
// 0.75x.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerDrawerMainPage,
    testing::Values(
        ServerMainCase{"one_server_no_server_row", {server("1", "nitro", "Nitro")}, 0,
                       {source("a", "English", "1080p"), source("b", "Hindi", "720p")}, 1, 1.0, kNoServerRow, "",
                       "720p", "1.0x"},
        ServerMainCase{"two_servers_display_name", {server("1", "nitro", "Nitro"), server("2", "vega", "Vega Prime")}, 1,
                       {source("a", "English", "1080p"), source("b", "Hindi", "")}, 1, 1.25, kAllServerRows,
                       "Vega Prime", "Hindi", "1.25x"},
        ServerMainCase{"one_source_no_source_row", {server("1", "nitro", "Nitro"), server("2", "vega", "Vega")}, 0,
                       {source("a", "English", "1080p")}, 0, 2.0,
                       QStringList{"Server", "Quality", "Audio track", "Subtitles", "Speed"}, "Nitro", "", "2.0x"},
        ServerMainCase{"no_current_source_reads_auto", {}, -1,
                       {source("a", "English", "1080p"), source("b", "Hindi", "720p")}, -1, 1.5, kNoServerRow, "",
                       "Auto", "1.5x"},
        ServerMainCase{"nothing_listed", {}, -1, {}, -1, 0.75, kOnlyCommonRows, "", "", "0.75x"}),
    [](const auto &info) { return std::string(info.param.name); });

// MovieBox never shows a Server row. Its Source row needs two distinct source names, and with no
// current source it reads Auto.
TEST(MovieBoxDrawerMainPage, SourceRowOnlyWithTwoSourceOptionsAndAutoWithoutCurrent) {
    PlayerSettingsValues in = movieBox();
    in.sources = {source("u1", "Hindi Dub", "1080p"), source("u2", "Original", "720p")};
    in.currentSource = -1;
    DrawerPage page = drawer(in, kMain);
    EXPECT_EQ(titles(page.rows), kNoServerRow);
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Source"))->value, QStringLiteral("Auto"));

    in.currentSource = 1;
    // The value is the current source's raw label ("Original"), not the derived source name.
    EXPECT_EQ(rowTitled(drawer(in, kMain).rows, QStringLiteral("Source"))->value, QStringLiteral("Original"));

    // Two sources of one name are one source option.
    in.sources = {source("u1", "Hindi Dub", "1080p"), source("u2", "hindi", "720p")};
    // "Hindi Dub" and "hindi" yield the same source name, so one option remains and the Source row
    // is dropped.
    in.currentSource = -1;
    page = drawer(in, kMain);
    EXPECT_EQ(titles(page.rows), kOnlyCommonRows);
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Quality"))->value, QStringLiteral("Auto"));
}

// The stored quality comes back untrimmed when it has any non-space character. A whitespace-only
// quality or no source at all gives Auto.
TEST(MovieBoxDrawerMainPage, QualityTextIsTheStoredQualityOrAuto) {
    EXPECT_EQ(movieBoxCurrentQualityText(source("u", "p", " 720p ")), QStringLiteral(" 720p "));
    EXPECT_EQ(movieBoxCurrentQualityText(source("u", "p", "  ")), QStringLiteral("Auto"));
    EXPECT_EQ(movieBoxCurrentQualityText(std::nullopt), QStringLiteral("Auto"));
}

// --- Option pages ------------------------------------------------------------------------------------------------

TEST(DrawerSpeedPage, SixRatesOnlyNormalNamedAndTheCurrentMarked) {
    // Both players share one speed page: six fixed rates, with only 1.0 titled "(Normal)", and
    // rows[4] carries its rate 1.5. Marking compares the current speed with each rate.
    PlayerSettingsValues server;
    server.speed = 1.5;
    PlayerSettingsValues mb = movieBox();
    mb.speed = 1.5;
    for (const DrawerPage &page : {drawer(server, QStringLiteral("speed")), drawer(mb, QStringLiteral("speed"))}) {
        EXPECT_EQ(page.title, QStringLiteral("Playback speed"));
        EXPECT_EQ(titles(page.rows), (QStringList{"0.5x", "0.75x", "1.0x (Normal)", "1.25x", "1.5x", "2.0x"}));
        EXPECT_EQ(marked(page.rows), QStringList{"1.5x"});
        EXPECT_EQ(page.rows[4].rate, 1.5);
    }
    server.speed = 1.0;
    EXPECT_EQ(marked(drawer(server, QStringLiteral("speed")).rows), QStringList{"1.0x (Normal)"});
    // A rate off the list marks nothing.
    server.speed = 1.1;
    EXPECT_TRUE(marked(drawer(server, QStringLiteral("speed")).rows).isEmpty());
}

// Six tracks exercise each fallback: a title, a language only, nothing, the ids "auto" and "no",
// and a padded id with whitespace title and language.
TEST(DrawerAudioPage, UntitledTracksByPlayer) {
    const QList<EngineTrack> tracks{track("1", "Director's commentary"), track("2", "", "eng"), track("3"),
                                    track("auto"), track("no"), track(" 7 ", "  ", "  ")};
    PlayerSettingsValues server;
    server.tracks.audio = tracks;
    // The current track holds only id 2 and no title, yet row 1 is marked, so marking goes by id
    // and not by the whole track.
    server.tracks.currentAudio = track("2");
    const DrawerPage s = drawer(server, QStringLiteral("audio"));
    EXPECT_EQ(s.title, QStringLiteral("Audio track"));
    // The server player uses the title whenever it is non-empty, even if it is whitespace ("  ").
    // Otherwise it shows "Audio Track", whatever the language or id.
    EXPECT_EQ(titles(s.rows), (QStringList{"Director's commentary", "Audio Track", "Audio Track", "Audio Track",
                                           "Audio Track", "  "}));
    EXPECT_EQ(s.rows[1].selected, true);
    EXPECT_EQ(marked(s.rows).size(), 1);

    PlayerSettingsValues mb = movieBox();
    mb.tracks.audio = tracks;
    mb.tracks.currentAudio = track("3");
    const DrawerPage m = drawer(mb, QStringLiteral("audio"));
    // MovieBox falls back from title to language ("eng") to id. The ids "auto" and "no" read Auto,
    // and " 7 " is trimmed to "7" once its whitespace title and language are skipped.
    EXPECT_EQ(titles(m.rows), (QStringList{"Director's commentary", "eng", "3", "Auto", "Auto", "7"}));
    EXPECT_EQ(marked(m.rows), QStringList{"3"});
}

TEST(DrawerSubtitlesPage, StartsWithOffMarkedWhenNothingIsChosen) {
    const QString page = QStringLiteral("subtitles");
    PlayerSettingsValues server;
    // With no subtitles at all, Off is still the only row, and it is marked because no subtitle is
    // current.
    EXPECT_EQ(titles(drawer(server, page).rows), QStringList{"Off"});
    EXPECT_EQ(marked(drawer(server, page).rows), QStringList{"Off"});
    server.tracks.subtitles = {track("1", "English"), track("2")};
    // An untitled server subtitle reads "Subtitle"; Off always comes first.
    EXPECT_EQ(titles(drawer(server, page).rows), (QStringList{"Off", "English", "Subtitle"}));
    server.tracks.currentSubtitle = track("2");
    EXPECT_EQ(marked(drawer(server, page).rows), QStringList{"Subtitle"});

    // MovieBox lists its own subtitles, not the engine's tracks.
    PlayerSettingsValues mb = movieBox();
    mb.tracks.subtitles = {track("1", "Forced")};
    EXPECT_EQ(marked(drawer(mb, page).rows), QStringList{"Off"});
    // Each external subtitle gives its label, then its language when the label is blank (" " gives
    // "fr"), then its id. The id "auto" reads Auto and " s4 " is trimmed to "s4".
    mb.subtitles = {{"s1", "en", "English"}, {"s2", "fr", " "}, {"auto", "", ""}, {" s4 ", "", ""}};
    const DrawerPage m = drawer(mb, page);
    EXPECT_EQ(titles(m.rows), (QStringList{"Off", "English", "fr", "Auto", "s4"}));
    EXPECT_EQ(marked(m.rows), QStringList{"Off"});
    // The Off row's index is -1, while the other rows' indexes are positions in mb.subtitles;
    // currentSubtitle = 1 therefore marks "fr".
    EXPECT_EQ(m.rows[0].index, -1);
    mb.currentSubtitle = 1;
    EXPECT_EQ(marked(drawer(mb, page).rows), QStringList{"fr"});
}

// Marking needs the current track's title to equal a row title. An untitled current track marks
// nothing even though its id 2 is listed as "720p".
TEST(DrawerQualityPage, ServerMarksTheCurrentVideoTrackTitleOnly) {
    PlayerSettingsValues in;
    in.tracks.video = {track("1", "1080p"), track("2", "720p")};
    in.tracks.currentVideo = in.tracks.video[1];
    EXPECT_EQ(marked(drawer(in, QStringLiteral("quality")).rows), QStringList{"720p"});
    in.tracks.currentVideo = track("2");  // the current video track has no title
    EXPECT_TRUE(marked(drawer(in, QStringLiteral("quality")).rows).isEmpty());
}

// Two identical sources and one without quality ("Auto"). Only row 1 is marked, so MovieBox marks
// by source position rather than by equal contents.
TEST(DrawerQualityPage, MovieBoxMarksTheCurrentSourceItself) {
    PlayerSettingsValues in = movieBox();
    in.sources = {source("u1", "Hindi", "720p"), source("u1", "Hindi", "720p"), source("u3", "Hindi", "")};
    in.currentSource = 1;
    const DrawerPage page = drawer(in, QStringLiteral("quality"));
    EXPECT_EQ(titles(page.rows), (QStringList{"720p", "720p", "Auto"}));
    EXPECT_FALSE(page.rows[0].selected);
    EXPECT_TRUE(page.rows[1].selected);
}

TEST(DrawerSourcePage, LabelsAndMarksByPlayer) {
    PlayerSettingsValues server;
    server.sources = {source("a", "English", "1080p"), source("b", "Hindi", "")};
    server.currentSource = 1;
    const DrawerPage s = drawer(server, QStringLiteral("source"));
    // Server source rows show the quality, or the label when the quality is empty. MovieBox rows
    // join label and quality with " • ".
    EXPECT_EQ(titles(s.rows), (QStringList{"1080p", "Hindi"}));
    EXPECT_EQ(marked(s.rows), QStringList{"Hindi"});

    PlayerSettingsValues mb = movieBox();
    mb.sources = {source("u1", "Hindi Dub", "1080p"), source("u2", "Original", "720p")};
    mb.currentSource = 0;
    const DrawerPage m = drawer(mb, QStringLiteral("source"));
    EXPECT_EQ(titles(m.rows), (QStringList{"Hindi Dub • 1080p", "Original • 720p"}));
    EXPECT_EQ(marked(m.rows), QStringList{"Hindi Dub • 1080p"});
}

TEST(DrawerPages, EveryOpeningOfTheSettingsStartsOnMain) {
    // PlayerScreenCore reads AppClock, so the manual clock starts at 0. The system clock is
    // restored at the end so that later tests do not inherit it.
    AppClock::useManualClock(0);
    PlayerScreenCore core(PlayerScreenPolicy::server(), 1, QStringLiteral("movie"));
    core.openSettings();
    core.setDrawerPage(QStringLiteral("quality"));
    core.drawerClosed();
    // The page is changed while the drawer is closed, yet the next openSettings still lands on
    // main.
    core.setDrawerPage(QStringLiteral("speed"));
    core.openSettings();
    EXPECT_EQ(core.drawerPage(), QStringLiteral("main"));
    EXPECT_TRUE(core.drawerOpen());
    AppClock::useSystemClock();
}

TEST(TvSettingsDialogMark, KeepsTheControlsShownUntilItClosesThenRestartsTheHideTimer) {
    // The core lives in an inner scope so it is destroyed before the system clock is restored.
    AppClock::useManualClock(0);
    {
        PlayerScreenCore core(PlayerScreenPolicy::server(), 1, QStringLiteral("movie"));
        core.setPlaying(true);
        core.startControlsTimer();
        core.setTvDialogOpen(true);
        AppClock::advance(10000);
        // With the dialog open, controls stay visible after 10 s, and even after the hide timer is
        // restarted.
        EXPECT_TRUE(core.controlsVisible());
        core.startControlsTimer();  // a play/pause while the dialog is open
        AppClock::advance(10000);
        EXPECT_TRUE(core.controlsVisible());
        core.setTvDialogOpen(false);
        // Closing the dialog starts a full kControlsHideMs countdown: the controls are still
        // visible 1 ms before it ends and hidden exactly at it.
        AppClock::advance(PlayerScreenCore::kControlsHideMs - 1);
        EXPECT_TRUE(core.controlsVisible());
        AppClock::advance(1);
        EXPECT_FALSE(core.controlsVisible());
    }
    AppClock::useSystemClock();
}

// --- Labels -------------------------------------------------------------------------------------------------------

TEST(SettingsLabels, ScreenValuesOfTheMainRows) {
    // serverAudioLabel falls back from the title to "Default", and gives "None" for no track with
    // false. serverSubtitleLabel gives "Off" for an untitled track.
    EXPECT_EQ(serverAudioLabel(track("1", "Main"), true), QStringLiteral("Main"));
    EXPECT_EQ(serverAudioLabel(track("1"), true), QStringLiteral("Default"));
    EXPECT_EQ(serverAudioLabel(std::nullopt, false), QStringLiteral("None"));
    EXPECT_EQ(serverSubtitleLabel(track("1", "English")), QStringLiteral("English"));
    EXPECT_EQ(serverSubtitleLabel(track("1")), QStringLiteral("Off"));
    // movieBoxAudioLabel gives Auto when no track is current; otherwise it uses the id when there
    // is no title or language.
    EXPECT_EQ(movieBoxAudioLabel(std::nullopt), QStringLiteral("Auto"));
    EXPECT_EQ(movieBoxAudioLabel(track("5")), QStringLiteral("5"));
    // A given external subtitle name wins unchanged, even with padding. Without one, the engine
    // track's id "no" gives Off even when titled, "auto" gives Auto, and a language-only track
    // gives its language. Nothing at all gives Off.
    EXPECT_EQ(movieBoxSubtitleLabel(QStringLiteral(" Français "), track("no")), QStringLiteral(" Français "));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, track("no", "x")), QStringLiteral("Off"));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, track("auto")), QStringLiteral("Auto"));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, track("3", "", "de")), QStringLiteral("de"));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, std::nullopt), QStringLiteral("Off"));
}

TEST(SettingsLabels, ServerQualityOptionsFromVideoTracksElseSources) {
    // When video tracks exist, the sources are ignored. A titled track gives its title and a
    // height gives "480p"; the repeated HD adds nothing, and the list ends with Auto.
    EXPECT_EQ(serverQualityOptions({track("1", "HD"), track("2", "", "", 480), track("3"), track("4", "HD")},
                                   {source("a", "x", "1080p")}),
              (QStringList{"HD", "480p", "Auto"}));
    // Without video tracks each source gives its quality, else its label. A source with neither is
    // skipped, a repeated "1080p" appears once, and no Auto is added.
    EXPECT_EQ(serverQualityOptions({}, {source("a", "English", "1080p"), source("b", "Hindi", ""),
                                        source("c", "", ""), source("d", "Other", "1080p")}),
              (QStringList{"1080p", "Hindi"}));
}

// --- Server quality choice ----------------------------------------------------------------------------------------

struct QualityChoiceCase {
    const char *name;
    QString option;
    QList<EngineTrack> videoTracks;
    QList<SourceItem> sources;
    int currentSource;
    // Pairs a video-track position with a source position, using -1 for whichever is not chosen.
    QualityChoice expected;
};

class ServerQualityChoice : public testing::TestWithParam<QualityChoiceCase> {};

TEST_P(ServerQualityChoice, PicksTheTrackOrTheSource) {
    const QualityChoiceCase &c = GetParam();
    EXPECT_EQ(chooseServerQuality(c.option, c.videoTracks, c.sources, c.currentSource), c.expected);
}

// Traces: "480p" matches track 2 through its height, giving {1,-1}. With tracks and no match the
// first track is chosen, even though a source has quality 4K. Without tracks, a source is matched
// by quality, or by label when its quality is empty. With no match the current source (1) is kept,
// or the first source when none is current. Nothing listed gives {-1,-1}.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerQualityChoice,
    testing::Values(
        QualityChoiceCase{"track_by_label", "480p", {track("1", "HD"), track("2", "", "", 480)}, {}, -1, {1, -1}},
        QualityChoiceCase{"no_label_matches_first_track", "4K", {track("1", "HD"), track("2", "SD")},
                          {source("a", "x", "4K")}, 0, {0, -1}},
        QualityChoiceCase{"source_by_quality", "720p", {}, {source("a", "x", "1080p"), source("b", "y", "720p")}, 0,
                          {-1, 1}},
        QualityChoiceCase{"source_by_label_when_quality_empty", "Hindi", {},
                          {source("a", "x", "1080p"), source("b", "Hindi", "")}, 0, {-1, 1}},
        QualityChoiceCase{"no_match_the_current_source", "4K", {},
                          {source("a", "x", "1080p"), source("b", "y", "720p")}, 1, {-1, 1}},
        QualityChoiceCase{"no_match_no_current_the_first", "4K", {},
                          {source("a", "x", "1080p"), source("b", "y", "720p")}, -1, {-1, 0}},
        QualityChoiceCase{"nothing_to_choose", "4K", {}, {}, -1, {-1, -1}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- MovieBox source and quality lists ----------------------------------------------------------------------------

TEST(MovieBoxLists, SourceOptionsKeepTheFirstOfEachName) {
    // Source 2's label "hindi" gives the same name as source 0's "Hindi Dub", so only the first of
    // them is kept. The result is positions, not names.
    const QList<SourceItem> sources{source("1", "Hindi Dub", "720p"), source("2", "", "1080p"),
                                    source("3", "hindi", "1080p"), source("4", "Original", "480p")};
    EXPECT_EQ(movieBoxSourceOptions(sources), (QList<int>{0, 1, 3}));
    // The empty label of source 1 gives the bare name. "Original" gives "(Original Language)", and
    // "Hindi Dub" gives "(Hindi)".
    EXPECT_EQ(movieBoxSourceName(sources[0]), QStringLiteral("Zentaphor (Hindi)"));
    EXPECT_EQ(movieBoxSourceName(sources[1]), QStringLiteral("Zentaphor"));
    EXPECT_EQ(movieBoxSourceName(sources[3]), QStringLiteral("Zentaphor (Original Language)"));
}

TEST(MovieBoxLists, QualityOptionsOfTheCurrentNameHighestFirst) {
    // Quality options are positions sorted highest first. "720p" at position 0 and "720" at
    // position 4 are equal, so they keep list order, and "auto" comes last.
    const QList<SourceItem> sources{source("1", "Hindi", "720p"), source("2", "Hindi", "1080p"),
                                    source("3", "Hindi", "auto"), source("4", "Original", "2160p"),
                                    source("5", "Hindi", "720")};
    // With current position 0, only the sources sharing that source's name count, so "Original"
    // (position 3) is left out. With -1 every source counts and 2160p leads.
    EXPECT_EQ(movieBoxQualityOptions(sources, 0), (QList<int>{1, 0, 4, 2}));
    EXPECT_EQ(movieBoxQualityOptions(sources, -1), (QList<int>{3, 1, 0, 4, 2}));
}

// --- Television dialog --------------------------------------------------------------------------------------------

QStringList categoryKeys(const DialogContent &c) {
    // Keys of the dialog's listed categories, in menu order.
    QStringList out;
    for (const SettingsRow &r : c.categories) out.append(r.key);
    return out;
}

QStringList autoFocused(const DialogContent &c) {
    // Keys of the categories flagged to take focus when the dialog opens.
    QStringList out;
    for (const SettingsRow &r : c.categories)
        if (r.autoFocus) out.append(r.key);
    return out;
}

TEST(TvSettingsDialog, OneServerWithoutQualitiesStaysOnServerUnlistedAndUnfocused) {
    PlayerSettingsValues in;
    in.servers = {server("7", "nitro-raw", "Nitro")};
    in.currentServer = 0;
    // A single server with no video tracks or sources opens on "server", though "server" is not
    // listed. Its rows still hold the raw name (not the display name), marked, and no category
    // takes focus.
    const DialogContent c = dialog(in);
    EXPECT_EQ(c.initialCategory, QStringLiteral("server"));
    EXPECT_EQ(categoryKeys(c), (QStringList{"quality", "audio", "subtitles", "speed"}));
    EXPECT_EQ(titles(c.rowsOf(Category::Server)), QStringList{"nitro-raw"});
    EXPECT_EQ(marked(c.rowsOf(Category::Server)), QStringList{"nitro-raw"});
    EXPECT_TRUE(autoFocused(c).isEmpty());
}

TEST(TvSettingsDialog, InitialCategoryTable) {
    PlayerSettingsValues oneServerSources;
    oneServerSources.servers = {server("7", "nitro", "Nitro")};
    oneServerSources.sources = {source("a", "English", "1080p"), source("b", "Hindi", "")};
    // With one server and two sources the dialog opens on quality, which takes focus; Source is
    // listed but Server is not.
    DialogContent c = dialog(oneServerSources);
    EXPECT_EQ(c.initialCategory, QStringLiteral("quality"));
    EXPECT_EQ(autoFocused(c), QStringList{"quality"});
    EXPECT_EQ(categoryKeys(c), (QStringList{"source", "quality", "audio", "subtitles", "speed"}));
    EXPECT_EQ(titles(c.rowsOf(Category::Source)), (QStringList{"1080p", "Hindi"}));

    PlayerSettingsValues twoServers = oneServerSources;
    twoServers.servers.append(server("8", "vega raw", "Vega"));
    // A second server makes "server" both the opening category and the focused one, with rows
    // titled by raw server name.
    c = dialog(twoServers);
    EXPECT_EQ(c.initialCategory, QStringLiteral("server"));
    EXPECT_EQ(autoFocused(c), QStringList{"server"});
    EXPECT_EQ(titles(c.rowsOf(Category::Server)), (QStringList{"nitro", "vega raw"}));

    // MovieBox starts on its sources, listed or not, with or without qualities.
    PlayerSettingsValues mb = movieBox();
    mb.sources = {source("u1", "Hindi", "720p")};
    mb.currentSource = 0;
    // A MovieBox list with one name leaves Source unlisted and unfocused, while the dialog still
    // opens on it. Source rows show derived names.
    c = dialog(mb);
    EXPECT_EQ(c.initialCategory, QStringLiteral("source"));
    EXPECT_EQ(categoryKeys(c), (QStringList{"quality", "audio", "subtitles", "speed"}));
    EXPECT_EQ(titles(c.rowsOf(Category::Source)), QStringList{"Zentaphor (Hindi)"});
    EXPECT_TRUE(autoFocused(c).isEmpty());

    mb.sources = {};
    mb.currentSource = -1;
    EXPECT_EQ(dialog(mb).initialCategory, QStringLiteral("source"));
}

TEST(TvSettingsDialog, RowLabelsAndMarks) {
    PlayerSettingsValues in;
    in.tracks.video = {track("1", "1080p"), track("2")};
    in.tracks.audio = {track("1"), track("2", "Commentary")};
    in.tracks.currentAudio = track("2");
    in.speed = 1.0;
    // With no current video track these values leave the Quality rows unmarked. Audio rows are
    // marked by id, so untitled track 1 reads "Audio Track" and Commentary is marked.
    const DialogContent c = dialog(in);
    EXPECT_EQ(titles(c.rowsOf(Category::Quality)), (QStringList{"1080p", "Auto"}));
    EXPECT_TRUE(marked(c.rowsOf(Category::Quality)).isEmpty());
    EXPECT_EQ(titles(c.rowsOf(Category::Audio)), (QStringList{"Audio Track", "Commentary"}));
    EXPECT_EQ(marked(c.rowsOf(Category::Audio)), QStringList{"Commentary"});
    EXPECT_EQ(titles(c.rowsOf(Category::Subtitles)), QStringList{"Off"});
    EXPECT_EQ(marked(c.rowsOf(Category::Subtitles)), QStringList{"Off"});
    EXPECT_EQ(c.rowsOf(Category::Speed).size(), 6);
    EXPECT_EQ(marked(c.rowsOf(Category::Speed)), QStringList{"1.0x (Normal)"});

    PlayerSettingsValues withSubtitles;
    withSubtitles.tracks.subtitles = {track("3"), track("4", "German")};
    withSubtitles.tracks.currentSubtitle = track("3");
    // An untitled subtitle track reads "Subtitle" and is marked by its id 3, with Off still listed
    // first.
    const QList<SettingsRow> subs = dialog(withSubtitles).rowsOf(Category::Subtitles);
    EXPECT_EQ(titles(subs), (QStringList{"Off", "Subtitle", "German"}));
    EXPECT_EQ(marked(subs), QStringList{"Subtitle"});
}

// --- Key tables and steps -----------------------------------------------------------------------------------------

TEST(ControlRules, DesktopKeyTable) {
    // Each row pairs a key and its modifiers with the expected action. Ctrl+F gives no action
    // where plain F toggles full screen, so the modifiers take part in the lookup.
    const struct {
        int key;
        int modifiers;
        int action;
    } table[] = {
        {Qt::Key_Space, 0, PlayerControlRules::PlayPause},
        {Qt::Key_MediaPlay, 0, PlayerControlRules::PlayPause},
        {Qt::Key_MediaPause, 0, PlayerControlRules::PlayPause},
        {Qt::Key_MediaTogglePlayPause, 0, PlayerControlRules::NoKeyAction},
        {Qt::Key_F, 0, PlayerControlRules::ToggleFullScreen},
        {Qt::Key_Left, 0, PlayerControlRules::SeekBack},
        {Qt::Key_Right, 0, PlayerControlRules::SeekForward},
        {Qt::Key_Up, 0, PlayerControlRules::VolumeUp},
        {Qt::Key_Down, 0, PlayerControlRules::VolumeDown},
        {Qt::Key_M, 0, PlayerControlRules::ToggleMute},
        {Qt::Key_Escape, 0, PlayerControlRules::Back},
        {Qt::Key_Return, 0, PlayerControlRules::NoKeyAction},
        {Qt::Key_F, Qt::ControlModifier, PlayerControlRules::NoKeyAction},
    };
    // The key code is streamed so a failure names the row.
    for (const auto &row : table)
        EXPECT_EQ(PlayerControlRules::desktopKeyAction(row.key, row.modifiers), row.action) << row.key;
}

TEST(ControlRules, TelevisionKeyCatcherTable) {
    // On television every select, enter, space, play, pause, up and down key only shows the
    // controls.
    for (int key : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space),
                    int(Qt::Key_MediaPlay), int(Qt::Key_MediaPause), int(Qt::Key_Up), int(Qt::Key_Down)})
        EXPECT_EQ(PlayerControlRules::tvKeyAction(key), PlayerControlRules::TvShowControls) << key;
    // Left and right seek; escape and the toggle play/pause key give no action.
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_Left), PlayerControlRules::TvSeekBack);
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_Right), PlayerControlRules::TvSeekForward);
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_MediaTogglePlayPause), PlayerControlRules::TvNone);
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_Escape), PlayerControlRules::TvNone);
}

TEST(ControlRules, MovieBoxTelevisionStepFollowsTheWholeSecondsOfTheDuration) {
    // The step goes by the duration's whole seconds: up to 3600 s gives 15 and 3600999 ms
    // truncates to 3600 s. 3601 s up to 7200 s gives 30, 7201 s gives 60, and a negative duration
    // gives 15.
    const struct {
        double ms;
        int step;
    } table[] = {{0, 15}, {3600000, 15}, {3600999, 15}, {3601000, 30}, {7200000, 30}, {7201000, 60}, {-5, 15}};
    for (const auto &row : table) EXPECT_EQ(PlayerControlRules::dynamicSeekSeconds(row.ms), row.step) << row.ms;
}

TEST(ControlRules, VolumeIconAndSeekFractions) {
    // The volume icon is muted at 0, low below 0.5 and high from 0.5.
    EXPECT_EQ(PlayerControlRules::volumeIcon(0), QStringLiteral("muted"));
    EXPECT_EQ(PlayerControlRules::volumeIcon(0.49), QStringLiteral("low"));
    EXPECT_EQ(PlayerControlRules::volumeIcon(0.5), QStringLiteral("high"));
    // fraction(position, duration) gives 0 for durations of 0 and 0.5 rather than dividing. 15000
    // over 10000 clamps to 1 and a negative position gives 0, while 2500 over 10000 gives 0.25.
    EXPECT_EQ(PlayerControlRules::fraction(5000, 0), 0);
    EXPECT_EQ(PlayerControlRules::fraction(5000, 0.5), 0);
    EXPECT_EQ(PlayerControlRules::fraction(15000, 10000), 1);
    EXPECT_EQ(PlayerControlRules::fraction(-1, 10000), 0);
    EXPECT_DOUBLE_EQ(PlayerControlRules::fraction(2500, 10000), 0.25);
}

// --- Engine tracks ------------------------------------------------------------------------------------------------

// libmpv's track maps (integer ids): the current audio and subtitle by id, the current video by its flag.
TEST(EngineTracks, FromLibmpvTrackMaps) {
    const QVariantList audio{QVariantMap{{"id", 1}, {"lang", "eng"}}, QVariantMap{{"id", 2}, {"title", "Commentary"}}};
    const QVariantList subtitles{QVariantMap{{"id", 3}, {"lang", "fr"}}};
    const QVariantList video{QVariantMap{{"id", 1}, {"demux-h", 1080}},
                             QVariantMap{{"id", 2}, {"title", "720p"}, {"selected", true}}};
    // The two integers pick the current audio (id 2) and subtitle (id 0) tracks. Engine ids become
    // strings, and "demux-h" gives the height.
    const PlayerTracks t = tracksOf(audio, subtitles, video, 2, 0);
    ASSERT_EQ(t.audio.size(), 2);
    EXPECT_EQ(t.audio[0].id, QStringLiteral("1"));
    EXPECT_EQ(t.audio[0].language, QStringLiteral("eng"));
    ASSERT_TRUE(t.currentAudio.has_value());
    EXPECT_EQ(t.currentAudio->title, QStringLiteral("Commentary"));
    EXPECT_FALSE(t.currentSubtitle.has_value()) << "id 0 is no track";
    EXPECT_EQ(t.video[0].height, 1080);
    ASSERT_TRUE(t.currentVideo.has_value());
    EXPECT_EQ(t.currentVideo->id, QStringLiteral("2"));
    // An id matching no track, such as 9, gives no current audio; id 3 picks the French subtitle.
    EXPECT_FALSE(tracksOf(audio, subtitles, {}, 9, 3).currentAudio.has_value());
    EXPECT_EQ(tracksOf(audio, subtitles, {}, 9, 3).currentSubtitle->language, QStringLiteral("fr"));
}

// --- Rows from the faces' values ----------------------------------------------------------------------------------

namespace {

// Two servers, two sources (the current one without quality), a titled current audio track, one
// subtitle and speed 1.25. No video tracks are given, so quality choices fall back on the sources.
PlayerSettingsValues serverValues() {
    PlayerSettingsValues v;
    v.servers = {server("1", "nitro", "Nitro"), server("2", "vega", "Vega")};
    v.currentServer = 1;
    v.sources = {source("a", "English", "1080p"), source("b", "Hindi", "")};
    v.currentSource = 1;
    v.tracks.audio = {track("1", "", "eng"), track("2", "Commentary")};
    v.tracks.currentAudio = v.tracks.audio[1];
    v.tracks.subtitles = {track("5", "English CC")};
    v.speed = 1.25;
    return v;
}

// Two "Hindi Dub" sources at 720p and 1080p plus one "Original", with the first current. It also
// holds two external subtitles, a language-only audio track and speed 2.0.
PlayerSettingsValues movieBoxValues() {
    PlayerSettingsValues v = movieBox();
    v.sources = {source("u1", "Hindi Dub", "720p"), source("u2", "Hindi Dub", "1080p"),
                 source("u3", "Original", "480p")};
    v.currentSource = 0;
    v.subtitles = {{"s1", "en", "English"}, {"s2", "fr", ""}};
    v.tracks.audio = {track("1", "", "hin")};
    v.speed = 2.0;
    return v;
}

// "key=value" for each row, so a test checks which category each row is and what it shows.
QStringList values(const QList<SettingsRow> &rows) {
    QStringList out;
    for (const SettingsRow &r : rows) out.append(r.key + QLatin1Char('=') + r.value);
    return out;
}

}  // namespace

// Every category has one row in the table: one key the views and choose() know it by, a drawer page, a place in
// both menus (in the enum's order) and a choice.
TEST(CategoryTable, EveryCategoryHasItsKeyItsPageAndItsPlaceInBothMenus) {
    const PlayerSettingsValues v = serverValues();  // lists every category
    // This needs Category registered with Qt's meta-object system. The loop also relies on main
    // rows and dialog categories following the enum's order, which is why their sizes are asserted
    // to equal keyCount first.
    const QMetaEnum categories = QMetaEnum::fromType<Category>();
    const DrawerPage main = drawer(v, kMain);
    const DialogContent d = dialog(v);
    ASSERT_EQ(main.rows.size(), categories.keyCount());
    ASSERT_EQ(d.categories.size(), categories.keyCount());
    for (int i = 0; i < categories.keyCount(); ++i) {
        const Category category = Category(categories.value(i));
        const QString key = keyOf(category);
        SCOPED_TRACE(categories.key(i));
        EXPECT_FALSE(key.isEmpty());
        EXPECT_EQ(categoryOf(key), category);
        EXPECT_EQ(main.rows[i].key, key);
        EXPECT_EQ(d.categories[i].key, key);
        EXPECT_FALSE(d.categories[i].icon.isEmpty());
        EXPECT_EQ(drawer(v, key).page, key);
        EXPECT_FALSE(d.rowsOf(category).isEmpty());
        // Index 0 in each category must produce some choice, the empty PlayerChoice meaning none.
        EXPECT_NE(choiceOf(v, key, 0), PlayerChoice{});
    }
    EXPECT_EQ(categoryOf(kMain), std::nullopt);
    // Keys are case-sensitive, so the title-like "Speed" is not a category, and "main" is a page
    // but not a category.
    EXPECT_EQ(categoryOf(QStringLiteral("Speed")), std::nullopt);
}

TEST(FaceValueRows, ServerDrawerMainPageFromTheValues) {
    const DrawerPage page = drawer(serverValues(), kMain);
    // The server shows its display name, and the source its label because its quality is empty.
    // Subtitles read Off because no subtitle is current.
    EXPECT_EQ(values(page.rows), (QStringList{"server=Vega", "source=Hindi", "quality=Auto", "audio=Commentary",
                                              "subtitles=Off", "speed=1.25x"}));
    EXPECT_EQ(drawer(serverValues(), QStringLiteral("nowhere")).page, kMain);
}

// The drawer marks the current video track's title only; the dialog falls back on the current source's quality,
// then its label.
TEST(FaceValueRows, ServerCurrentQualityTable) {
    struct Case {
        const char *name;
        QList<EngineTrack> video;
        std::optional<EngineTrack> currentVideo;
        int currentSource;
        QStringList drawerMarked, dialogMarked;
    } const table[] = {
        {"titled video track", {track("1", "720p"), track("2", "1080p")}, track("2", "1080p"), 0, {"1080p"}, {"1080p"}},
        {"untitled video track, source with quality", {track("1", "", "", 720)}, track("1", "", "", 720), 0, {}, {}},
        {"no tracks, source with quality", {}, std::nullopt, 0, {}, {"1080p"}},
        {"no tracks, source without quality", {}, std::nullopt, 1, {}, {"Hindi"}},
        {"no tracks, no current source", {}, std::nullopt, -1, {}, {}},
    };
    // Each case starts from serverValues and overrides only the video tracks, the current video
    // and the current source. An untitled current track with a height marks nothing in either
    // view, because the dialog falls back on the source only when no video tracks exist.
    for (const Case &c : table) {
        PlayerSettingsValues v = serverValues();
        v.tracks.video = c.video;
        v.tracks.currentVideo = c.currentVideo;
        v.currentSource = c.currentSource;
        EXPECT_EQ(marked(drawer(v, QStringLiteral("quality")).rows), c.drawerMarked) << c.name;
        EXPECT_EQ(marked(dialog(v).rowsOf(Category::Quality)), c.dialogMarked) << c.name;
    }
}

TEST(FaceValueRows, MovieBoxDrawerAndDialogFromTheValues) {
    PlayerSettingsValues v = movieBoxValues();
    // The quality value is the current source's stored quality. Audio reads Auto because no audio
    // track is current.
    EXPECT_EQ(values(drawer(v, kMain).rows),
              (QStringList{"source=Hindi Dub", "quality=720p", "audio=Auto", "subtitles=Off", "speed=2.0x"}));
    // The chosen external subtitle names the row; else the engine's subtitle track.
    v.currentSubtitle = 0;
    EXPECT_EQ(drawer(v, kMain).rows[3].value, QStringLiteral("English"));
    v.currentSubtitle = -1;
    v.tracks.subtitles = {track("4", "Forced")};
    v.tracks.currentSubtitle = v.tracks.subtitles[0];
    EXPECT_EQ(drawer(v, kMain).rows[3].value, QStringLiteral("Forced"));

    const DialogContent d = dialog(v);
    EXPECT_EQ(d.initialCategory, QStringLiteral("source"));
    // Names are deduplicated, so the two Hindi Dub sources show once. The Quality rows are only
    // that name's sources, highest first, with 720p marked as source 0.
    EXPECT_EQ(titles(d.rowsOf(Category::Source)), (QStringList{"Zentaphor (Hindi)", "Zentaphor (Original Language)"}));
    EXPECT_EQ(titles(d.rowsOf(Category::Quality)), (QStringList{"1080p", "720p"}));
    EXPECT_EQ(marked(d.rowsOf(Category::Quality)), QStringList{"720p"});
    EXPECT_EQ(titles(d.rowsOf(Category::Subtitles)), (QStringList{"Off", "English", "fr"}));
}

TEST(FaceValueRows, SpeedRowsCarryTheirRatePosition) {
    const QList<SettingsRow> rows = dialog(serverValues()).rowsOf(Category::Speed);
    // Each speed row's index is its position and its rate is the one speedRates() lists at that
    // position.
    ASSERT_EQ(rows.size(), speedRates().size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, i);
        EXPECT_EQ(rows[i].rate, speedRates()[i]);
    }
}

// --- What a chosen row does ---------------------------------------------------------------------------------------

struct ChoiceCase {
    const char *name;
    const char *category;
    int index;
    // Compared as a whole: the kind, a position, an engine id and a rate. The default value means
    // no choice.
    PlayerChoice expected;
};

TEST(PlayerChoices, ServerTable) {
    using C = PlayerChoice;
    PlayerSettingsValues v = serverValues();
    // Position 2 lies past the two servers and gives no choice. With no video tracks, quality row
    // 0 asks for source 0. Audio and subtitles turn the track's string id into a number with
    // position -1. Off gives no audio choice but a subtitle choice with id 0. Speed row 4 gives
    // 1.5, and rows past the six rates or unknown categories give nothing.
    const ChoiceCase table[] = {
        {"a server", "server", 0, {C::Server, 0, 0, 0}},
        {"a server past the list", "server", 2, {}},
        {"a source", "source", 1, {C::Source, 1, 0, 0}},
        {"a quality without video tracks asks for its source", "quality", 0, {C::Source, 0, 0, 0}},
        {"an audio track by its engine id", "audio", 1, {C::AudioTrack, -1, 2, 0}},
        {"no audio track for Off", "audio", -1, {}},
        {"a subtitle track by its engine id", "subtitles", 0, {C::SubtitleTrack, -1, 5, 0}},
        {"Off turns subtitles off", "subtitles", -1, {C::SubtitleTrack, -1, 0, 0}},
        {"a speed by its rate", "speed", 4, {C::Speed, -1, 0, 1.5}},
        {"a speed past the list", "speed", 6, {}},
        {"an unknown category", "volume", 0, {}},
    };
    for (const ChoiceCase &c : table)
        EXPECT_EQ(choiceOf(v, QString::fromLatin1(c.category), c.index), c.expected) << c.name;

    // With video tracks a quality picks the track of that label.
    v.tracks.video = {track("7", "1080p"), track("8", "720p")};
    // Row 1 ("720p") picks track id 8.
    EXPECT_EQ(choiceOf(v, QStringLiteral("quality"), 1), (C{C::VideoTrack, -1, 8, 0}));
}

TEST(PlayerChoices, MovieBoxTable) {
    using C = PlayerChoice;
    const PlayerSettingsValues v = movieBoxValues();
    // The index is taken as a source position for both source and quality, and 3 lies past the
    // three sources. Subtitles become external choices, with -1 for Off. A MovieBox value has no
    // server choice.
    const ChoiceCase table[] = {
        {"a source", "source", 2, {C::Source, 2, 0, 0}},
        {"a quality is a source", "quality", 1, {C::Source, 1, 0, 0}},
        {"a source past the list", "source", 3, {}},
        {"an external subtitle", "subtitles", 1, {C::ExternalSubtitle, 1, 0, 0}},
        {"Off", "subtitles", -1, {C::ExternalSubtitle, -1, 0, 0}},
        {"an audio track by its engine id", "audio", 0, {C::AudioTrack, -1, 1, 0}},
        {"a speed by its rate", "speed", 0, {C::Speed, -1, 0, 0.5}},
        {"no server choice", "server", 0, {}},
    };
    for (const ChoiceCase &c : table)
        EXPECT_EQ(choiceOf(v, QString::fromLatin1(c.category), c.index), c.expected) << c.name;
}

// --- Rows model ---------------------------------------------------------------------------------------------------

// Rows that stay equal keep their delegates: only the rows that differ change; another count resets.
TEST(SettingsRowsModelUpdates, ChangesOnlyTheRowsThatDifferAndResetsOnAnotherCount) {
    SettingsRowsModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &SettingsRowsModel::countChanged);
    QList<SettingsRow> rows = dialog(serverValues()).rowsOf(Category::Speed);
    // The first fill resets the model once and reports one count change for the six speed rows.
    model.setRows(rows);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(model.count(), 6);

    // Equal rows send no signal at all.
    model.setRows(rows);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(changes.size(), 0);

    rows[3].selected = false;  // 1.25x
    rows[4].selected = true;
    // Moving the mark from 1.25x to 1.5x changes two rows without a reset, and dataChanged is sent
    // once per row, in row order.
    model.setRows(rows);
    EXPECT_EQ(resets.size(), 1);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changes[1][0].toModelIndex().row(), 4);
    // get() exposes a row's selected flag, its position and its rate by name. Row 6 is past the
    // end and gives an empty map.
    EXPECT_TRUE(model.get(4).value("selected").toBool());
    EXPECT_EQ(model.get(4).value("position").toInt(), 4);
    EXPECT_EQ(model.get(4).value("rate").toDouble(), 1.5);
    EXPECT_TRUE(model.get(6).isEmpty());

    rows.removeLast();
    // A different row count resets the model again and reports the new count.
    model.setRows(rows);
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(counts.size(), 2);
}
