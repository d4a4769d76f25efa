#include "core/listing/media_listing_face.h"

MediaListingFace::MediaListingFace(QObject *parent)
    : StateFace(parent), items_(rowRoles(), QByteArrayLiteral("key")) {
    view_.status = QStringLiteral("initial");
}

QList<QByteArray> MediaListingFace::rowRoles() {
    return {"key", "id", "mediaType", "title", "posterUrl", "year", "rating", "typeLabel"};
}

QVariantMap MediaListingFace::rowOf(const MediaListModel &item) {
    return {
        {QStringLiteral("key"), item.mediaType() + QLatin1Char('/') + QString::number(item.id())},
        {QStringLiteral("id"), item.id()},
        {QStringLiteral("mediaType"), item.mediaType()},
        {QStringLiteral("title"), item.title().value_or(QString())},
        {QStringLiteral("posterUrl"), item.posterUrl().value_or(QString())},
        {QStringLiteral("year"), item.year()},
        {QStringLiteral("rating"), item.rating()},
        {QStringLiteral("typeLabel"), item.typeLabel()},
    };
}

QVariant MediaListingFace::itemAt(int row) const {
    if (row < 0 || row >= view_.items.size()) return {};
    return QVariant::fromValue(view_.items.at(row));
}

void MediaListingFace::apply(MediaListingView view) {
    view_ = std::move(view);
    QList<QVariantMap> rows;
    rows.reserve(view_.items.size());
    for (const MediaListModel &item : view_.items) rows.append(rowOf(item));
    items_.setRows(rows);
}
