/*
 * Keeps one folder's page in step with the library face. Each stateChanged from the library runs
 * refresh(), which looks the folder up by id in the library, falls back to the route's copy, and
 * resets the rows. It emits shownChanged only when the folder appears, disappears, or changes id
 * or title. media() and remove() search the folder currently shown.
 */
#include "features/library/presentation/playlist_details_face.h"

#include "core/models/media_row.h"

namespace {

// Linear search by id; the first match wins, and no folder gives null.
const MediaListModel *find(const std::optional<PlaylistModel> &folder, qint64 mediaId) {
    if (!folder) return nullptr;
    for (const MediaListModel &item : folder->mediaItems())
        if (item.id() == mediaId) return &item;
    return nullptr;
}

}  // namespace

// With no library given, a LibraryFace parented to this object is made. The connection comes
// before the first refresh(), so no later state change is missed.
PlaylistDetailsFace::PlaylistDetailsFace(const PlaylistModel &folder, LibraryFace *library, QObject *parent)
    : QObject(parent), m_library(library ? library : new LibraryFace(this)), m_playlist(folder),
      m_items(media_row::roles(), "key") {
    connect(m_library, &StateFace::stateChanged, this, &PlaylistDetailsFace::refresh);
    refresh();
}

QVariant PlaylistDetailsFace::shown() const { return m_shown ? QVariant::fromValue(*m_shown) : QVariant(); }

void PlaylistDetailsFace::refresh() {
    std::optional<PlaylistModel> shown = m_playlist;
    if (m_library) {
        const QVariant live = m_library->playlist(m_playlist.id());
        if (live.isValid()) shown = live.value<PlaylistModel>();
    }
    // For example, a live folder renamed from "A" to "B" sets named, while a title added with the
    // same name does not.
    const bool named = shown.has_value() != m_shown.has_value() ||
                       (shown && (shown->id() != m_shown->id() || shown->title() != m_shown->title()));
    m_shown = std::move(shown);
    m_items.setRows(m_shown ? media_row::of(m_shown->mediaItems()) : QList<QVariantMap>());
    if (named) Q_EMIT shownChanged();
}

QVariant PlaylistDetailsFace::media(qint64 mediaId) const {
    const MediaListModel *item = find(m_shown, mediaId);
    return item ? QVariant::fromValue(*item) : QVariant();
}

void PlaylistDetailsFace::remove(qint64 mediaId) {
    const MediaListModel *item = find(m_shown, mediaId);
    // A toggle of a title the folder holds takes it out; ids not held are ignored.
    if (item && m_library) m_library->togglePlaylistMedia(m_shown->id(), *item);
}
