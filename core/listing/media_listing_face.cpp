#include "core/listing/media_listing_face.h"

#include "core/models/media_row.h"

MediaListingFace::MediaListingFace(QObject *parent)
    : StateFace(parent), items_(media_row::roles(), QByteArrayLiteral("key")) {
    view_.status = QStringLiteral("initial");
}

QVariant MediaListingFace::itemAt(int row) const {
    if (row < 0 || row >= view_.items.size()) return {};
    return QVariant::fromValue(view_.items.at(row));
}

void MediaListingFace::apply(MediaListingView view) {
    view_ = std::move(view);
    items_.setRows(media_row::of(view_.items));
}
