/*
 * Stores the watch history as one map per title id in a box and keeps a decoded, sorted copy in
 * m_read. Reads go through m_read.get, which decodes every record with readAll. Writes go through
 * writeOne, which changes the box and then patches the kept list: it drops the title's entry and
 * inserts what the box now holds under the id at its sorted place. Every public coroutine catches
 * exceptions and logs them, so callers only ever see empty or unchanged results.
 */
#include "features/library/data/library_repository.h"

#include "core/models/iso8601.h"
#include "core/services/box.h"

#include <QLoggingCategory>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcLibraryRepository, "zentaphor.library.repository")

namespace {

std::shared_ptr<Box> historyBox() {
    // Looked up by name on every call, so each operation uses whatever box Boxes returns at that
    // moment.
    return Boxes::box(QString::fromLatin1(LibraryRepository::kBoxName), BoxValueType::Map);
}

// Undated records count as the start of the year 0.
QDateTime watchedAtOrOrigin(const MediaListModel &item) {
    static const QDateTime origin(QDate(0, 1, 1), QTime(0, 0));
    return item.lastWatchedAt().value_or(origin);
}

QList<MediaListModel> readAll(const Box &box) {
    QList<MediaListModel> items;
    for (const engine::Value &value : box.values()) {
        // One bad record fails the whole read, and fetchLibraryItems then answers an empty list.
        if (!value.isMap()) throw std::runtime_error("a history record is not a map");
        items.append(MediaListModel::fromJson(value.toMap()));
    }
    // Sorted here by date only; records with equal dates keep the order box.values() gave.
    return LibraryRepository::sortedByLastWatched(std::move(items));
}

// The history order: latest watched first, then by id, which is the box's key order that the sort keeps.
bool watchedBefore(const MediaListModel &a, const MediaListModel &b) {
    const QDateTime at = watchedAtOrOrigin(a), bt = watchedAtOrOrigin(b);
    // Equal dates fall back to the smaller id first, so upper_bound in writeOne places a record
    // where the full read would.
    return at != bt ? at > bt : a.id() < b.id();
}

void logFailure(const char *what, const std::exception &e) {
    qCDebug(lcLibraryRepository).noquote() << "[LibraryRepository]" << what << e.what();
}

// Whether a report of `seasonNumber` and `episodeNumber` may move the record: it names every number the record
// names. The record's position is its episode's; a report that leaves one of them out may be another episode's.
bool namesTheRecordsEpisode(const engine::ValueMap &record, std::optional<qint64> seasonNumber,
                            std::optional<qint64> episodeNumber) {
    const auto named = [&record](const char *key) {
        const engine::Value *value = record.find(QString::fromLatin1(key));
        return value && !value->isNull();
    };
    // A record with season 2 and episode 5 rejects a report naming only season 2. A record naming
    // neither accepts any report, including one naming both.
    return (seasonNumber || !named("season_number")) && (episodeNumber || !named("episode_number"));
}

engine::ValueMap movedOn(engine::ValueMap record, double progress, qint64 positionMs,
                         std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber) {
    record.insert(QStringLiteral("progress"), progress);
    record.insert(QStringLiteral("last_position_ms"), engine::Value(std::int64_t(positionMs)));
    // The current time becomes the last-watched time, so the moved record goes to the head of the
    // history order.
    record.insert(QStringLiteral("last_watched_at"), formatIso8601(QDateTime::currentDateTime()));
    // A missing season or episode leaves the stored number as it was.
    if (seasonNumber) record.insert(QStringLiteral("season_number"), engine::Value(std::int64_t(*seasonNumber)));
    if (episodeNumber) record.insert(QStringLiteral("episode_number"), engine::Value(std::int64_t(*episodeNumber)));
    return record;
}

}  // namespace

QList<MediaListModel> LibraryRepository::sortedByLastWatched(QList<MediaListModel> items) {
    std::stable_sort(items.begin(), items.end(), [](const MediaListModel &a, const MediaListModel &b) {
        return watchedAtOrOrigin(a) > watchedAtOrOrigin(b);
    });
    return items;
}

template<typename Change>
QCoro::Task<void> LibraryRepository::writeOne(qint64 mediaId, Change change) {
    const std::shared_ptr<Box> box = historyBox();
    // Taken before the change, because the change itself alters the box; afterWrite receives this
    // earlier answer together with the patch.
    const bool current = m_read.isCurrent(*box);
    co_await change(*box);
    m_read.afterWrite(*box, current, [mediaId](QList<MediaListModel> &items, const Box &b) {
        // Drops the old entry first, so a changed date moves the record instead of duplicating it.
        // For a removal, the null read below ends the patch here.
        items.removeIf([mediaId](const MediaListModel &item) { return item.id() == mediaId; });
        const engine::Value stored = b.get(BoxKey(mediaId));
        if (stored.isNull()) return;
        if (!stored.isMap()) throw std::runtime_error("a history record is not a map");
        MediaListModel record = MediaListModel::fromJson(stored.toMap());
        // upper_bound with watchedBefore finds the first entry that belongs after the record,
        // which keeps the list in history order without a full sort.
        items.insert(std::upper_bound(items.begin(), items.end(), record, watchedBefore), std::move(record));
    });
}

QCoro::Task<QList<MediaListModel>> LibraryRepository::fetchLibraryItems() {
    try {
        // A copy: co_return may move from what it is given.
        QList<MediaListModel> items = m_read.get(*historyBox(), readAll);
        co_return items;
    } catch (const std::exception &e) {
        logFailure("Error reading library:", e);
    }
    co_return QList<MediaListModel>();
}

QCoro::Task<std::optional<MediaListModel>> LibraryRepository::fetchItem(qint64 mediaId) {
    std::optional<MediaListModel> record;
    try {
        // Reads the box directly, not the kept list. A stored value that is not a map gives none,
        // just like a missing one.
        const engine::Value stored = historyBox()->get(BoxKey(mediaId));
        if (stored.isMap()) record = MediaListModel::fromJson(stored.toMap());
    } catch (const std::exception &e) {
        logFailure("Error reading a library record:", e);
    }
    co_return record;
}

QCoro::Task<void> LibraryRepository::saveProgress(MediaListModel media) {
    try {
        // media is captured by reference; it lives in this coroutine's frame, which outlasts the
        // awaited writeOne.
        co_await writeOne(media.id(), [&media](Box &box) {
            return box.put(BoxKey(media.id()), engine::Value(media.toJson()));
        });
        qCDebug(lcLibraryRepository).noquote() << "Updated library progress for ID:" << media.id();
    } catch (const std::exception &e) {
        logFailure("Error saving progress:", e);
    }
}

QCoro::Task<void> LibraryRepository::updateProgressById(qint64 mediaId, double progress, qint64 positionMs,
                                                        std::optional<qint64> seasonNumber,
                                                        std::optional<qint64> episodeNumber) {
    try {
        const engine::Value stored = historyBox()->get(BoxKey(mediaId));
        // Returns without writing when there is no record, so nothing is created, or when the
        // report may belong to another episode.
        if (!stored.isMap() || !namesTheRecordsEpisode(stored.toMap(), seasonNumber, episodeNumber)) co_return;
        engine::Value updated(movedOn(stored.toMap(), progress, positionMs, seasonNumber, episodeNumber));
        // updated is moved into the box inside the lambda, which runs while this frame is
        // suspended in writeOne.
        co_await writeOne(mediaId, [&](Box &box) { return box.put(BoxKey(mediaId), std::move(updated)); });
    } catch (const std::exception &e) {
        logFailure("Error updating progress:", e);
    }
}

QCoro::Task<void> LibraryRepository::removeFromLibrary(qint64 mediaId) {
    try {
        co_await writeOne(mediaId, [mediaId](Box &box) { return box.remove(BoxKey(mediaId)); });
    } catch (const std::exception &) {
        qCDebug(lcLibraryRepository).noquote() << "Error removing library item" << mediaId;
    }
}

QCoro::Task<void> LibraryRepository::clearLibrary() {
    try {
        const std::shared_ptr<Box> box = historyBox();
        co_await box->clear();
        // After the clear, the kept list is set to empty directly, so the next fetch decodes
        // nothing.
        m_read.keep(*box, {});
    } catch (const std::exception &e) {
        logFailure("Error clearing library:", e);
    }
}
