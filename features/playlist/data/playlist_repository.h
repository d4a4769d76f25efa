#pragma once

#include "core/services/box_kept_read.h"
#include "features/playlist/data/playlist_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

// The custom folders: one PlaylistModel record per folder id in the encrypted box `playlists_box`, which
// start-up opens. The three default folders are written whenever the box is found empty. Never raises: reads
// answer an empty list, failed writes are dropped. What it read is kept for as long as the box is unchanged; a
// toggle or a deletion updates the kept folders by the one it changed.
class PlaylistRepository {
public:
    static constexpr const char *kBoxName = "playlists_box";

    // Milliseconds since the epoch, the id of a new folder.
    using Clock = std::function<qint64()>;

    // `clock` defaults to the system clock.
    explicit PlaylistRepository(Clock clock = {});
    virtual ~PlaylistRepository() = default;

    // Every folder in key order ("1", the folders made by the user oldest first, "2", "3"); the defaults are
    // written first when the box is empty. Empty when the box is not open or any folder does not read.
    virtual QCoro::Task<QList<PlaylistModel>> fetchPlaylists();
    // A new empty folder under the current millisecond; a millisecond already taken moves on to the next free one.
    virtual QCoro::Task<void> createPlaylist(QString title, QString iconName);
    virtual QCoro::Task<void> deletePlaylist(QString playlistId);
    // Appends the title to the folder, or removes the first title of the same id; nothing when there is no folder.
    virtual QCoro::Task<void> toggleMediaInPlaylist(QString playlistId, MediaListModel media);

    // The three folders an empty box receives, in key order.
    static QList<PlaylistModel> defaultPlaylists();

private:
    static std::shared_ptr<Box> _getBox();
    // Runs a change of the folder under `playlistId`; the kept folders replace or drop that one folder as the box
    // now holds it.
    template<typename Change>
    QCoro::Task<void> writeOne(const QString &playlistId, Change change);

    Clock m_clock;
    BoxKeptRead<QList<PlaylistModel>> m_read;  // in key order
};
