/*
 * Converts PlayerParams between its typed fields and three outer forms: a plain map, route values
 * that carry the whole struct as one variant, and a route extra checked through RouteExtras. The
 * factories at the end fill the struct for the chooser rows and for downloads. toMap and fromMap
 * are the loose pair, and fromExtra is the strict one that throws RouteBuildError.
 */
#include "core/router/player_params.h"

#include "core/models/variant_values.h"
#include "core/router/route_extras.h"

namespace {

// Keys shared by toMap, fromMap and fromExtra, so an entry written by one is found by the others;
// kRouteValue alone names the slot that toRouteValues fills.
const QString kMediaId = QStringLiteral("mediaId");
const QString kMediaType = QStringLiteral("mediaType");
const QString kTitle = QStringLiteral("title");
const QString kSubtitle = QStringLiteral("subtitle");
const QString kSeasonNumber = QStringLiteral("seasonNumber");
const QString kEpisodeNumber = QStringLiteral("episodeNumber");
const QString kStartPositionMs = QStringLiteral("startPositionMs");
const QString kStreamUrl = QStringLiteral("streamUrl");
const QString kIsOffline = QStringLiteral("isOffline");
const QString kRouteValue = QStringLiteral("params");

// An empty optional adds no entry at all, not a null one.
template<typename T>
void insertPresent(QVariantMap &map, const QString &key, const std::optional<T> &value) {
    if (value) map.insert(key, *value);
}

// RouteExtras readers return an invalid QVariant for none; these map that to std::nullopt and keep
// a present value, whose kind the reader has already checked.
std::optional<QString> textOf(const QVariant &value) {
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> integerOf(const QVariant &value) {
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

}  // namespace

QVariantMap PlayerParams::toMap() const {
    QVariantMap map{{kMediaId, mediaId}, {kMediaType, mediaType}, {kTitle, title}};
    insertPresent(map, kSubtitle, subtitle);
    insertPresent(map, kSeasonNumber, seasonNumber);
    insertPresent(map, kEpisodeNumber, episodeNumber);
    insertPresent(map, kStartPositionMs, startPositionMs);
    insertPresent(map, kStreamUrl, streamUrl);
    insertPresent(map, kIsOffline, isOffline);
    return map;
}

// The struct itself is stored, not its map, so ofRouteValues gets the typed value back without
// parsing.
QVariantMap PlayerParams::toRouteValues() const { return {{kRouteValue, QVariant::fromValue(*this)}}; }

PlayerParams PlayerParams::ofRouteValues(const QVariantMap &values) {
    return values.value(kRouteValue).value<PlayerParams>();
}

PlayerParams PlayerParams::fromMap(const QVariantMap &map) {
    using namespace variant_values;
    PlayerParams p;
    // Through QVariant's conversions, a missing mediaId reads as 0 and a missing text as empty.
    p.mediaId = map.value(kMediaId).toLongLong();
    p.mediaType = map.value(kMediaType).toString();
    p.title = map.value(kTitle).toString();
    p.subtitle = optionalText(map, kSubtitle);
    p.seasonNumber = optionalNumber(map.value(kSeasonNumber));
    p.episodeNumber = optionalNumber(map.value(kEpisodeNumber));
    p.startPositionMs = optionalNumber(map.value(kStartPositionMs));
    p.streamUrl = optionalText(map, kStreamUrl);
    // isOffline stays none when isNone reports the entry as none; otherwise it is converted with
    // toBool.
    if (const QVariant offline = map.value(kIsOffline); !isNone(offline)) p.isOffline = offline.toBool();
    return p;
}

// Checks run in field order and the first failure throws. With withStream false, streamUrl and
// isOffline are neither read nor checked, whatever their kind.
PlayerParams PlayerParams::fromExtra(const QString &path, const QVariant &extra, bool withStream) {
    using namespace RouteExtras;
    const QVariantMap map = requiredMap(path, extra);
    PlayerParams p;
    p.mediaId = requiredInteger(path, map, kMediaId);
    p.mediaType = requiredText(path, map, kMediaType);
    p.title = requiredText(path, map, kTitle);
    p.subtitle = textOf(optionalText(path, map, kSubtitle));
    p.seasonNumber = integerOf(optionalInteger(path, map, kSeasonNumber));
    p.episodeNumber = integerOf(optionalInteger(path, map, kEpisodeNumber));
    p.startPositionMs = integerOf(optionalInteger(path, map, kStartPositionMs));
    if (withStream) {
        p.streamUrl = textOf(optionalText(path, map, kStreamUrl));
        if (const QVariant offline = optionalFlag(path, map, kIsOffline); offline.isValid())
            p.isOffline = offline.toBool();
    }
    return p;
}

std::optional<QString> PlayerParams::episodeLine(std::optional<qint64> season, std::optional<qint64> episode) {
    if (!season || !episode) return std::nullopt;
    return QStringLiteral("Season %1 • Episode %2").arg(*season).arg(*episode);
}

PlayerParams PlayerParams::forChoice(const MediaListModel &item, std::optional<qint64> season,
                                     std::optional<qint64> episode) {
    PlayerParams p;
    p.mediaId = item.id();
    p.mediaType = item.mediaType();
    p.title = item.title().value_or(QStringLiteral("Playing"));
    p.subtitle = episodeLine(season, episode);
    p.seasonNumber = season;
    p.episodeNumber = episode;
    p.startPositionMs = item.lastPositionMs();
    return p;
}

PlayerParams PlayerParams::forTelevisionServer(const MediaListModel &item, std::optional<qint64> season,
                                               std::optional<qint64> episode) {
    PlayerParams p;
    p.mediaId = item.id();
    p.mediaType = item.mediaType();
    p.title = item.title().value_or(QString());
    // The subtitle is the release date up to its first '-': "2019-05-03" gives "2019". With no
    // release date it stays none.
    if (item.releaseDate()) p.subtitle = item.releaseDate()->section(QLatin1Char('-'), 0, 0);
    p.seasonNumber = season;
    p.episodeNumber = episode;
    // Starts at the beginning, where forChoice resumes at the item's saved position.
    p.startPositionMs = 0;
    return p;
}

PlayerParams PlayerParams::forDownload(qint64 mediaId, const QString &mediaType, const QString &title,
                                       const QString &qualityLabel, const QString &filePath,
                                       std::optional<qint64> season, std::optional<qint64> episode) {
    PlayerParams p;
    p.mediaId = mediaId;
    p.mediaType = mediaType;
    p.title = title;
    // A qualityLabel "1080p" gives "Offline Mode • 1080p"; startPositionMs stays none.
    p.subtitle = QStringLiteral("Offline Mode • ") + qualityLabel;
    p.seasonNumber = season;
    p.episodeNumber = episode;
    p.streamUrl = filePath;
    p.isOffline = true;
    return p;
}
