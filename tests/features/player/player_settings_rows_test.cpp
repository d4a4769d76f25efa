// The player settings' pure rules: the drawer pages of both players, the television dialog's categories and
// rows, the labels, the server quality choice, the MovieBox source and quality lists, and the controls' key
// tables and seek step.
#include "core/time/app_clock.h"
#include "features/player/presentation/controls/player_control_rules.h"
#include "features/player/presentation/controls/player_settings_rows.h"
#include "features/player/presentation/player_screen_core.h"

#include <gtest/gtest.h>

using namespace player_settings;

namespace {

QStringList titles(const QList<SettingsRow> &rows) {
    QStringList out;
    for (const SettingsRow &r : rows) out.append(r.title);
    return out;
}

QStringList marked(const QList<SettingsRow> &rows) {
    QStringList out;
    for (const SettingsRow &r : rows)
        if (r.selected) out.append(r.title);
    return out;
}

const SettingsRow *rowTitled(const QList<SettingsRow> &rows, const QString &title) {
    for (const SettingsRow &r : rows)
        if (r.title == title) return &r;
    return nullptr;
}

ServerItem server(const char *id, const char *name, const char *display) {
    return {QString::fromLatin1(id), QString::fromUtf8(name), QString::fromUtf8(display)};
}

ServerSourceItem source(const char *id, const char *label, const char *quality) {
    return {QString::fromLatin1(id), QString::fromUtf8(label), QString::fromUtf8(quality)};
}

MovieBoxSourceItem mbSource(const char *url, const char *provider, const char *quality) {
    return {QString::fromLatin1(url), QString::fromUtf8(provider), QString::fromUtf8(quality)};
}

EngineTrack track(const char *id, const char *title = "", const char *language = "", int height = 0) {
    return {QString::fromLatin1(id), QString::fromUtf8(title), QString::fromUtf8(language), height};
}

}  // namespace

// --- Drawer main page -------------------------------------------------------------------------------------------

struct ServerMainCase {
    const char *name;
    QList<ServerItem> servers;
    int currentServer;
    QList<ServerSourceItem> sources;
    int currentSource;
    double speed;
    QStringList rowTitles;
    QString serverValue, sourceValue, speedValue;
};

class ServerDrawerMainPage : public testing::TestWithParam<ServerMainCase> {};

TEST_P(ServerDrawerMainPage, ShowsItsRowsAndValues) {
    const ServerMainCase &c = GetParam();
    ServerDrawerInputs in;
    in.servers = c.servers;
    in.currentServer = c.currentServer;
    in.sources = c.sources;
    in.currentSource = c.currentSource;
    in.speed = c.speed;
    in.audioLabel = QStringLiteral("Default");
    in.subtitleLabel = QStringLiteral("Off");
    in.qualityOptions = {QStringLiteral("1080p"), QStringLiteral("720p")};
    in.currentQuality = QStringLiteral("1080p");
    const DrawerPage page = buildGlassSettingsDrawer(in);
    EXPECT_EQ(page.page, QStringLiteral("main"));
    EXPECT_EQ(page.title, QStringLiteral("Settings"));
    EXPECT_EQ(titles(page.rows), c.rowTitles);
    if (const SettingsRow *r = rowTitled(page.rows, QStringLiteral("Server"))) {
        EXPECT_EQ(r->value, c.serverValue);
    }
    if (const SettingsRow *r = rowTitled(page.rows, QStringLiteral("Source"))) {
        EXPECT_EQ(r->value, c.sourceValue);
    }
    // The server drawer's quality row reads "Auto" whatever plays.
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Quality"))->value, QStringLiteral("Auto"));
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Speed"))->value, c.speedValue);
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Audio track"))->key, QStringLiteral("audio"));
}

const QStringList kAllServerRows{"Server", "Source", "Quality", "Audio track", "Subtitles", "Speed"};
const QStringList kNoServerRow{"Source", "Quality", "Audio track", "Subtitles", "Speed"};
const QStringList kOnlyCommonRows{"Quality", "Audio track", "Subtitles", "Speed"};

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

TEST(MovieBoxDrawerMainPage, SourceRowOnlyWithTwoSourceOptionsAndAutoWithoutCurrent) {
    MovieBoxDrawerInputs in;
    in.sources = {mbSource("u1", "Hindi Dub", "1080p"), mbSource("u2", "Original", "720p")};
    in.sourceOptions = {0, 1};
    in.currentSource = -1;
    in.currentQualityText = QStringLiteral("Auto");
    DrawerPage page = buildMovieBoxGlassSettingsDrawer(in);
    EXPECT_EQ(titles(page.rows), kNoServerRow);
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Source"))->value, QStringLiteral("Auto"));

    in.currentSource = 1;
    EXPECT_EQ(rowTitled(buildMovieBoxGlassSettingsDrawer(in).rows, QStringLiteral("Source"))->value,
              QStringLiteral("Original"));

    in.sourceOptions = {0};
    page = buildMovieBoxGlassSettingsDrawer(in);
    EXPECT_EQ(titles(page.rows), kOnlyCommonRows);
    EXPECT_EQ(rowTitled(page.rows, QStringLiteral("Quality"))->value, QStringLiteral("Auto"));
}

TEST(MovieBoxDrawerMainPage, QualityTextIsTheStoredQualityOrAuto) {
    EXPECT_EQ(movieBoxCurrentQualityText(mbSource("u", "p", " 720p ")), QStringLiteral(" 720p "));
    EXPECT_EQ(movieBoxCurrentQualityText(mbSource("u", "p", "  ")), QStringLiteral("Auto"));
    EXPECT_EQ(movieBoxCurrentQualityText(std::nullopt), QStringLiteral("Auto"));
}

// --- Option pages ------------------------------------------------------------------------------------------------

TEST(DrawerSpeedPage, SixRatesOnlyNormalNamedAndTheCurrentMarked) {
    ServerDrawerInputs server;
    server.page = QStringLiteral("speed");
    server.speed = 1.5;
    MovieBoxDrawerInputs movieBox;
    movieBox.page = QStringLiteral("speed");
    movieBox.speed = 1.5;
    for (const DrawerPage &page : {buildGlassSettingsDrawer(server), buildMovieBoxGlassSettingsDrawer(movieBox)}) {
        EXPECT_EQ(page.title, QStringLiteral("Playback speed"));
        EXPECT_EQ(titles(page.rows), (QStringList{"0.5x", "0.75x", "1.0x (Normal)", "1.25x", "1.5x", "2.0x"}));
        EXPECT_EQ(marked(page.rows), QStringList{"1.5x"});
        EXPECT_EQ(page.rows[4].rate, 1.5);
    }
    server.speed = 1.0;
    EXPECT_EQ(marked(buildGlassSettingsDrawer(server).rows), QStringList{"1.0x (Normal)"});
    // A rate off the list marks nothing.
    server.speed = 1.1;
    EXPECT_TRUE(marked(buildGlassSettingsDrawer(server).rows).isEmpty());
}

TEST(DrawerAudioPage, UntitledTracksByPlayer) {
    const QList<EngineTrack> tracks{track("1", "Director's commentary"), track("2", "", "eng"), track("3"),
                                    track("auto"), track("no"), track(" 7 ", "  ", "  ")};
    ServerDrawerInputs server;
    server.page = QStringLiteral("audio");
    server.audioTracks = tracks;
    server.currentAudio = track("2");
    const DrawerPage s = buildGlassSettingsDrawer(server);
    EXPECT_EQ(s.title, QStringLiteral("Audio track"));
    EXPECT_EQ(titles(s.rows), (QStringList{"Director's commentary", "Audio Track", "Audio Track", "Audio Track",
                                           "Audio Track", "  "}));
    EXPECT_EQ(s.rows[1].selected, true);
    EXPECT_EQ(marked(s.rows).size(), 1);

    MovieBoxDrawerInputs movieBox;
    movieBox.page = QStringLiteral("audio");
    movieBox.audioTracks = tracks;
    movieBox.currentAudio = track("3");
    const DrawerPage m = buildMovieBoxGlassSettingsDrawer(movieBox);
    EXPECT_EQ(titles(m.rows), (QStringList{"Director's commentary", "eng", "3", "Auto", "Auto", "7"}));
    EXPECT_EQ(marked(m.rows), QStringList{"3"});
}

TEST(DrawerSubtitlesPage, StartsWithOffMarkedWhenNothingIsChosen) {
    ServerDrawerInputs server;
    server.page = QStringLiteral("subtitles");
    EXPECT_EQ(titles(buildGlassSettingsDrawer(server).rows), QStringList{"Off"});
    EXPECT_EQ(marked(buildGlassSettingsDrawer(server).rows), QStringList{"Off"});
    server.subtitleTracks = {track("1", "English"), track("2")};
    EXPECT_EQ(titles(buildGlassSettingsDrawer(server).rows), (QStringList{"Off", "English", "Subtitle"}));
    server.currentSubtitle = track("2");
    EXPECT_EQ(marked(buildGlassSettingsDrawer(server).rows), QStringList{"Subtitle"});

    MovieBoxDrawerInputs movieBox;
    movieBox.page = QStringLiteral("subtitles");
    EXPECT_EQ(marked(buildMovieBoxGlassSettingsDrawer(movieBox).rows), QStringList{"Off"});
    movieBox.subtitles = {{"s1", "en", "English"}, {"s2", "fr", " "}, {"auto", "", ""}, {" s4 ", "", ""}};
    const DrawerPage m = buildMovieBoxGlassSettingsDrawer(movieBox);
    EXPECT_EQ(titles(m.rows), (QStringList{"Off", "English", "fr", "Auto", "s4"}));
    EXPECT_EQ(marked(m.rows), QStringList{"Off"});
    EXPECT_EQ(m.rows[0].index, -1);
    movieBox.currentSubtitle = 1;
    EXPECT_EQ(marked(buildMovieBoxGlassSettingsDrawer(movieBox).rows), QStringList{"fr"});
}

TEST(DrawerQualityPage, ServerMarksTheCurrentVideoTrackTitleOnly) {
    ServerDrawerInputs in;
    in.page = QStringLiteral("quality");
    in.qualityOptions = {QStringLiteral("1080p"), QStringLiteral("720p")};
    in.currentQuality = QStringLiteral("720p");
    EXPECT_EQ(marked(buildGlassSettingsDrawer(in).rows), QStringList{"720p"});
    in.currentQuality.reset();  // the current video track has no title
    EXPECT_TRUE(marked(buildGlassSettingsDrawer(in).rows).isEmpty());
}

TEST(DrawerQualityPage, MovieBoxMarksTheCurrentSourceItself) {
    MovieBoxDrawerInputs in;
    in.page = QStringLiteral("quality");
    in.sources = {mbSource("u1", "Hindi", "720p"), mbSource("u1", "Hindi", "720p"), mbSource("u3", "Hindi", "")};
    in.qualityOptions = {0, 1, 2};
    in.currentSource = 1;
    const DrawerPage page = buildMovieBoxGlassSettingsDrawer(in);
    EXPECT_EQ(titles(page.rows), (QStringList{"720p", "720p", "Auto"}));
    EXPECT_FALSE(page.rows[0].selected);
    EXPECT_TRUE(page.rows[1].selected);
}

TEST(DrawerSourcePage, LabelsAndMarksByPlayer) {
    ServerDrawerInputs server;
    server.page = QStringLiteral("source");
    server.sources = {source("a", "English", "1080p"), source("b", "Hindi", "")};
    server.currentSource = 1;
    DrawerPage s = buildGlassSettingsDrawer(server);
    EXPECT_EQ(titles(s.rows), (QStringList{"1080p", "Hindi"}));
    EXPECT_EQ(marked(s.rows), QStringList{"Hindi"});

    MovieBoxDrawerInputs movieBox;
    movieBox.page = QStringLiteral("source");
    movieBox.sources = {mbSource("u1", "Hindi Dub", "1080p"), mbSource("u2", "Original", "720p")};
    movieBox.sourceOptions = {0, 1};
    movieBox.currentSource = 0;
    const DrawerPage m = buildMovieBoxGlassSettingsDrawer(movieBox);
    EXPECT_EQ(titles(m.rows), (QStringList{"Hindi Dub • 1080p", "Original • 720p"}));
    EXPECT_EQ(marked(m.rows), QStringList{"Hindi Dub • 1080p"});
}

TEST(DrawerPages, EveryOpeningOfTheSettingsStartsOnMain) {
    AppClock::useManualClock(0);
    PlayerScreenCore core(PlayerScreenPolicy::server(), 1, QStringLiteral("movie"));
    core.openSettings();
    core.setDrawerPage(QStringLiteral("quality"));
    core.drawerClosed();
    core.setDrawerPage(QStringLiteral("speed"));
    core.openSettings();
    EXPECT_EQ(core.drawerPage(), QStringLiteral("main"));
    EXPECT_TRUE(core.drawerOpen());
    AppClock::useSystemClock();
}

TEST(TvSettingsDialogMark, KeepsTheControlsShownUntilItClosesThenRestartsTheHideTimer) {
    AppClock::useManualClock(0);
    {
        PlayerScreenCore core(PlayerScreenPolicy::server(), 1, QStringLiteral("movie"));
        core.setPlaying(true);
        core._startControlsTimer();
        core.setTvDialogOpen(true);
        AppClock::advance(10000);
        EXPECT_TRUE(core.controlsVisible());
        core._startControlsTimer();  // a play/pause while the dialog is open
        AppClock::advance(10000);
        EXPECT_TRUE(core.controlsVisible());
        core.setTvDialogOpen(false);
        AppClock::advance(PlayerScreenCore::kControlsHideMs - 1);
        EXPECT_TRUE(core.controlsVisible());
        AppClock::advance(1);
        EXPECT_FALSE(core.controlsVisible());
    }
    AppClock::useSystemClock();
}

// --- Labels -------------------------------------------------------------------------------------------------------

TEST(SettingsLabels, ScreenValuesOfTheMainRows) {
    EXPECT_EQ(serverAudioLabel(track("1", "Main"), true), QStringLiteral("Main"));
    EXPECT_EQ(serverAudioLabel(track("1"), true), QStringLiteral("Default"));
    EXPECT_EQ(serverAudioLabel(std::nullopt, false), QStringLiteral("None"));
    EXPECT_EQ(serverSubtitleLabel(track("1", "English")), QStringLiteral("English"));
    EXPECT_EQ(serverSubtitleLabel(track("1")), QStringLiteral("Off"));
    EXPECT_EQ(movieBoxAudioLabel(std::nullopt), QStringLiteral("Auto"));
    EXPECT_EQ(movieBoxAudioLabel(track("5")), QStringLiteral("5"));
    EXPECT_EQ(movieBoxSubtitleLabel(QStringLiteral(" Français "), track("no")), QStringLiteral(" Français "));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, track("no", "x")), QStringLiteral("Off"));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, track("auto")), QStringLiteral("Auto"));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, track("3", "", "de")), QStringLiteral("de"));
    EXPECT_EQ(movieBoxSubtitleLabel(std::nullopt, std::nullopt), QStringLiteral("Off"));
}

TEST(SettingsLabels, ServerQualityOptionsFromVideoTracksElseSources) {
    EXPECT_EQ(serverQualityOptions({track("1", "HD"), track("2", "", "", 480), track("3"), track("4", "HD")},
                                   {source("a", "x", "1080p")}),
              (QStringList{"HD", "480p", "Auto"}));
    EXPECT_EQ(serverQualityOptions({}, {source("a", "English", "1080p"), source("b", "Hindi", ""),
                                        source("c", "", ""), source("d", "Other", "1080p")}),
              (QStringList{"1080p", "Hindi"}));
}

// --- Server quality choice ----------------------------------------------------------------------------------------

struct QualityChoiceCase {
    const char *name;
    QString option;
    QList<EngineTrack> videoTracks;
    QList<ServerSourceItem> sources;
    int currentSource;
    QualityChoice expected;
};

class ServerQualityChoice : public testing::TestWithParam<QualityChoiceCase> {};

TEST_P(ServerQualityChoice, PicksTheTrackOrTheSource) {
    const QualityChoiceCase &c = GetParam();
    EXPECT_EQ(chooseServerQuality(c.option, c.videoTracks, c.sources, c.currentSource), c.expected);
}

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
    const QList<MovieBoxSourceItem> sources{mbSource("1", "Hindi Dub", "720p"), mbSource("2", "", "1080p"),
                                            mbSource("3", "hindi", "1080p"), mbSource("4", "Original", "480p")};
    EXPECT_EQ(movieBoxSourceOptions(sources), (QList<int>{0, 1, 3}));
    EXPECT_EQ(movieBoxSourceName(sources[0]), QStringLiteral("Zentaphor (Hindi)"));
    EXPECT_EQ(movieBoxSourceName(sources[1]), QStringLiteral("Zentaphor"));
    EXPECT_EQ(movieBoxSourceName(sources[3]), QStringLiteral("Zentaphor (Original Language)"));
}

TEST(MovieBoxLists, QualityOptionsOfTheCurrentNameHighestFirst) {
    const QList<MovieBoxSourceItem> sources{mbSource("1", "Hindi", "720p"), mbSource("2", "Hindi", "1080p"),
                                            mbSource("3", "Hindi", "auto"), mbSource("4", "Original", "2160p"),
                                            mbSource("5", "Hindi", "720")};
    EXPECT_EQ(movieBoxQualityOptions(sources, 0), (QList<int>{1, 0, 4, 2}));
    EXPECT_EQ(movieBoxQualityOptions(sources, -1), (QList<int>{3, 1, 0, 4, 2}));
}

// --- Television dialog --------------------------------------------------------------------------------------------

QStringList categoryKeys(const DialogContent &c) {
    QStringList out;
    for (const SettingsRow &r : c.categories) out.append(r.key);
    return out;
}

QStringList autoFocused(const DialogContent &c) {
    QStringList out;
    for (const SettingsRow &r : c.categories)
        if (r.autoFocus) out.append(r.key);
    return out;
}

TEST(TvSettingsDialog, OneServerWithoutQualitiesStaysOnServerUnlistedAndUnfocused) {
    ServerDialogInputs in;
    in.servers = {server("7", "nitro-raw", "Nitro")};
    in.currentServer = 0;
    const DialogContent c = buildServerTvSettingsDialog(in);
    EXPECT_EQ(c.initialCategory, QStringLiteral("server"));
    EXPECT_EQ(categoryKeys(c), (QStringList{"quality", "audio", "subtitles", "speed"}));
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("server"))), QStringList{"nitro-raw"});
    EXPECT_EQ(marked(c.rowsOf(QStringLiteral("server"))), QStringList{"nitro-raw"});
    EXPECT_TRUE(autoFocused(c).isEmpty());
}

TEST(TvSettingsDialog, InitialCategoryTable) {
    ServerDialogInputs oneServerSources;
    oneServerSources.servers = {server("7", "nitro", "Nitro")};
    oneServerSources.sources = {source("a", "English", "1080p"), source("b", "Hindi", "")};
    oneServerSources.qualityOptions = serverQualityOptions({}, oneServerSources.sources);
    DialogContent c = buildServerTvSettingsDialog(oneServerSources);
    EXPECT_EQ(c.initialCategory, QStringLiteral("quality"));
    EXPECT_EQ(autoFocused(c), QStringList{"quality"});
    EXPECT_EQ(categoryKeys(c), (QStringList{"source", "quality", "audio", "subtitles", "speed"}));
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("source"))), (QStringList{"1080p", "Hindi"}));

    ServerDialogInputs twoServers = oneServerSources;
    twoServers.servers.append(server("8", "vega raw", "Vega"));
    c = buildServerTvSettingsDialog(twoServers);
    EXPECT_EQ(c.initialCategory, QStringLiteral("server"));
    EXPECT_EQ(autoFocused(c), QStringList{"server"});
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("server"))), (QStringList{"nitro", "vega raw"}));

    MovieBoxDialogInputs movieBox;
    movieBox.sources = {mbSource("u1", "Hindi", "720p")};
    movieBox.sourceOptions = {0};
    movieBox.qualityOptions = {0};
    movieBox.currentSource = 0;
    c = buildMovieBoxTvSettingsDialog(movieBox);
    EXPECT_EQ(c.initialCategory, QStringLiteral("source"));
    EXPECT_EQ(categoryKeys(c), (QStringList{"quality", "audio", "subtitles", "speed"}));
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("source"))), QStringList{"Zentaphor (Hindi)"});
    EXPECT_TRUE(autoFocused(c).isEmpty());

    movieBox.sourceOptions = {};
    EXPECT_EQ(buildMovieBoxTvSettingsDialog(movieBox).initialCategory, QStringLiteral("quality"));
    movieBox.qualityOptions = {};
    EXPECT_EQ(buildMovieBoxTvSettingsDialog(movieBox).initialCategory, QStringLiteral("source"));
}

TEST(TvSettingsDialog, RowLabelsAndMarks) {
    ServerDialogInputs in;
    in.qualityOptions = {QStringLiteral("1080p"), QString()};
    in.currentQuality = QString();
    in.audioTracks = {track("1"), track("2", "Commentary")};
    in.currentAudio = track("2");
    in.speed = 1.0;
    const DialogContent c = buildServerTvSettingsDialog(in);
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("quality"))), (QStringList{"1080p", "Standard"}));
    EXPECT_EQ(marked(c.rowsOf(QStringLiteral("quality"))), QStringList{"Standard"});
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("audio"))), (QStringList{"Audio Track", "Commentary"}));
    EXPECT_EQ(marked(c.rowsOf(QStringLiteral("audio"))), QStringList{"Commentary"});
    EXPECT_EQ(titles(c.rowsOf(QStringLiteral("subtitles"))), QStringList{"Off"});
    EXPECT_EQ(marked(c.rowsOf(QStringLiteral("subtitles"))), QStringList{"Off"});
    EXPECT_EQ(c.rowsOf(QStringLiteral("speed")).size(), 6);
    EXPECT_EQ(marked(c.rowsOf(QStringLiteral("speed"))), QStringList{"1.0x (Normal)"});

    ServerDialogInputs withSubtitles;
    withSubtitles.subtitleTracks = {track("3"), track("4", "German")};
    withSubtitles.currentSubtitle = track("3");
    const QList<SettingsRow> subs = buildServerTvSettingsDialog(withSubtitles).rowsOf(QStringLiteral("subtitles"));
    EXPECT_EQ(titles(subs), (QStringList{"Off", "Subtitle", "German"}));
    EXPECT_EQ(marked(subs), QStringList{"Subtitle"});
}

// --- Key tables and steps -----------------------------------------------------------------------------------------

TEST(ControlRules, DesktopKeyTable) {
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
    for (const auto &row : table)
        EXPECT_EQ(PlayerControlRules::desktopKeyAction(row.key, row.modifiers), row.action) << row.key;
}

TEST(ControlRules, TelevisionKeyCatcherTable) {
    for (int key : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space),
                    int(Qt::Key_MediaPlay), int(Qt::Key_MediaPause), int(Qt::Key_Up), int(Qt::Key_Down)})
        EXPECT_EQ(PlayerControlRules::tvKeyAction(key), PlayerControlRules::TvShowControls) << key;
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_Left), PlayerControlRules::TvSeekBack);
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_Right), PlayerControlRules::TvSeekForward);
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_MediaTogglePlayPause), PlayerControlRules::TvNone);
    EXPECT_EQ(PlayerControlRules::tvKeyAction(Qt::Key_Escape), PlayerControlRules::TvNone);
}

TEST(ControlRules, MovieBoxTelevisionStepFollowsTheWholeSecondsOfTheDuration) {
    const struct {
        double ms;
        int step;
    } table[] = {{0, 15}, {3600000, 15}, {3600999, 15}, {3601000, 30}, {7200000, 30}, {7201000, 60}, {-5, 15}};
    for (const auto &row : table) EXPECT_EQ(PlayerControlRules::dynamicSeekSeconds(row.ms), row.step) << row.ms;
}

TEST(ControlRules, VolumeIconAndSeekFractions) {
    EXPECT_EQ(PlayerControlRules::volumeIcon(0), QStringLiteral("muted"));
    EXPECT_EQ(PlayerControlRules::volumeIcon(0.49), QStringLiteral("low"));
    EXPECT_EQ(PlayerControlRules::volumeIcon(0.5), QStringLiteral("high"));
    EXPECT_EQ(PlayerControlRules::fraction(5000, 0), 0);
    EXPECT_EQ(PlayerControlRules::fraction(5000, 0.5), 0);
    EXPECT_EQ(PlayerControlRules::fraction(15000, 10000), 1);
    EXPECT_EQ(PlayerControlRules::fraction(-1, 10000), 0);
    EXPECT_DOUBLE_EQ(PlayerControlRules::fraction(2500, 10000), 0.25);
}

// The QML entry points read the screens' maps (libmpv track maps with integer ids).
TEST(ControlRules, QmlInputsFromEngineTrackMaps) {
    const QVariantList audio{QVariantMap{{"id", 1}, {"lang", "eng"}}, QVariantMap{{"id", 2}, {"title", "Commentary"}}};
    const QVariantMap page = PlayerControlRules::movieBoxDrawer(
        {{"page", "audio"}, {"audioTracks", audio}, {"currentAudioTrack", PlayerControlRules::trackWithId(audio, 2)}});
    const QVariantList rows = page.value("rows").toList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("title").toString(), QStringLiteral("eng"));
    EXPECT_TRUE(rows[1].toMap().value("selected").toBool());
    EXPECT_FALSE(PlayerControlRules::trackWithId(audio, 0).isValid());
}
