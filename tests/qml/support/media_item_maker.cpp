#include "media_item_maker.h"

MediaListModel MediaItemMaker::fromRow(const QVariantMap &row) const {
    MediaListModel::Fields fields;
    fields.id = row.value(QStringLiteral("id")).toLongLong();
    fields.mediaType = row.value(QStringLiteral("mediaType"), QStringLiteral("movie")).toString();
    const QString title = row.value(QStringLiteral("title")).toString();
    if (!title.isEmpty()) fields.title = title;
    fields.overview = row.value(QStringLiteral("overview")).toString();
    const QString poster = row.value(QStringLiteral("posterUrl")).toString();
    if (!poster.isEmpty()) fields.posterPath = poster;  // "http…" paths are used as they stand
    const QString year = row.value(QStringLiteral("year")).toString();
    if (!year.isEmpty()) fields.releaseDate = year + QStringLiteral("-01-01");
    fields.voteAverage = row.value(QStringLiteral("rating")).toString().toDouble();
    return MediaListModel(fields);
}
