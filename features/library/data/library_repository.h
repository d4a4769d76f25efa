#pragma once

#include "core/models/media_list_model.h"

#include <QList>

#include <QCoroTask>

#include <optional>

// The watch history: one MediaListModel record per title id in the encrypted box `library_box`, which start-up
// opens. Never raises: reads answer an empty list, failed writes are dropped. What it read is kept for as long as
// the box is unchanged, and its own writes update the kept list by the one record they wrote, so reading the
// history again after a change decodes no record twice.
class LibraryRepository {
public:
    static constexpr const char *kBoxName = "library_box";

    LibraryRepository() = default;

    // Every record, latest `last_watched_at` first (undated records last); empty when the box is not open or any
    // record does not read.
    QCoro::Task<QList<MediaListModel>> fetchLibraryItems();
    // Replaces the title's record with `media`.
    QCoro::Task<void> saveProgress(MediaListModel media);
    // Moves an existing record on (progress, position, now as last watched, and season and episode when given);
    // creates nothing.
    QCoro::Task<void> updateProgressById(qint64 mediaId, double progress, qint64 positionMs,
                                         std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber);
    QCoro::Task<void> removeFromLibrary(qint64 mediaId);
    QCoro::Task<void> clearLibrary();

    // The history order of fetchLibraryItems, for records already read.
    static QList<MediaListModel> sortedByLastWatched(QList<MediaListModel> items);

private:
    struct Read {
        quint64 revision = 0;
        QList<MediaListModel> items;  // in history order
    };
    // Runs a write of the record under `mediaId`; when the kept list was the box's before it, moves that one
    // record in the list to what the box now holds under the id.
    template<typename Write>
    QCoro::Task<void> writeOne(qint64 mediaId, Write write);

    std::optional<Read> m_read;
};
