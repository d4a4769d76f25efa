#pragma once

#include "core/models/media_list_model.h"
#include "core/services/box_kept_read.h"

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
    // The record under `mediaId`; none when there is none or it does not read.
    QCoro::Task<std::optional<MediaListModel>> fetchItem(qint64 mediaId);
    // Replaces the title's record with `media`.
    QCoro::Task<void> saveProgress(MediaListModel media);
    // Moves an existing record on (progress, position, now as last watched, and season and episode when given);
    // creates nothing. A record naming a season or an episode the report leaves out stays as it was: its
    // position is its own episode's.
    QCoro::Task<void> updateProgressById(qint64 mediaId, double progress, qint64 positionMs,
                                         std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber);
    QCoro::Task<void> removeFromLibrary(qint64 mediaId);
    QCoro::Task<void> clearLibrary();

    // The history order of fetchLibraryItems, for records already read.
    static QList<MediaListModel> sortedByLastWatched(QList<MediaListModel> items);

private:
    // Runs a change of the record under `mediaId`; the kept history moves that one record to what the box now
    // holds under the id.
    template<typename Change>
    QCoro::Task<void> writeOne(qint64 mediaId, Change change);

    BoxKeptRead<QList<MediaListModel>> m_read;  // in history order
};
