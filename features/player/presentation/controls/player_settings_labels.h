#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// What the player settings list (the engine's tracks, the servers, sources and subtitles of a face) and the labels
// and lists their rows are made of: the speeds, the main rows' values, the server player's quality options and
// choice, the MovieBox source and quality lists.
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

// A source: the server player's (its id, label and quality) or the MovieBox player's (its stream's url, its
// provider and quality).
struct SourceItem {
    QString id;
    QString label;
    QString quality;
};

struct SubtitleItem {
    QString id;
    QString language;
    QString languageName;
};

template <typename T>
bool validIndex(const QList<T> &list, int index) {
    return index >= 0 && index < list.size();
}

QString speedValue(double rate);    // "1.0x", "1.25x"
const QList<double> &speedRates();  // 0.5, 0.75, 1.0, 1.25, 1.5, 2.0
// MovieBox's label of a track or subtitle: the name, else the language (trimmed), else "Auto" for the ids "auto"
// and "no" (or none), else the trimmed id.
QString movieBoxTrackLabel(const QString &name, const QString &language, const QString &id);
QString serverAudioLabel(const std::optional<EngineTrack> &current, bool hasAudioTracks);
QString serverSubtitleLabel(const std::optional<EngineTrack> &current);
QString movieBoxAudioLabel(const std::optional<EngineTrack> &current);
// `external`: the chosen SubtitleItem's language name, when one is chosen.
QString movieBoxSubtitleLabel(const std::optional<QString> &external, const std::optional<EngineTrack> &current);
QString serverSourceLabel(const SourceItem &source);                           // the quality, else the label
QString movieBoxCurrentQualityText(const std::optional<SourceItem> &current);  // the quality, else "Auto"
// "Zentaphor (Hindi)", "Zentaphor (Original Language)", the trimmed provider, or "Zentaphor".
QString movieBoxSourceName(const SourceItem &source);

// Server quality options: the video tracks' labels (title, else height + "p", else "Auto"), else the sources'
// labels; blanks dropped, repeats kept once.
QStringList serverQualityOptions(const QList<EngineTrack> &videoTracks, const QList<SourceItem> &sources);

// What a server quality choice sets: a video track (its position), or a source to request (its position).
struct QualityChoice {
    int videoTrack = -1;
    int source = -1;
    bool operator==(const QualityChoice &) const = default;
};
QualityChoice chooseServerQuality(const QString &option, const QList<EngineTrack> &videoTracks,
                                  const QList<SourceItem> &sources, int currentSource);

// MovieBox source options (first source of each source name, in order) and quality options (the sources of the
// current source's name, or all, by quality number highest first), as positions in `sources`.
QList<int> movieBoxSourceOptions(const QList<SourceItem> &sources);
QList<int> movieBoxQualityOptions(const QList<SourceItem> &sources, int currentSource);

}  // namespace player_settings
