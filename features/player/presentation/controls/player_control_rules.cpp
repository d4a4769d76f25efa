#include "player_control_rules.h"

#include "player_settings_rows.h"

#include "core/platform/window_manager_client.h"
#include "features/player/presentation/player_screen_core.h"

#include <QCoroTask>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcPlayerControls, "zentaphor.player.controls")

using namespace player_settings;

namespace {

QString idText(const QVariant &id) {
    if (id.typeId() == QMetaType::Double) return QString::number(qint64(id.toDouble()));
    return id.toString();
}

EngineTrack trackOf(const QVariant &value) {
    const QVariantMap m = value.toMap();
    EngineTrack t;
    t.id = idText(m.value(QStringLiteral("id")));
    t.title = m.value(QStringLiteral("title")).toString();
    t.language = m.value(QStringLiteral("lang")).toString();
    t.height = m.value(QStringLiteral("demux-h")).toInt();
    return t;
}

QList<EngineTrack> tracksOf(const QVariant &value) {
    QList<EngineTrack> out;
    for (const QVariant &v : value.toList()) out.append(trackOf(v));
    return out;
}

std::optional<EngineTrack> optionalTrack(const QVariant &value) {
    if (!value.isValid() || value.isNull() || value.toMap().isEmpty()) return std::nullopt;
    return trackOf(value);
}

QList<ServerItem> serversOf(const QVariant &value) {
    QList<ServerItem> out;
    for (const QVariant &v : value.toList()) {
        const QVariantMap m = v.toMap();
        out.append({idText(m.value(QStringLiteral("id"))), m.value(QStringLiteral("rawName")).toString(),
                    m.value(QStringLiteral("name")).toString()});
    }
    return out;
}

QList<ServerSourceItem> serverSourcesOf(const QVariant &value) {
    QList<ServerSourceItem> out;
    for (const QVariant &v : value.toList()) {
        const QVariantMap m = v.toMap();
        out.append({idText(m.value(QStringLiteral("id"))), m.value(QStringLiteral("label")).toString(),
                    m.value(QStringLiteral("quality")).toString()});
    }
    return out;
}

QList<MovieBoxSourceItem> movieBoxSourcesOf(const QVariant &value) {
    QList<MovieBoxSourceItem> out;
    for (const QVariant &v : value.toList()) {
        const QVariantMap m = v.toMap();
        out.append({m.value(QStringLiteral("url")).toString(), m.value(QStringLiteral("provider")).toString(),
                    m.value(QStringLiteral("quality")).toString()});
    }
    return out;
}

QList<SubtitleItem> subtitlesOf(const QVariant &value) {
    QList<SubtitleItem> out;
    for (const QVariant &v : value.toList()) {
        const QVariantMap m = v.toMap();
        out.append({idText(m.value(QStringLiteral("id"))), m.value(QStringLiteral("language")).toString(),
                    m.value(QStringLiteral("languageName")).toString()});
    }
    return out;
}

QList<int> indicesOf(const QVariant &value) {
    QList<int> out;
    for (const QVariant &v : value.toList()) out.append(v.toInt());
    return out;
}

QVariantList toVariant(const QList<int> &list) {
    QVariantList out;
    for (int i : list) out.append(i);
    return out;
}

int intOr(const QVariantMap &m, const char *key, int fallback) {
    const QVariant v = m.value(QString::fromLatin1(key));
    return v.isValid() && !v.isNull() ? v.toInt() : fallback;
}

std::optional<QString> optionalText(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

QVariantMap rowMap(const SettingsRow &r) {
    return QVariantMap{{QStringLiteral("key"), r.key},           {QStringLiteral("icon"), r.icon},
                       {QStringLiteral("title"), r.title},       {QStringLiteral("value"), r.value},
                       {QStringLiteral("selected"), r.selected}, {QStringLiteral("autoFocus"), r.autoFocus},
                       {QStringLiteral("index"), r.index},       {QStringLiteral("rate"), r.rate}};
}

QVariantList rowsList(const QList<SettingsRow> &rows) {
    QVariantList out;
    for (const SettingsRow &r : rows) out.append(rowMap(r));
    return out;
}

QVariantMap pageMap(const DrawerPage &page) {
    return QVariantMap{{QStringLiteral("page"), page.page},
                       {QStringLiteral("title"), page.title},
                       {QStringLiteral("rows"), rowsList(page.rows)}};
}

QVariantMap dialogMap(const DialogContent &c) {
    QVariantMap rows;
    for (const char *key : {"server", "source", "quality", "audio", "subtitles", "speed"})
        rows.insert(QString::fromLatin1(key), rowsList(c.rowsOf(QString::fromLatin1(key))));
    return QVariantMap{{QStringLiteral("initialCategory"), c.initialCategory},
                       {QStringLiteral("categories"), rowsList(c.categories)},
                       {QStringLiteral("rows"), rows}};
}

QCoro::Task<void> toggleFullScreenNow() {
    try {
        if (co_await WindowManagerClient::isFullScreen()) {
            co_await WindowManagerClient::setFullScreen(false);
            co_await WindowManagerClient::setAlwaysOnTop(false);
        } else {
            co_await WindowManagerClient::setFullScreen(true);
        }
    } catch (const std::exception &e) {
        // The later steps are skipped; the window stays as the platform left it.
        qCDebug(lcPlayerControls) << "[PlayerControls] full screen toggle failed:" << e.what();
    }
}

}  // namespace

int PlayerControlRules::desktopKeyAction(int key, int modifiers) {
    if ((modifiers & ~Qt::KeypadModifier) != 0) return NoKeyAction;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause: return PlayPause;
    case Qt::Key_F: return ToggleFullScreen;
    case Qt::Key_Left: return SeekBack;
    case Qt::Key_Right: return SeekForward;
    case Qt::Key_Up: return VolumeUp;
    case Qt::Key_Down: return VolumeDown;
    case Qt::Key_M: return ToggleMute;
    case Qt::Key_Escape: return Back;
    default: return NoKeyAction;
    }
}

int PlayerControlRules::tvKeyAction(int key) {
    switch (key) {
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_Up:
    case Qt::Key_Down: return TvShowControls;
    case Qt::Key_Left: return TvSeekBack;
    case Qt::Key_Right: return TvSeekForward;
    default: return TvNone;
    }
}

int PlayerControlRules::dynamicSeekSeconds(double durationMs) {
    const qint64 seconds = durationMs > 0 ? qint64(durationMs) / 1000 : 0;
    if (seconds > 7200) return 60;
    if (seconds > 3600) return 30;
    return 15;
}

QString PlayerControlRules::volumeIcon(double volume) {
    if (volume == 0) return QStringLiteral("muted");
    return volume < 0.5 ? QStringLiteral("low") : QStringLiteral("high");
}

QString PlayerControlRules::formatDuration(double ms) { return PlayerScreenCore::_formatDuration(qint64(ms)); }

double PlayerControlRules::fraction(double valueMs, double durationMs) {
    if (!(durationMs >= 1) || std::isnan(valueMs)) return 0;
    return std::clamp(valueMs / durationMs, 0.0, 1.0);
}

QVariantMap PlayerControlRules::serverDrawer(const QVariantMap &m) {
    ServerDrawerInputs in;
    in.page = m.value(QStringLiteral("page"), QStringLiteral("main")).toString();
    in.audioTracks = tracksOf(m.value(QStringLiteral("audioTracks")));
    in.subtitleTracks = tracksOf(m.value(QStringLiteral("subtitleTracks")));
    in.currentAudio = optionalTrack(m.value(QStringLiteral("currentAudioTrack")));
    in.currentSubtitle = optionalTrack(m.value(QStringLiteral("currentSubtitleTrack")));
    in.audioLabel = serverAudioLabel(in.currentAudio, !in.audioTracks.isEmpty());
    in.subtitleLabel = serverSubtitleLabel(in.currentSubtitle);
    in.servers = serversOf(m.value(QStringLiteral("servers")));
    in.sources = serverSourcesOf(m.value(QStringLiteral("sources")));
    in.currentServer = intOr(m, "currentServer", -1);
    in.currentSource = intOr(m, "currentSource", -1);
    in.speed = m.value(QStringLiteral("speed"), 1.0).toDouble();
    in.currentQuality = optionalText(m.value(QStringLiteral("currentQuality")));
    in.qualityOptions = m.value(QStringLiteral("qualityOptions")).toStringList();
    return pageMap(buildGlassSettingsDrawer(in));
}

QVariantMap PlayerControlRules::movieBoxDrawer(const QVariantMap &m) {
    MovieBoxDrawerInputs in;
    in.page = m.value(QStringLiteral("page"), QStringLiteral("main")).toString();
    in.audioTracks = tracksOf(m.value(QStringLiteral("audioTracks")));
    in.currentAudio = optionalTrack(m.value(QStringLiteral("currentAudioTrack")));
    in.sources = movieBoxSourcesOf(m.value(QStringLiteral("sources")));
    in.currentSource = intOr(m, "currentSource", -1);
    in.speed = m.value(QStringLiteral("speed"), 1.0).toDouble();
    in.sourceOptions = player_settings::movieBoxSourceOptions(in.sources);
    in.qualityOptions = player_settings::movieBoxQualityOptions(in.sources, in.currentSource);
    in.currentQualityText = movieBoxCurrentQualityText(
        in.currentSource >= 0 && in.currentSource < in.sources.size()
            ? std::optional<MovieBoxSourceItem>(in.sources[in.currentSource])
            : std::nullopt);
    in.subtitles = subtitlesOf(m.value(QStringLiteral("subtitles")));
    in.currentSubtitle = intOr(m, "currentSubtitle", -1);
    in.audioLabel = movieBoxAudioLabel(in.currentAudio);
    const std::optional<QString> external =
        in.currentSubtitle >= 0 && in.currentSubtitle < in.subtitles.size()
            ? std::optional<QString>(in.subtitles[in.currentSubtitle].languageName)
            : std::nullopt;
    in.subtitleLabel = movieBoxSubtitleLabel(external, optionalTrack(m.value(QStringLiteral("currentSubtitleTrack"))));
    return pageMap(buildMovieBoxGlassSettingsDrawer(in));
}

QVariantMap PlayerControlRules::serverDialog(const QVariantMap &m) {
    ServerDialogInputs in;
    in.qualityOptions = m.value(QStringLiteral("qualityOptions")).toStringList();
    in.audioTracks = tracksOf(m.value(QStringLiteral("audioTracks")));
    in.subtitleTracks = tracksOf(m.value(QStringLiteral("subtitleTracks")));
    in.currentQuality = optionalText(m.value(QStringLiteral("currentQuality")));
    in.currentAudio = optionalTrack(m.value(QStringLiteral("currentAudioTrack")));
    in.currentSubtitle = optionalTrack(m.value(QStringLiteral("currentSubtitleTrack")));
    in.speed = m.value(QStringLiteral("speed"), 1.0).toDouble();
    in.servers = serversOf(m.value(QStringLiteral("servers")));
    in.currentServer = intOr(m, "currentServer", -1);
    in.sources = serverSourcesOf(m.value(QStringLiteral("sources")));
    in.currentSource = intOr(m, "currentSource", -1);
    return dialogMap(buildServerTvSettingsDialog(in));
}

QVariantMap PlayerControlRules::movieBoxDialog(const QVariantMap &m) {
    MovieBoxDialogInputs in;
    in.sources = movieBoxSourcesOf(m.value(QStringLiteral("sources")));
    in.currentSource = intOr(m, "currentSource", -1);
    in.sourceOptions = m.contains(QStringLiteral("sourceOptions")) ? indicesOf(m.value(QStringLiteral("sourceOptions")))
                                                                   : player_settings::movieBoxSourceOptions(in.sources);
    in.qualityOptions = m.contains(QStringLiteral("qualityOptions"))
                            ? indicesOf(m.value(QStringLiteral("qualityOptions")))
                            : player_settings::movieBoxQualityOptions(in.sources, in.currentSource);
    in.audioTracks = tracksOf(m.value(QStringLiteral("audioTracks")));
    in.currentAudio = optionalTrack(m.value(QStringLiteral("currentAudioTrack")));
    in.subtitles = subtitlesOf(m.value(QStringLiteral("subtitles")));
    in.currentSubtitle = intOr(m, "currentSubtitle", -1);
    in.speed = m.value(QStringLiteral("speed"), 1.0).toDouble();
    return dialogMap(buildMovieBoxTvSettingsDialog(in));
}

QStringList PlayerControlRules::serverQualityOptions(const QVariantList &videoTracks, const QVariantList &sources) {
    return player_settings::serverQualityOptions(tracksOf(videoTracks), serverSourcesOf(sources));
}

QVariantMap PlayerControlRules::chooseServerQuality(const QString &option, const QVariantList &videoTracks,
                                                    const QVariantList &sources, int currentSource) {
    const QualityChoice c =
        player_settings::chooseServerQuality(option, tracksOf(videoTracks), serverSourcesOf(sources), currentSource);
    return QVariantMap{{QStringLiteral("videoTrack"), c.videoTrack}, {QStringLiteral("source"), c.source}};
}

QVariantList PlayerControlRules::movieBoxSourceOptions(const QVariantList &sources) {
    return toVariant(player_settings::movieBoxSourceOptions(movieBoxSourcesOf(sources)));
}

QVariantList PlayerControlRules::movieBoxQualityOptions(const QVariantList &sources, int currentSource) {
    return toVariant(player_settings::movieBoxQualityOptions(movieBoxSourcesOf(sources), currentSource));
}

QVariant PlayerControlRules::trackWithId(const QVariantList &tracks, int id) {
    for (const QVariant &t : tracks)
        if (t.toMap().value(QStringLiteral("id")).toInt() == id) return t;
    return {};
}

void PlayerControlRules::toggleFullScreen() { static_cast<void>(toggleFullScreenNow()); }
