/*
 * A MediaListingFace whose view is set by QML tests through show() and whose requests are only
 * counted. show() turns a map into a MediaListingView and applies it. The type and item list
 * survive between calls, so later states can leave them out. fetchInitial, changeType and loadMore
 * only record the request and emit recorded(), which drives the counting properties.
 */
#include "listing_face_stand_in.h"

#include <QVariantList>

namespace {

// Any other name, a missing one included, gives Initial.
LoadStatus::Status statusNamed(const QString &name) {
    if (name == QLatin1String("loading")) return LoadStatus::Loading;
    if (name == QLatin1String("loaded")) return LoadStatus::Loaded;
    if (name == QLatin1String("error")) return LoadStatus::Error;
    return LoadStatus::Initial;
}

// An empty title or poster stays unset instead of becoming an empty value. A year such as "1999"
// becomes the release date "1999-01-01".
MediaListModel itemOf(const QVariantMap &map) {
    MediaListModel::Fields fields;
    fields.id = map.value(QStringLiteral("id")).toLongLong();
    fields.mediaType = map.value(QStringLiteral("mediaType"), QStringLiteral("movie")).toString();
    const QString title = map.value(QStringLiteral("title")).toString();
    if (!title.isEmpty()) fields.title = title;
    const QString year = map.value(QStringLiteral("year")).toString();
    if (!year.isEmpty()) fields.releaseDate = year + QStringLiteral("-01-01");
    fields.voteAverage = map.value(QStringLiteral("voteAverage")).toDouble();
    fields.overview = map.value(QStringLiteral("overview")).toString();
    const QString poster = map.value(QStringLiteral("posterUrl")).toString();
    if (!poster.isEmpty()) fields.posterPath = poster;
    return MediaListModel(fields);
}

}  // namespace

ListingFaceStandIn::ListingFaceStandIn(QObject *parent) : MediaListingFace(parent) {}

void ListingFaceStandIn::setListedType(const QString &type) { m_type = type; }

void ListingFaceStandIn::show(const QVariantMap &state) {
    MediaListingView view;
    view.status = statusNamed(state.value(QStringLiteral("status")).toString());
    // A given type sticks for later calls, even when this state is not loaded.
    if (state.contains(QStringLiteral("type"))) m_type = state.value(QStringLiteral("type")).toString();
    // Items are replaced only when the key is present, and an empty list clears them. Without the
    // key, the last list is kept.
    if (state.contains(QStringLiteral("items"))) {
        m_items.clear();
        for (const QVariant &entry : state.value(QStringLiteral("items")).toList()) m_items.append(itemOf(entry.toMap()));
    }
    // Only a loaded view carries the type, items and loading-more flag. hasMore is always true for
    // it, so the listing may ask for more.
    if (view.status == LoadStatus::Loaded) {
        view.mediaType = m_type;
        view.items = m_items;
        view.isLoadingMore = state.value(QStringLiteral("isLoadingMore")).toBool();
        view.hasMore = true;
    }
    // The error message is copied whatever the status, and is empty when the key is missing.
    view.errorMessage = state.value(QStringLiteral("errorMessage")).toString();
    apply(std::move(view));
    Q_EMIT stateChanged();
}

// Each request is only counted or logged; no view change follows.
void ListingFaceStandIn::fetchInitial() {
    ++m_fetched;
    Q_EMIT recorded();
}

void ListingFaceStandIn::changeType(const QString &mediaType) {
    m_typesAsked.append(mediaType);
    Q_EMIT recorded();
}

void ListingFaceStandIn::loadMore() {
    ++m_loadMores;
    Q_EMIT recorded();
}
