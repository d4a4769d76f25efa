#pragma once

#include "core/models/media_list_model.h"

#include <QList>

#include <QCoroTask>

#include <optional>

// The watch history: one MediaListModel record per title id in the encrypted box `library_box`, which start-up
// opens. Never raises: reads answer an empty list, failed writes are dropped.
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
};
