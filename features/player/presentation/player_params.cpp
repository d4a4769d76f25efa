/*
 * Builds the QVariantMap that player screens receive, with one builder for each caller: the
 * chooser row, the television server row and the downloads screen. Each map carries mediaId,
 * mediaType and title. Season and episode numbers go in only when present, so a reader finds no
 * key instead of a null. The builders differ in where the subtitle comes from and in where
 * playback starts: the item's saved position, zero, or an offline file path given as the stream
 * URL.
 */
#include "features/player/presentation/player_params.h"

namespace PlayerParams {

namespace {

// Adds the key only when the number is known, so an absent value leaves no entry.
void insertNumber(QVariantMap &map, const char *key, std::optional<qint64> value) {
    if (value) map.insert(QString::fromLatin1(key), *value);
}

}  // namespace

std::optional<QString> episodeLine(std::optional<qint64> season, std::optional<qint64> episode) {
    if (!season || !episode) return std::nullopt;
    return QStringLiteral("Season %1 • Episode %2").arg(*season).arg(*episode);
}

QVariantMap forChoice(const MediaListModel &item, std::optional<qint64> season, std::optional<qint64> episode) {
    QVariantMap map{{QStringLiteral("mediaId"), item.id()},
                    {QStringLiteral("mediaType"), item.mediaType()},
                    {QStringLiteral("title"), item.title().value_or(QStringLiteral("Playing"))}};
    // The subtitle needs both numbers, but a season without an episode still gets its own
    // seasonNumber key below.
    if (const auto line = episodeLine(season, episode)) map.insert(QStringLiteral("subtitle"), *line);
    insertNumber(map, "seasonNumber", season);
    insertNumber(map, "episodeNumber", episode);
    map.insert(QStringLiteral("startPositionMs"), item.lastPositionMs());
    return map;
}

QVariantMap forTelevisionServer(const MediaListModel &item, std::optional<qint64> season,
                                std::optional<qint64> episode) {
    QVariantMap map{{QStringLiteral("mediaId"), item.id()},
                    {QStringLiteral("mediaType"), item.mediaType()},
                    {QStringLiteral("title"), item.title().value_or(QString())}};
    // Uses the release date's text up to the first '-'. For example, "2019-04-26" gives "2019",
    // and a date with no '-' is kept whole.
    if (item.releaseDate()) map.insert(QStringLiteral("subtitle"), item.releaseDate()->section(QLatin1Char('-'), 0, 0));
    insertNumber(map, "seasonNumber", season);
    insertNumber(map, "episodeNumber", episode);
    map.insert(QStringLiteral("startPositionMs"), qint64(0));
    return map;
}

QVariantMap forDownload(qint64 mediaId, const QString &mediaType, const QString &title, const QString &qualityLabel,
                        const QString &filePath) {
    return {{QStringLiteral("isOffline"), true},
            {QStringLiteral("streamUrl"), filePath},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), QStringLiteral("Offline Mode • ") + qualityLabel},
            {QStringLiteral("mediaType"), mediaType},
            {QStringLiteral("mediaId"), mediaId}};
}

}  // namespace PlayerParams
