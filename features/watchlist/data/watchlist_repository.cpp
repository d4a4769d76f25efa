/*
 * Keeps the watchlist in one Map-typed box whose keys are title ids and whose values are each
 * title's JSON record. Every public method first gets the box through _getBox, catches any
 * std::exception, logs it and falls back to false, an empty list or no change. A read decodes
 * every record and sorts by popularity; a toggle decides between removing and adding by whether
 * the id key is already present.
 */
#include "features/watchlist/data/watchlist_repository.h"

#include "core/services/box.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcWatchlistRepository, "zentaphor.watchlist.repository")

namespace {

QString boxName() { return QString::fromLatin1(WatchlistRepository::kBoxName); }

// Only the value type is set; every other option keeps its default.
BoxOpenOptions plainMapBox() {
    BoxOpenOptions options;
    options.valueType = BoxValueType::Map;
    return options;
}

// Decodes records in the box's value order, then sorts by popularity descending; stable_sort keeps
// box order among equal popularities, so popularities 5, 9, 5 come out as 9, 5, 5 with the two
// fives in their stored order. A value that is not a map throws, and the caller turns that into an
// empty list.
QList<MediaListModel> byPopularity(const Box &box) {
    QList<MediaListModel> items;
    for (const engine::Value &value : box.values()) {
        if (!value.isMap()) throw std::runtime_error("a watchlist record is not a map");
        items.append(MediaListModel::fromJson(value.toMap()));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const MediaListModel &a, const MediaListModel &b) { return a.popularity() > b.popularity(); });
    return items;
}

void logFailure(const char *what, const std::exception &e) {
    qCDebug(lcWatchlistRepository).noquote() << "[WatchlistRepository]" << what << e.what();
}

}  // namespace

QCoro::Task<std::shared_ptr<Box>> WatchlistRepository::_getBox() {
    const QString name = boxName();
    // Reuses the box that is already open, so only the first call opens it.
    if (Boxes::isOpen(name)) co_return Boxes::box(name, BoxValueType::Map);
    co_return co_await Boxes::open(name, plainMapBox());
}

QCoro::Task<bool> WatchlistRepository::isInWatchlist(qint64 mediaId) {
    try {
        const std::shared_ptr<Box> box = co_await _getBox();
        // The key is built from the id alone, the same key toggleWatchlist writes under.
        co_return box->contains(BoxKey(mediaId));
    } catch (const std::exception &e) {
        logFailure("Error checking watchlist:", e);
    }
    // Reached only after a logged failure.
    co_return false;
}

QCoro::Task<QList<MediaListModel>> WatchlistRepository::fetchWatchlist() {
    try {
        const std::shared_ptr<Box> box = co_await _getBox();
        co_return byPopularity(*box);
    } catch (const std::exception &e) {
        logFailure("Error reading watchlist:", e);
    }
    co_return QList<MediaListModel>();
}

QCoro::Task<void> WatchlistRepository::toggleWatchlist(MediaListModel media) {
    try {
        const std::shared_ptr<Box> box = co_await _getBox();
        const BoxKey key(media.id());
        // Because records are keyed by id, a title is stored at most once, and a second toggle of
        // the same id removes it.
        if (box->contains(key)) {
            co_await box->remove(key);
            qCDebug(lcWatchlistRepository).noquote() << "Removed from watchlist ID:" << media.id();
        } else {
            co_await box->put(key, engine::Value(media.toJson()));
            qCDebug(lcWatchlistRepository).noquote() << "Added to watchlist ID:" << media.id();
        }
    } catch (const std::exception &e) {
        logFailure("Error toggling watchlist:", e);
    }
}
