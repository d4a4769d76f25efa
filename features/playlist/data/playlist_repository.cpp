/*
 * Stores folders in a Box opened by name, each record a PlaylistModel map under its id, and keeps
 * the last full read in a BoxKeptRead. fetchPlaylists seeds the defaults into an empty box and
 * reads through the kept read. createPlaylist writes directly. deletePlaylist and
 * toggleMediaInPlaylist go through writeOne, so the kept list is patched for that single id. Every
 * public coroutine catches std::exception and logs it at debug level.
 */
#include "features/playlist/data/playlist_repository.h"

#include "core/services/box.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPlaylistRepository, "zentaphor.playlist.repository")

namespace {

void logFailure(const char *what, const std::exception &e) {
    qCDebug(lcPlaylistRepository).noquote() << "[PlaylistRepository]" << what << e.what();
}

// Throws on the first record that is not a map or does not parse, so the caller's catch turns one
// bad record into an empty result.
QList<PlaylistModel> readAll(const Box &box) {
    QList<PlaylistModel> playlists;
    for (const engine::Value &value : box.values()) {
        if (!value.isMap()) throw std::runtime_error("a folder record is not a map");
        playlists.append(PlaylistModel::fromJson(value.toMap()));
    }
    return playlists;
}

}  // namespace

// An empty std::function is replaced by the system clock, so m_clock can always be called.
PlaylistRepository::PlaylistRepository(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock) m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

QList<PlaylistModel> PlaylistRepository::defaultPlaylists() {
    return {
        PlaylistModel(QStringLiteral("1"), QStringLiteral("Weekend Binge"), QStringLiteral("local_activity")),
        PlaylistModel(QStringLiteral("2"), QStringLiteral("Sci-Fi Masterpieces"), QStringLiteral("rocket_launch")),
        PlaylistModel(QStringLiteral("3"), QStringLiteral("Blockbuster Action"), QStringLiteral("flash_on")),
    };
}

// Looked up on every call; the box is opened as map-valued under kBoxName.
std::shared_ptr<Box> PlaylistRepository::_getBox() {
    return Boxes::box(QString::fromLatin1(kBoxName), BoxValueType::Map);
}

template<typename Change>
QCoro::Task<void> PlaylistRepository::writeOne(const QString &playlistId, Change change) {
    const std::shared_ptr<Box> box = _getBox();
    // Recorded before the change, because the write alters the box; afterWrite is given this flag
    // together with the changed box.
    const bool current = m_read.isCurrent(*box);
    co_await change(*box);
    // Patches the kept list for the one id: a record now absent is dropped, and a map record
    // replaces its entry. A record that is in the box but not in the kept list, or that is not a
    // map, throws, and the public callers catch it.
    m_read.afterWrite(*box, current, [playlistId](QList<PlaylistModel> &playlists, const Box &b) {
        const auto at = std::find_if(playlists.begin(), playlists.end(),
                                     [&](const PlaylistModel &p) { return p.id() == playlistId; });
        const engine::Value stored = b.get(BoxKey(playlistId));
        if (stored.isNull()) {
            if (at != playlists.end()) playlists.erase(at);
        } else if (stored.isMap() && at != playlists.end()) {
            *at = PlaylistModel::fromJson(stored.toMap());
        } else {
            throw std::runtime_error("the folder is not where the kept folders have it");
        }
    });
}

QCoro::Task<QList<PlaylistModel>> PlaylistRepository::fetchPlaylists() {
    try {
        const std::shared_ptr<Box> box = _getBox();
        // Example: a first launch finds no records and writes keys "1", "2" and "3". If the user
        // later deletes every folder, the next fetch writes the three again.
        if (box->isEmpty()) {
            // One write for the three: a process killed part-way leaves all of them or none, so the box is
            // never left with one default that keeps the others from coming back.
            BoxEntries defaults;
            for (const PlaylistModel &playlist : defaultPlaylists())
                defaults.append({BoxKey(playlist.id()), engine::Value(playlist.toJson())});
            co_await box->putAll(std::move(defaults));
        }
        // A copy: co_return may move from what it is given.
        QList<PlaylistModel> playlists = m_read.get(*box, readAll);
        co_return playlists;
    } catch (const std::exception &e) {
        logFailure("Error reading folders:", e);
    }
    // Reached only after a caught failure, so every error reads as an empty list.
    co_return QList<PlaylistModel>();
}

QCoro::Task<void> PlaylistRepository::createPlaylist(QString title, QString iconName) {
    try {
        const std::shared_ptr<Box> box = _getBox();
        // Example: the clock gives 5000 and key "5000" exists, so the id becomes "5001" if that
        // key is free.
        qint64 millis = m_clock();
        // Two folders made within one millisecond would share an id, and the second would replace the first.
        while (box->contains(BoxKey(QString::number(millis)))) ++millis;
        const PlaylistModel playlist(QString::number(millis), std::move(title), std::move(iconName));
        // Written without writeOne, so the kept list is not patched for this folder here.
        co_await box->put(BoxKey(playlist.id()), engine::Value(playlist.toJson()));
    } catch (const std::exception &e) {
        logFailure("Error creating folder:", e);
    }
}

QCoro::Task<void> PlaylistRepository::deletePlaylist(QString playlistId) {
    try {
        // writeOne removes the record and then drops the folder from the kept list. Deleting an id
        // that has no record leaves both unchanged.
        co_await writeOne(playlistId, [&playlistId](Box &box) { return box.remove(BoxKey(playlistId)); });
    } catch (const std::exception &e) {
        logFailure("Error deleting folder:", e);
    }
}

QCoro::Task<void> PlaylistRepository::toggleMediaInPlaylist(QString playlistId, MediaListModel media) {
    try {
        const std::shared_ptr<Box> box = _getBox();
        const engine::Value stored = box->get(BoxKey(playlistId));
        // A missing folder is a silent no-op; a record that is not a map throws and is logged
        // below.
        if (stored.isNull()) co_return;
        if (!stored.isMap()) throw std::runtime_error("the folder record is not a map");
        const PlaylistModel playlist = PlaylistModel::fromJson(stored.toMap());
        QList<MediaListModel> items = playlist.mediaItems();
        // Matches by id only, so a media value with the same id but different fields still removes
        // the stored one; only the first match is erased.
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const MediaListModel &item) { return item.id() == media.id(); });
        // Example: items with ids 10 and 20, toggled with 20, become just 10; toggled with 30,
        // they become 10, 20, 30.
        if (found == items.end()) {
            items.append(media);
            qCDebug(lcPlaylistRepository).noquote()
                << "Added media item" << media.id() << "to playlist" << playlistId;
        } else {
            items.erase(found);
            qCDebug(lcPlaylistRepository).noquote()
                << "Removed media item" << media.id() << "from playlist" << playlistId;
        }
        // A new value keeps the same id, title and icon with the new list, because PlaylistModel
        // is never changed in place.
        const PlaylistModel changed(playlist.id(), playlist.title(), playlist.iconName(), std::move(items));
        co_await writeOne(playlistId, [&](Box &b) { return b.put(BoxKey(playlistId), engine::Value(changed.toJson())); });
    } catch (const std::exception &e) {
        logFailure("Error changing folder:", e);
    }
}
