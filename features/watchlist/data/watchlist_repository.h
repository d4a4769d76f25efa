#pragma once

#include "core/models/media_list_model.h"

#include <QList>

#include <QCoroTask>

#include <memory>

class Box;

// The watchlist: one MediaListModel record per title id in the unencrypted box `watchlist_box`, opened at the
// first use of any instance and then kept open. Never raises: reads answer false or an empty list, failed writes
// are dropped.
class WatchlistRepository {
public:
    static constexpr const char *kBoxName = "watchlist_box";

    WatchlistRepository() = default;

    QCoro::Task<bool> isInWatchlist(qint64 mediaId);
    // Highest popularity first.
    QCoro::Task<QList<MediaListModel>> fetchWatchlist();
    // Removes the title when its id is saved, otherwise saves it.
    QCoro::Task<void> toggleWatchlist(MediaListModel media);

private:
    static QCoro::Task<std::shared_ptr<Box>> _getBox();
};
