#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Pure rules of the player settings: the drawer's pages and the television dialog's categories and rows for
// both players, what a chosen row does, the track and speed labels, the quality choice of the server player and
// the MovieBox source and quality lists. The player faces hand them their own typed values.
namespace player_settings {

// One engine track as libmpv lists it; the ids "auto" and "no" stand for automatic choice and none.
struct EngineTrack {
    QString id;
    QString title;
    QString language;
    int height = 0;  // video tracks
};

// The engine's tracks as a player face holds them; the current ones are copies of listed tracks.
struct PlayerTracks {
    QList<EngineTrack> audio;
    QList<EngineTrack> subtitles;
    QList<EngineTrack> video;
    std::optional<EngineTrack> currentAudio;
    std::optional<EngineTrack> currentSubtitle;
    std::optional<EngineTrack> currentVideo;  // the video track libmpv marks selected
};

// From libmpv's track maps ("id", "title", "lang", "demux-h", "selected") and the current audio and subtitle ids.
PlayerTracks tracksOf(const QVariantList &audio, const QVariantList &subtitles, const QVariantList &video,
                      int audioId, int subtitleId);

struct ServerItem {
    QString id;
    QString name;         // as the stream backend gave it
    QString displayName;  // the display name of the server
};

struct ServerSourceItem {
    QString id;
    QString label;
    QString quality;
};

struct MovieBoxSourceItem {
    QString url;
    QString provider;
    QString quality;
};

struct SubtitleItem {
    QString id;
    QString language;
    QString languageName;
};

// A row of a drawer page or of the dialog. Main-page rows and dialog categories carry the page (category)
// they open in `key`; option rows carry the position of their item in `index` (-1 for "Off"), speed rows the
// position of their rate in speedRates() and the rate.
struct SettingsRow {
    QString key;
    QString icon;
    QString title;
    QString value;
    bool selected = false;
    bool autoFocus = false;
    int index = -1;
    double rate = 0;

    bool operator==(const SettingsRow &) const = default;
};

struct DrawerPage {
    QString page;   // "main", "server", "source", "quality", "audio", "subtitles" or "speed"
    QString title;  // "Settings" on the main page
    QList<SettingsRow> rows;
};

// Inputs of the server player's drawer; indices point into the lists, -1 for none.
struct ServerDrawerInputs {
    QString page = QStringLiteral("main");
    QString audioLabel;
    QList<EngineTrack> audioTracks;
    int currentServer = -1;
    int currentSource = -1;
    double speed = 1.0;
    QList<EngineTrack> subtitleTracks;
    QString subtitleLabel;
    QList<ServerSourceItem> sources;
    QList<ServerItem> servers;
    std::optional<EngineTrack> currentSubtitle;
    std::optional<QString> currentQuality;  // the title of the engine's current video track
    std::optional<EngineTrack> currentAudio;
    QStringList qualityOptions;
};

// Inputs of the MovieBox player's drawer. `sources` is every source of the holder; the source and quality
// options are positions in it.
struct MovieBoxDrawerInputs {
    QString page = QStringLiteral("main");
    QString audioLabel;
    QList<EngineTrack> audioTracks;
    QList<MovieBoxSourceItem> sources;
    int currentSource = -1;
    double speed = 1.0;
    QList<int> qualityOptions;
    QString currentQualityText;
    std::optional<EngineTrack> currentAudio;
    int currentSubtitle = -1;
    QList<int> sourceOptions;
    QString subtitleLabel;
    QList<SubtitleItem> subtitles;
};

DrawerPage buildGlassSettingsDrawer(const ServerDrawerInputs &in);
DrawerPage buildMovieBoxGlassSettingsDrawer(const MovieBoxDrawerInputs &in);

// The television settings dialog: the categories shown, the first category and each category's rows.
struct DialogContent {
    QString initialCategory;
    QList<SettingsRow> categories;
    QList<SettingsRow> rowsOf(const QString &category) const;

    QList<SettingsRow> server, source, quality, audio, subtitles, speed;
};

struct ServerDialogInputs {
    QStringList qualityOptions;
    QList<EngineTrack> audioTracks;
    QList<EngineTrack> subtitleTracks;
    std::optional<QString> currentQuality;
    std::optional<EngineTrack> currentAudio;
    std::optional<EngineTrack> currentSubtitle;
    double speed = 1.0;
    QList<ServerItem> servers;
    int currentServer = -1;
    QList<ServerSourceItem> sources;
    int currentSource = -1;
};

struct MovieBoxDialogInputs {
    QList<MovieBoxSourceItem> sources;
    QList<int> qualityOptions;
    QList<int> sourceOptions;
    QList<EngineTrack> audioTracks;
    QList<SubtitleItem> subtitles;
    int currentSource = -1;
    std::optional<EngineTrack> currentAudio;
    int currentSubtitle = -1;
    double speed = 1.0;
};

DialogContent buildServerTvSettingsDialog(const ServerDialogInputs &in);
DialogContent buildMovieBoxTvSettingsDialog(const MovieBoxDialogInputs &in);

// Labels.
QString speedValue(double rate);  // "1.0x", "1.25x"
QString speedOptionLabel(double rate);  // "1.0x (Normal)" for 1.0, else speedValue
const QList<double> &speedRates();  // 0.5, 0.75, 1.0, 1.25, 1.5, 2.0
QString _movieBoxAudioTrackLabel(const EngineTrack &track);
QString _movieBoxSubtitleTrackLabel(const SubtitleItem &subtitle);
QString serverAudioLabel(const std::optional<EngineTrack> &current, bool hasAudioTracks);
QString serverSubtitleLabel(const std::optional<EngineTrack> &current);
QString movieBoxAudioLabel(const std::optional<EngineTrack> &current);
// `external`: the chosen SubtitleSource's language name, when one is chosen.
QString movieBoxSubtitleLabel(const std::optional<QString> &external, const std::optional<EngineTrack> &current);
QString serverSourceLabel(const ServerSourceItem &source);  // the quality, else the label
QString videoTrackLabel(const EngineTrack &track);          // title, else height + "p", else "Auto"
QString movieBoxQualityLabel(const MovieBoxSourceItem &source);  // trimmed quality, else "Auto"
QString movieBoxCurrentQualityText(const std::optional<MovieBoxSourceItem> &current);
QString movieBoxSourceName(const MovieBoxSourceItem &source);

// Server quality options: the video tracks' labels, else the current server's sources' labels; blanks dropped,
// repeats kept once.
QStringList serverQualityOptions(const QList<EngineTrack> &videoTracks, const QList<ServerSourceItem> &sources);

// What a server quality choice sets: a video track (its position), or a source to request (its position).
struct QualityChoice {
    int videoTrack = -1;
    int source = -1;
    bool operator==(const QualityChoice &) const = default;
};
QualityChoice chooseServerQuality(const QString &option, const QList<EngineTrack> &videoTracks,
                                  const QList<ServerSourceItem> &sources, int currentSource);

// MovieBox source options (first source of each source name, in order) and quality options (the sources of the
// current source's name, or all, by quality number highest first), as positions in `sources`.
QList<int> movieBoxSourceOptions(const QList<MovieBoxSourceItem> &sources);
QList<int> movieBoxQualityOptions(const QList<MovieBoxSourceItem> &sources, int currentSource);
int qualityNumber(const QString &quality);

// Everything the server player's settings show, as its face holds it; positions point into the lists, -1 for
// none.
struct ServerSettingsValues {
    PlayerTracks tracks;
    QList<ServerItem> servers;
    int currentServer = -1;
    QList<ServerSourceItem> sources;
    int currentSource = -1;
    double speed = 1.0;
};

// Everything the MovieBox player's settings show; `currentSubtitle` is the chosen external subtitle.
struct MovieBoxSettingsValues {
    PlayerTracks tracks;
    QList<MovieBoxSourceItem> sources;
    int currentSource = -1;
    QList<SubtitleItem> subtitles;
    int currentSubtitle = -1;
    double speed = 1.0;
};

// The drawer's `page` and the television dialog of each player.
DrawerPage serverDrawer(const ServerSettingsValues &values, const QString &page);
DialogContent serverDialog(const ServerSettingsValues &values);
DrawerPage movieBoxDrawer(const MovieBoxSettingsValues &values, const QString &page);
DialogContent movieBoxDialog(const MovieBoxSettingsValues &values);

// What choosing the row at `index` of a category ("server", "source", "quality", "audio", "subtitles",
// "speed") does.
struct PlayerChoice {
    enum Kind { None, Server, Source, VideoTrack, AudioTrack, SubtitleTrack, ExternalSubtitle, Speed };
    Kind kind = None;
    int index = -1;    // Server, Source, ExternalSubtitle: the position in the face's list; -1 for "Off"
    int trackId = 0;   // the tracks: the engine's track id, 0 for "Off"
    double rate = 0;   // Speed
    bool operator==(const PlayerChoice &) const = default;
};
PlayerChoice serverChoice(const ServerSettingsValues &values, const QString &category, int index);
PlayerChoice movieBoxChoice(const MovieBoxSettingsValues &values, const QString &category, int index);

}  // namespace player_settings
