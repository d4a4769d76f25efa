#include "player_settings_rows.h"

#include <QRegularExpression>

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
    for (double rate : speedRates()) {
        SettingsRow row = option(speedOptionLabel(rate), rate == current, -1);
        row.rate = rate;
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

}  // namespace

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

}  // namespace player_settings
