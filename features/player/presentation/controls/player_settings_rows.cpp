#include "player_settings_rows.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace player_settings {

namespace {

const QString kMain = QStringLiteral("main");

bool isAutoOrNo(const QString &id) {
    const QString trimmed = id.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("auto") || trimmed == QLatin1String("no");
}

SettingsRow mainRow(const QString &key, const QString &icon, const QString &title, const QString &value) {
    SettingsRow row;
    row.key = key;
    row.icon = icon;
    row.title = title;
    row.value = value;
    return row;
}

SettingsRow option(const QString &label, bool selected, int index) {
    SettingsRow row;
    row.title = label;
    row.selected = selected;
    row.index = index;
    return row;
}

QList<SettingsRow> speedRows(double current) {
    QList<SettingsRow> rows;
    const QList<double> &rates = speedRates();
    for (int i = 0; i < rates.size(); ++i) {
        SettingsRow row = option(speedOptionLabel(rates[i]), rates[i] == current, i);
        row.rate = rates[i];
        rows.append(row);
    }
    return rows;
}

bool sameTrack(const std::optional<EngineTrack> &current, const EngineTrack &track) {
    return current && current->id == track.id;
}

QString serverTrackTitle(const EngineTrack &track, const QString &fallback) {
    return track.title.isEmpty() ? fallback : track.title;
}

QList<SettingsRow> serverAudioRows(const QList<EngineTrack> &tracks, const std::optional<EngineTrack> &current) {
    QList<SettingsRow> rows;
    for (int i = 0; i < tracks.size(); ++i)
        rows.append(option(serverTrackTitle(tracks[i], QStringLiteral("Audio Track")), sameTrack(current, tracks[i]), i));
    return rows;
}

QList<SettingsRow> serverSubtitleRows(const QList<EngineTrack> &tracks, const std::optional<EngineTrack> &current) {
    QList<SettingsRow> rows{option(QStringLiteral("Off"), !current.has_value(), -1)};
    for (int i = 0; i < tracks.size(); ++i)
        rows.append(option(serverTrackTitle(tracks[i], QStringLiteral("Subtitle")), sameTrack(current, tracks[i]), i));
    return rows;
}

QList<SettingsRow> movieBoxAudioRows(const QList<EngineTrack> &tracks, const std::optional<EngineTrack> &current) {
    QList<SettingsRow> rows;
    for (int i = 0; i < tracks.size(); ++i)
        rows.append(option(_movieBoxAudioTrackLabel(tracks[i]), sameTrack(current, tracks[i]), i));
    return rows;
}

QList<SettingsRow> movieBoxSubtitleRows(const QList<SubtitleItem> &subtitles, int current) {
    QList<SettingsRow> rows{option(QStringLiteral("Off"), current < 0 || current >= subtitles.size(), -1)};
    const QString currentId = current >= 0 && current < subtitles.size() ? subtitles[current].id : QString();
    for (int i = 0; i < subtitles.size(); ++i)
        rows.append(option(_movieBoxSubtitleTrackLabel(subtitles[i]),
                           current >= 0 && current < subtitles.size() && subtitles[i].id == currentId, i));
    return rows;
}

template <typename T>
bool validIndex(const QList<T> &list, int index) {
    return index >= 0 && index < list.size();
}

QString idText(const QVariant &id) {
    if (id.typeId() == QMetaType::Double) return QString::number(qint64(id.toDouble()));
    return id.toString();
}

EngineTrack trackOf(const QVariantMap &m) {
    EngineTrack t;
    t.id = idText(m.value(QStringLiteral("id")));
    t.title = m.value(QStringLiteral("title")).toString();
    t.language = m.value(QStringLiteral("lang")).toString();
    t.height = m.value(QStringLiteral("demux-h")).toInt();
    return t;
}

// The listed track whose id is `id` (libmpv's ids start at 1, so 0 finds none).
std::optional<EngineTrack> trackWithId(const QVariantList &tracks, int id) {
    for (const QVariant &v : tracks) {
        const QVariantMap m = v.toMap();
        if (m.value(QStringLiteral("id")).toInt() == id) return trackOf(m);
    }
    return std::nullopt;
}

// The title of the current video track, if it has one.
std::optional<QString> currentVideoTitle(const PlayerTracks &tracks) {
    if (!tracks.currentVideo || tracks.currentVideo->title.isEmpty()) return std::nullopt;
    return tracks.currentVideo->title;
}

int trackIdAt(const QList<EngineTrack> &tracks, int index) {
    return index >= 0 && index < tracks.size() ? tracks[index].id.toInt() : 0;
}

}  // namespace

PlayerTracks tracksOf(const QVariantList &audio, const QVariantList &subtitles, const QVariantList &video,
                      int audioId, int subtitleId) {
    PlayerTracks out;
    for (const QVariant &v : audio) out.audio.append(trackOf(v.toMap()));
    for (const QVariant &v : subtitles) out.subtitles.append(trackOf(v.toMap()));
    for (const QVariant &v : video) {
        const QVariantMap m = v.toMap();
        out.video.append(trackOf(m));
        if (!out.currentVideo && m.value(QStringLiteral("selected")).toBool()) out.currentVideo = out.video.last();
    }
    out.currentAudio = trackWithId(audio, audioId);
    out.currentSubtitle = trackWithId(subtitles, subtitleId);
    return out;
}

const QList<double> &speedRates() {
    static const QList<double> rates{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return rates;
}

QString speedValue(double rate) {
    QString text = QString::number(rate, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}

QString speedOptionLabel(double rate) {
    return rate == 1.0 ? QStringLiteral("1.0x (Normal)") : speedValue(rate);
}

QString _movieBoxAudioTrackLabel(const EngineTrack &track) {
    if (!track.title.trimmed().isEmpty()) return track.title.trimmed();
    if (!track.language.trimmed().isEmpty()) return track.language.trimmed();
    if (isAutoOrNo(track.id)) return QStringLiteral("Auto");
    return track.id.trimmed();
}

QString _movieBoxSubtitleTrackLabel(const SubtitleItem &subtitle) {
    if (!subtitle.languageName.trimmed().isEmpty()) return subtitle.languageName.trimmed();
    if (!subtitle.language.trimmed().isEmpty()) return subtitle.language.trimmed();
    if (isAutoOrNo(subtitle.id)) return QStringLiteral("Auto");
    return subtitle.id.trimmed();
}

QString serverAudioLabel(const std::optional<EngineTrack> &current, bool hasAudioTracks) {
    if (current && !current->title.isEmpty()) return current->title;
    return hasAudioTracks ? QStringLiteral("Default") : QStringLiteral("None");
}

QString serverSubtitleLabel(const std::optional<EngineTrack> &current) {
    return current && !current->title.isEmpty() ? current->title : QStringLiteral("Off");
}

QString movieBoxAudioLabel(const std::optional<EngineTrack> &current) {
    return current ? _movieBoxAudioTrackLabel(*current) : QStringLiteral("Auto");
}

QString movieBoxSubtitleLabel(const std::optional<QString> &external, const std::optional<EngineTrack> &current) {
    if (external) return *external;
    if (!current) return QStringLiteral("Off");
    const QString id = current->id.trimmed();
    if (id == QLatin1String("no")) return QStringLiteral("Off");
    if (id == QLatin1String("auto")) return QStringLiteral("Auto");
    if (!current->title.trimmed().isEmpty()) return current->title.trimmed();
    if (!current->language.trimmed().isEmpty()) return current->language.trimmed();
    if (id.isEmpty()) return QStringLiteral("Off");
    return id;
}

QString serverSourceLabel(const ServerSourceItem &source) {
    return source.quality.isEmpty() ? source.label : source.quality;
}

QString videoTrackLabel(const EngineTrack &track) {
    if (!track.title.isEmpty()) return track.title;
    if (track.height > 0) return QString::number(track.height) + QLatin1Char('p');
    return QStringLiteral("Auto");
}

QString movieBoxQualityLabel(const MovieBoxSourceItem &source) {
    const QString trimmed = source.quality.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Auto") : trimmed;
}

QString movieBoxCurrentQualityText(const std::optional<MovieBoxSourceItem> &current) {
    if (!current || current->quality.trimmed().isEmpty()) return QStringLiteral("Auto");
    return current->quality;
}

QString movieBoxSourceName(const MovieBoxSourceItem &source) {
    const QString provider = source.provider.trimmed();
    const QString lower = provider.toLower();
    if (lower.contains(QLatin1String("hindi"))) return QStringLiteral("Zentaphor (Hindi)");
    if (lower.contains(QLatin1String("original"))) return QStringLiteral("Zentaphor (Original Language)");
    return provider.isEmpty() ? QStringLiteral("Zentaphor") : provider;
}

QStringList serverQualityOptions(const QList<EngineTrack> &videoTracks, const QList<ServerSourceItem> &sources) {
    QStringList labels;
    if (!videoTracks.isEmpty()) {
        for (const EngineTrack &t : videoTracks) labels.append(videoTrackLabel(t));
    } else {
        for (const ServerSourceItem &s : sources) labels.append(serverSourceLabel(s));
    }
    QStringList out;
    for (const QString &label : labels)
        if (!label.trimmed().isEmpty() && !out.contains(label)) out.append(label);
    return out;
}

QualityChoice chooseServerQuality(const QString &option, const QList<EngineTrack> &videoTracks,
                                  const QList<ServerSourceItem> &sources, int currentSource) {
    QualityChoice choice;
    if (!videoTracks.isEmpty()) {
        choice.videoTrack = 0;
        for (int i = 0; i < videoTracks.size(); ++i)
            if (videoTrackLabel(videoTracks[i]) == option) {
                choice.videoTrack = i;
                break;
            }
        return choice;
    }
    for (int i = 0; i < sources.size(); ++i)
        if (serverSourceLabel(sources[i]) == option) {
            choice.source = i;
            return choice;
        }
    if (validIndex(sources, currentSource))
        choice.source = currentSource;
    else if (!sources.isEmpty())
        choice.source = 0;
    return choice;
}

int qualityNumber(const QString &quality) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = digits.match(quality);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QList<int> movieBoxSourceOptions(const QList<MovieBoxSourceItem> &sources) {
    QList<int> out;
    QStringList names;
    for (int i = 0; i < sources.size(); ++i) {
        const QString name = movieBoxSourceName(sources[i]);
        if (names.contains(name)) continue;
        names.append(name);
        out.append(i);
    }
    return out;
}

QList<int> movieBoxQualityOptions(const QList<MovieBoxSourceItem> &sources, int currentSource) {
    QList<int> out;
    const bool filter = validIndex(sources, currentSource);
    const QString name = filter ? movieBoxSourceName(sources[currentSource]) : QString();
    for (int i = 0; i < sources.size(); ++i)
        if (!filter || movieBoxSourceName(sources[i]) == name) out.append(i);
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        return qualityNumber(sources[a].quality) > qualityNumber(sources[b].quality);
    });
    return out;
}

DrawerPage buildGlassSettingsDrawer(const ServerDrawerInputs &in) {
    DrawerPage page;
    page.page = in.page;
    if (in.page == QLatin1String("server")) {
        page.title = QStringLiteral("Server");
        for (int i = 0; i < in.servers.size(); ++i)
            page.rows.append(option(in.servers[i].displayName,
                                    validIndex(in.servers, in.currentServer) &&
                                        in.servers[i].id == in.servers[in.currentServer].id,
                                    i));
    } else if (in.page == QLatin1String("source")) {
        page.title = QStringLiteral("Source");
        for (int i = 0; i < in.sources.size(); ++i)
            page.rows.append(option(serverSourceLabel(in.sources[i]),
                                    validIndex(in.sources, in.currentSource) &&
                                        in.sources[i].id == in.sources[in.currentSource].id,
                                    i));
    } else if (in.page == QLatin1String("quality")) {
        page.title = QStringLiteral("Quality");
        for (int i = 0; i < in.qualityOptions.size(); ++i)
            page.rows.append(option(in.qualityOptions[i],
                                    in.currentQuality && in.qualityOptions[i] == *in.currentQuality, i));
    } else if (in.page == QLatin1String("audio")) {
        page.title = QStringLiteral("Audio track");
        page.rows = serverAudioRows(in.audioTracks, in.currentAudio);
    } else if (in.page == QLatin1String("subtitles")) {
        page.title = QStringLiteral("Subtitles");
        page.rows = serverSubtitleRows(in.subtitleTracks, in.currentSubtitle);
    } else if (in.page == QLatin1String("speed")) {
        page.title = QStringLiteral("Playback speed");
        page.rows = speedRows(in.speed);
    } else {
        page.page = kMain;
        page.title = QStringLiteral("Settings");
        if (in.servers.size() >= 2)
            page.rows.append(mainRow(QStringLiteral("server"), QStringLiteral("server"), QStringLiteral("Server"),
                                     validIndex(in.servers, in.currentServer)
                                         ? in.servers[in.currentServer].displayName
                                         : QString()));
        if (in.sources.size() >= 2) {
            QString value = QStringLiteral("Auto");
            if (validIndex(in.sources, in.currentSource)) value = serverSourceLabel(in.sources[in.currentSource]);
            page.rows.append(mainRow(QStringLiteral("source"), QStringLiteral("source"), QStringLiteral("Source"), value));
        }
        page.rows.append(mainRow(QStringLiteral("quality"), QStringLiteral("hd"), QStringLiteral("Quality"),
                                 QStringLiteral("Auto")));
        page.rows.append(mainRow(QStringLiteral("audio"), QStringLiteral("audio"), QStringLiteral("Audio track"),
                                 in.audioLabel));
        page.rows.append(mainRow(QStringLiteral("subtitles"), QStringLiteral("subtitles"), QStringLiteral("Subtitles"),
                                 in.subtitleLabel));
        page.rows.append(mainRow(QStringLiteral("speed"), QStringLiteral("speed"), QStringLiteral("Speed"),
                                 speedValue(in.speed)));
    }
    return page;
}

DrawerPage buildMovieBoxGlassSettingsDrawer(const MovieBoxDrawerInputs &in) {
    DrawerPage page;
    page.page = in.page;
    const bool hasCurrent = validIndex(in.sources, in.currentSource);
    if (in.page == QLatin1String("source")) {
        page.title = QStringLiteral("Source");
        for (int i : in.sourceOptions) {
            if (!validIndex(in.sources, i)) continue;
            const MovieBoxSourceItem &s = in.sources[i];
            page.rows.append(option(s.provider + QStringLiteral(" • ") + s.quality,
                                    hasCurrent && s.url == in.sources[in.currentSource].url, i));
        }
    } else if (in.page == QLatin1String("quality")) {
        page.title = QStringLiteral("Quality");
        for (int i : in.qualityOptions) {
            if (!validIndex(in.sources, i)) continue;
            page.rows.append(option(movieBoxQualityLabel(in.sources[i]), hasCurrent && i == in.currentSource, i));
        }
    } else if (in.page == QLatin1String("audio")) {
        page.title = QStringLiteral("Audio track");
        page.rows = movieBoxAudioRows(in.audioTracks, in.currentAudio);
    } else if (in.page == QLatin1String("subtitles")) {
        page.title = QStringLiteral("Subtitles");
        page.rows = movieBoxSubtitleRows(in.subtitles, in.currentSubtitle);
    } else if (in.page == QLatin1String("speed")) {
        page.title = QStringLiteral("Playback speed");
        page.rows = speedRows(in.speed);
    } else {
        page.page = kMain;
        page.title = QStringLiteral("Settings");
        if (in.sourceOptions.size() >= 2)
            page.rows.append(mainRow(QStringLiteral("source"), QStringLiteral("source"), QStringLiteral("Source"),
                                     hasCurrent ? in.sources[in.currentSource].provider : QStringLiteral("Auto")));
        page.rows.append(mainRow(QStringLiteral("quality"), QStringLiteral("hd"), QStringLiteral("Quality"),
                                 in.currentQualityText));
        page.rows.append(mainRow(QStringLiteral("audio"), QStringLiteral("audio"), QStringLiteral("Audio track"),
                                 in.audioLabel));
        page.rows.append(mainRow(QStringLiteral("subtitles"), QStringLiteral("subtitles"), QStringLiteral("Subtitles"),
                                 in.subtitleLabel));
        page.rows.append(mainRow(QStringLiteral("speed"), QStringLiteral("speed"), QStringLiteral("Speed"),
                                 speedValue(in.speed)));
    }
    return page;
}

QList<SettingsRow> DialogContent::rowsOf(const QString &category) const {
    if (category == QLatin1String("server")) return server;
    if (category == QLatin1String("source")) return source;
    if (category == QLatin1String("quality")) return quality;
    if (category == QLatin1String("audio")) return audio;
    if (category == QLatin1String("subtitles")) return subtitles;
    if (category == QLatin1String("speed")) return speed;
    return {};
}

namespace {

void addCategories(DialogContent &content, bool withServer, bool withSource) {
    const struct {
        const char *key, *title, *icon;
        bool shown;
    } table[] = {
        {"server", "Server", "server", withServer},  {"source", "Source", "source", withSource},
        {"quality", "Quality", "hd", true},          {"audio", "Audio", "audio", true},
        {"subtitles", "Subtitles", "subtitles", true}, {"speed", "Speed", "speed", true},
    };
    for (const auto &c : table) {
        if (!c.shown) continue;
        SettingsRow row = mainRow(QString::fromLatin1(c.key), QString::fromLatin1(c.icon), QString::fromLatin1(c.title), {});
        // Server, Source and Quality take the first focus when they are the starting category.
        const bool mayFocus = row.key == QLatin1String("server") || row.key == QLatin1String("source") ||
                              row.key == QLatin1String("quality");
        row.autoFocus = mayFocus && row.key == content.initialCategory;
        content.categories.append(row);
    }
}

}  // namespace

DialogContent buildServerTvSettingsDialog(const ServerDialogInputs &in) {
    DialogContent content;
    content.initialCategory = QStringLiteral("server");
    if (in.servers.size() <= 1 && !in.qualityOptions.isEmpty()) content.initialCategory = QStringLiteral("quality");
    addCategories(content, in.servers.size() > 1, in.sources.size() > 1);

    for (int i = 0; i < in.servers.size(); ++i)
        content.server.append(option(in.servers[i].name,
                                     validIndex(in.servers, in.currentServer) &&
                                         in.servers[i].id == in.servers[in.currentServer].id,
                                     i));
    for (int i = 0; i < in.sources.size(); ++i)
        content.source.append(option(serverSourceLabel(in.sources[i]),
                                     validIndex(in.sources, in.currentSource) &&
                                         in.sources[i].id == in.sources[in.currentSource].id,
                                     i));
    for (int i = 0; i < in.qualityOptions.size(); ++i) {
        const QString &q = in.qualityOptions[i];
        content.quality.append(option(q.isEmpty() ? QStringLiteral("Standard") : q,
                                      in.currentQuality && q == *in.currentQuality, i));
    }
    content.audio = serverAudioRows(in.audioTracks, in.currentAudio);
    content.subtitles = serverSubtitleRows(in.subtitleTracks, in.currentSubtitle);
    content.speed = speedRows(in.speed);
    return content;
}

DialogContent buildMovieBoxTvSettingsDialog(const MovieBoxDialogInputs &in) {
    DialogContent content;
    content.initialCategory = QStringLiteral("source");
    if (in.sourceOptions.isEmpty() && !in.qualityOptions.isEmpty()) content.initialCategory = QStringLiteral("quality");
    addCategories(content, false, in.sourceOptions.size() > 1);

    const bool hasCurrent = validIndex(in.sources, in.currentSource);
    for (int i : in.sourceOptions)
        if (validIndex(in.sources, i))
            content.source.append(option(movieBoxSourceName(in.sources[i]),
                                         hasCurrent && in.sources[i].url == in.sources[in.currentSource].url, i));
    for (int i : in.qualityOptions)
        if (validIndex(in.sources, i))
            content.quality.append(option(movieBoxQualityLabel(in.sources[i]), hasCurrent && i == in.currentSource, i));
    content.audio = movieBoxAudioRows(in.audioTracks, in.currentAudio);
    content.subtitles = movieBoxSubtitleRows(in.subtitles, in.currentSubtitle);
    content.speed = speedRows(in.speed);
    return content;
}

DrawerPage serverDrawer(const ServerSettingsValues &v, const QString &page) {
    ServerDrawerInputs in;
    in.page = page;
    in.audioTracks = v.tracks.audio;
    in.subtitleTracks = v.tracks.subtitles;
    in.currentAudio = v.tracks.currentAudio;
    in.currentSubtitle = v.tracks.currentSubtitle;
    in.audioLabel = serverAudioLabel(in.currentAudio, !in.audioTracks.isEmpty());
    in.subtitleLabel = serverSubtitleLabel(in.currentSubtitle);
    in.servers = v.servers;
    in.sources = v.sources;
    in.currentServer = v.currentServer;
    in.currentSource = v.currentSource;
    in.speed = v.speed;
    in.currentQuality = currentVideoTitle(v.tracks);
    in.qualityOptions = serverQualityOptions(v.tracks.video, v.sources);
    return buildGlassSettingsDrawer(in);
}

DialogContent serverDialog(const ServerSettingsValues &v) {
    ServerDialogInputs in;
    in.qualityOptions = serverQualityOptions(v.tracks.video, v.sources);
    in.audioTracks = v.tracks.audio;
    in.subtitleTracks = v.tracks.subtitles;
    // The current video track's title, else the current source's quality, else its label.
    in.currentQuality = currentVideoTitle(v.tracks);
    if (!in.currentQuality && validIndex(v.sources, v.currentSource)) {
        const ServerSourceItem &s = v.sources[v.currentSource];
        if (!s.quality.isEmpty())
            in.currentQuality = s.quality;
        else if (!s.label.isEmpty())
            in.currentQuality = s.label;
    }
    in.currentAudio = v.tracks.currentAudio;
    in.currentSubtitle = v.tracks.currentSubtitle;
    in.speed = v.speed;
    in.servers = v.servers;
    in.currentServer = v.currentServer;
    in.sources = v.sources;
    in.currentSource = v.currentSource;
    return buildServerTvSettingsDialog(in);
}

DrawerPage movieBoxDrawer(const MovieBoxSettingsValues &v, const QString &page) {
    MovieBoxDrawerInputs in;
    in.page = page;
    in.audioTracks = v.tracks.audio;
    in.currentAudio = v.tracks.currentAudio;
    in.sources = v.sources;
    in.currentSource = v.currentSource;
    in.speed = v.speed;
    in.sourceOptions = movieBoxSourceOptions(v.sources);
    in.qualityOptions = movieBoxQualityOptions(v.sources, v.currentSource);
    in.currentQualityText = movieBoxCurrentQualityText(
        validIndex(v.sources, v.currentSource) ? std::optional<MovieBoxSourceItem>(v.sources[v.currentSource])
                                               : std::nullopt);
    in.subtitles = v.subtitles;
    in.currentSubtitle = v.currentSubtitle;
    in.audioLabel = movieBoxAudioLabel(in.currentAudio);
    const std::optional<QString> external = validIndex(v.subtitles, v.currentSubtitle)
                                                ? std::optional<QString>(v.subtitles[v.currentSubtitle].languageName)
                                                : std::nullopt;
    in.subtitleLabel = movieBoxSubtitleLabel(external, v.tracks.currentSubtitle);
    return buildMovieBoxGlassSettingsDrawer(in);
}

DialogContent movieBoxDialog(const MovieBoxSettingsValues &v) {
    MovieBoxDialogInputs in;
    in.sources = v.sources;
    in.currentSource = v.currentSource;
    in.sourceOptions = movieBoxSourceOptions(v.sources);
    in.qualityOptions = movieBoxQualityOptions(v.sources, v.currentSource);
    in.audioTracks = v.tracks.audio;
    in.currentAudio = v.tracks.currentAudio;
    in.subtitles = v.subtitles;
    in.currentSubtitle = v.currentSubtitle;
    in.speed = v.speed;
    return buildMovieBoxTvSettingsDialog(in);
}

namespace {

PlayerChoice choice(PlayerChoice::Kind kind, int index = -1, int trackId = 0, double rate = 0) {
    return PlayerChoice{kind, index, trackId, rate};
}

// The choices both players share: audio track, speed.
PlayerChoice sharedChoice(const PlayerTracks &tracks, const QString &category, int index) {
    if (category == QLatin1String("audio"))
        return index >= 0 && index < tracks.audio.size()
                   ? choice(PlayerChoice::AudioTrack, -1, trackIdAt(tracks.audio, index))
                   : PlayerChoice{};
    if (category == QLatin1String("speed"))
        return validIndex(speedRates(), index) ? choice(PlayerChoice::Speed, -1, 0, speedRates()[index])
                                               : PlayerChoice{};
    return {};
}

}  // namespace

PlayerChoice serverChoice(const ServerSettingsValues &v, const QString &category, int index) {
    if (category == QLatin1String("server"))
        return validIndex(v.servers, index) ? choice(PlayerChoice::Server, index) : PlayerChoice{};
    if (category == QLatin1String("source"))
        return validIndex(v.sources, index) ? choice(PlayerChoice::Source, index) : PlayerChoice{};
    if (category == QLatin1String("quality")) {
        const QStringList options = serverQualityOptions(v.tracks.video, v.sources);
        if (!validIndex(options, index)) return {};
        const QualityChoice c = chooseServerQuality(options[index], v.tracks.video, v.sources, v.currentSource);
        if (c.videoTrack >= 0) return choice(PlayerChoice::VideoTrack, -1, trackIdAt(v.tracks.video, c.videoTrack));
        if (c.source >= 0) return choice(PlayerChoice::Source, c.source);
        return {};
    }
    if (category == QLatin1String("subtitles"))
        return index < v.tracks.subtitles.size()
                   ? choice(PlayerChoice::SubtitleTrack, -1, index >= 0 ? trackIdAt(v.tracks.subtitles, index) : 0)
                   : PlayerChoice{};
    return sharedChoice(v.tracks, category, index);
}

PlayerChoice movieBoxChoice(const MovieBoxSettingsValues &v, const QString &category, int index) {
    if (category == QLatin1String("source") || category == QLatin1String("quality"))
        return validIndex(v.sources, index) ? choice(PlayerChoice::Source, index) : PlayerChoice{};
    // Off (-1) or a position past the list turn the external subtitle off.
    if (category == QLatin1String("subtitles"))
        return choice(PlayerChoice::ExternalSubtitle, validIndex(v.subtitles, index) ? index : -1);
    return sharedChoice(v.tracks, category, index);
}

}  // namespace player_settings
