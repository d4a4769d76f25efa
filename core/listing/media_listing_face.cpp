/*
 * Keeps the latest listing view behind the QML properties and rebuilds its keyed row model from
 * the view's items.
 */
#include "core/listing/media_listing_face.h"

#include "core/models/media_row.h"

MediaListingFace::MediaListingFace(QObject *parent)
    : StateFace(parent), m_items(media_row::roles(), QByteArrayLiteral("key")) {}

MediaListModel MediaListingFace::itemAt(int row) const {
    if (row < 0 || row >= m_view.items.size()) return {};
    return m_view.items.at(row);
}

void MediaListingFace::apply(MediaListingView view) {
    m_view = std::move(view);
    // The rows are built from m_view, so the view must be stored first.
    m_items.setRows(media_row::of(m_view.items));
}
