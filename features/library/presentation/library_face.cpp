/*
 * Presents LibraryBloc state to QML as two keyed row models and turns QML calls into events. The
 * holder binding calls refreshRows on each new state. Rows change only for a loaded state, only
 * for a list the page has already read through history() or playlists(), and only when the loaded
 * list is not the data last shown. History rows come from a cache that every face shares.
 * playlist(), media() and latest() read the current loaded state directly.
 */
#include "features/library/presentation/library_face.h"

#include "core/bloc/face_status.h"
#include "core/di/app_providers.h"
#include "core/models/media_row.h"
#include "core/models/variant_values.h"

using variant_values::optionalNumber;

namespace {

// The role names of a folder row, matching the keys playlistRow fills; "key" is the role the model
// keys rows by.
QList<QByteArray> playlistRoles() { return {"key", "id", "title", "iconName", "itemCount", "mediaIds"}; }

// The rows of the last history list they were made from: every face over the same loaded list (the library page
// and the history page over it, a page opened again) takes them as they are instead of making thousands anew.
QList<QVariantMap> historyRows(const QList<MediaListModel> &history) {
    // Function-level statics, so every face in the process shares one cache. Two faces over the
    // same loaded list get the same rows, and a new list from a reload is converted once.
    static QList<MediaListModel> source;
    static QList<QVariantMap> rows;
    if (!history.isSharedWith(source) || history.size() != rows.size()) {
        rows = media_row::of(history);
        source = history;
    }
    return rows;
}

}  // namespace

// Reads the application-wide holder and passes false, so this face never closes it.
LibraryFace::LibraryFace(QObject *parent) : LibraryFace(AppProviders::read<LibraryBloc>(), false, parent) {}

LibraryFace::LibraryFace(std::shared_ptr<LibraryBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), m_history(media_row::roles(), "key"), m_playlists(playlistRoles(), "key") {
    // With no holder there is no binding: status stays Initial and send drops every event.
    if (!bloc) return;
    m_bloc.emplace(this, std::move(bloc), [this](const LibraryState &state) { refreshRows(state); }, closesBloc);
    // Neither read flag is set yet, so this only fills a model once QML has read it.
    refreshRows(m_bloc->state());
}

// `key` and `id` both carry the folder id; `mediaIds` follows the order of mediaItems().
QVariantMap LibraryFace::playlistRow(const PlaylistModel &playlist) {
    QVariantList ids;
    for (const MediaListModel &item : playlist.mediaItems()) ids.append(item.id());
    return {
        {QStringLiteral("key"), playlist.id()},
        {QStringLiteral("id"), playlist.id()},
        {QStringLiteral("title"), playlist.title()},
        {QStringLiteral("iconName"), playlist.iconName()},
        {QStringLiteral("itemCount"), playlist.itemCount()},
        {QStringLiteral("mediaIds"), ids},
    };
}

void LibraryFace::refreshRows(const LibraryState &state) {
    // Rows keep what they show while loading or failing; only a loaded state changes them.
    const auto *loaded = std::get_if<LibraryLoaded>(&state);
    if (!loaded) return;
    // The stores hand back the list they kept when nothing in it changed: its rows are the ones shown.
    if (m_historyRead && (!loaded->history.isSharedWith(m_shownHistory) || loaded->history.isEmpty())) {
        m_history.setRows(historyRows(loaded->history));
        m_shownHistory = loaded->history;
    }
    if (m_playlistsRead && (!loaded->playlists.isSharedWith(m_shownPlaylists) || loaded->playlists.isEmpty())) {
        QList<QVariantMap> playlists;
        playlists.reserve(loaded->playlists.size());
        for (const PlaylistModel &playlist : loaded->playlists) playlists.append(playlistRow(playlist));
        m_playlists.setRows(playlists);
        m_shownPlaylists = loaded->playlists;
    }
}

KeyedListModel *LibraryFace::playlists() {
    if (!m_playlistsRead) {
        // The flag is set before the refresh, because refreshRows fills only models whose flag is
        // set.
        m_playlistsRead = true;
        if (m_bloc) refreshRows(m_bloc->state());
    }
    return &m_playlists;
}

KeyedListModel *LibraryFace::history() {
    if (!m_historyRead) {
        m_historyRead = true;
        if (m_bloc) refreshRows(m_bloc->state());
    }
    return &m_history;
}

// Maps the index of the state's current alternative to a status.
LoadStatus::Status LibraryFace::status() const { return m_bloc ? FaceStatus::of(m_bloc->state().index()) : LoadStatus::Initial; }

QString LibraryFace::errorMessage() const {
    return m_bloc ? FaceStatus::errorMessage<LibraryError>(m_bloc->state()) : QString();
}

void LibraryFace::send(LibraryEvent event) {
    if (m_bloc) m_bloc->holder().add(std::move(event));
}

void LibraryFace::load() { send(LibraryLoadRequested{}); }
void LibraryFace::removeItem(qint64 mediaId) { send(LibraryItemRemoved{mediaId}); }
void LibraryFace::saveProgress(const MediaListModel &media) { send(LibraryProgressUpdated{media}); }

void LibraryFace::reportProgress(qint64 mediaId, double progress, qint64 positionMs, const QVariant &seasonNumber,
                                 const QVariant &episodeNumber) {
    // QML undefined or null for season and episode become empty optionals through optionalNumber.
    send(LibraryProgressTick{mediaId, progress, positionMs, optionalNumber(seasonNumber), optionalNumber(episodeNumber)});
}

void LibraryFace::clearHistory() { send(LibraryHistoryCleared{}); }
void LibraryFace::createPlaylist(const QString &title, const QString &iconName) { send(PlaylistCreated{title, iconName}); }

void LibraryFace::togglePlaylistMedia(const QString &playlistId, const MediaListModel &media) {
    send(PlaylistMediaToggled{playlistId, media});
}

void LibraryFace::deletePlaylist(const QString &playlistId) { send(PlaylistDeleted{playlistId}); }

QVariant LibraryFace::playlist(const QString &playlistId) const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<LibraryLoaded>(&m_bloc->state());
    if (!loaded) return {};
    // A linear search over the loaded folders; it gives undefined while the state is not loaded.
    for (const PlaylistModel &p : loaded->playlists)
        if (p.id() == playlistId) return QVariant::fromValue(p);
    return {};
}

QVariant LibraryFace::latest() const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<LibraryLoaded>(&m_bloc->state());
    if (!loaded || loaded->history.isEmpty()) return {};
    // The first entry is the latest one, because the history is ordered by most recently watched.
    return QVariant::fromValue(loaded->history.first());
}

QVariant LibraryFace::media(qint64 mediaId) const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<LibraryLoaded>(&m_bloc->state());
    if (!loaded) return {};
    for (const MediaListModel &item : loaded->history)
        if (item.id() == mediaId) return QVariant::fromValue(item);
    return {};
}
