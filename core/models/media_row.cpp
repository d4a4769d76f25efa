/*
 * Flattens a MediaListModel into the QVariantMap row that QML list models consume, one role per
 * key. Optional texts become empty strings and optional numbers become invalid variants.
 */
#include "core/models/media_row.h"

namespace {

// An absent number becomes an invalid QVariant rather than 0, so a missing season is never shown
// as season 0.
QVariant optionalNumber(const std::optional<qint64> &n) { return n ? QVariant(*n) : QVariant(); }

}  // namespace

namespace media_row {

QList<QByteArray> roles() {
    return {"key",         "id",   "mediaType", "title",       "overview",  "posterUrl",      "backdropUrl",
            "year",        "rating", "voteAverage", "typeLabel", "progress", "lastPositionMs", "seasonNumber",
            "episodeNumber"};
}

// E.g. a series with id 1399 gives "tv/1399".
QString key(const MediaListModel &item) { return item.mediaType() + QLatin1Char('/') + QString::number(item.id()); }

// Derived values (posterUrl, year, rating, typeLabel) are computed once per row here, so a refresh
// compares finished texts.
QVariantMap of(const MediaListModel &item) {
    return {
        {QStringLiteral("key"), key(item)},
        {QStringLiteral("id"), item.id()},
        {QStringLiteral("mediaType"), item.mediaType()},
        {QStringLiteral("title"), item.title().value_or(QString())},
        {QStringLiteral("overview"), item.overview()},
        {QStringLiteral("posterUrl"), item.posterUrl().value_or(QString())},
        {QStringLiteral("backdropUrl"), item.backdropUrl().value_or(QString())},
        {QStringLiteral("year"), item.year()},
        {QStringLiteral("rating"), item.rating()},
        {QStringLiteral("voteAverage"), item.voteAverage()},
        {QStringLiteral("typeLabel"), item.typeLabel()},
        {QStringLiteral("progress"), item.progress()},
        {QStringLiteral("lastPositionMs"), item.lastPositionMs()},
        {QStringLiteral("seasonNumber"), optionalNumber(item.seasonNumber())},
        {QStringLiteral("episodeNumber"), optionalNumber(item.episodeNumber())},
    };
}

// Rows keep the order of items; reserve avoids repeated regrowth for long lists.
QList<QVariantMap> of(const QList<MediaListModel> &items) {
    QList<QVariantMap> rows;
    rows.reserve(items.size());
    for (const MediaListModel &item : items) rows.append(of(item));
    return rows;
}

}  // namespace media_row
