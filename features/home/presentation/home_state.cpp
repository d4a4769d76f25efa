/*
 * Builds and changes the home state. loadedFrom makes a fresh loaded state whose shown rows equal
 * the unfiltered ones. applyGenre rebuilds the four shown rows from the unfiltered ones, and
 * selectContinueWatching picks the titles still in progress. Each rule returns a new HomeLoaded
 * and leaves its input untouched. applyGenre writes only through copyWith, which has no field for
 * the unfiltered rows, so those stay as the last load left them.
 */
#include "features/home/presentation/home_state.h"

#include "core/constants/genre_item.h"

#include <cmath>

HomeLoaded HomeLoaded::copyWith(Changes changes) const {
    // Starts from a full copy, so any field whose change is absent keeps its current value.
    HomeLoaded next = *this;
    if (changes.trending) next.trending = std::move(*changes.trending);
    if (changes.indiaTopMovies) next.indiaTopMovies = std::move(*changes.indiaTopMovies);
    if (changes.popularMovies) next.popularMovies = std::move(*changes.popularMovies);
    if (changes.popularSeries) next.popularSeries = std::move(*changes.popularSeries);
    if (changes.continueWatching) next.continueWatching = std::move(*changes.continueWatching);
    // resetGenre wins over a given genre; with neither, the genre stays as it was.
    if (changes.resetGenre)
        next.selectedGenreId.reset();
    else if (changes.selectedGenreId)
        next.selectedGenreId = changes.selectedGenreId;
    return next;
}

namespace home_rules {

namespace {

constexpr double kMinProgress = 0.01;
constexpr double kMaxProgress = 0.95;
constexpr int kMaxContinueWatching = 10;

QList<MediaListModel> matching(const QList<MediaListModel> &items, const QList<qint64> &ids) {
    QList<MediaListModel> kept;
    for (const MediaListModel &item : items) {
        // An item is kept once, at its original position, as soon as any one of its genre ids is
        // in the set. Items with no genre ids are dropped.
        for (qint64 id : item.genreIds()) {
            if (ids.contains(id)) {
                kept.append(item);
                break;
            }
        }
    }
    return kept;
}

}  // namespace

QList<MediaListModel> selectContinueWatching(const QList<MediaListModel> &history) {
    QList<MediaListModel> selected;
    for (const MediaListModel &item : history) {
        const double progress = item.progress();
        // Both bounds are exclusive: 0.01 and 0.95 are skipped and 0.5 is kept. NaN is tested
        // explicitly because every comparison with it is false, so the bounds alone would not
        // exclude it.
        if (std::isnan(progress) || progress <= kMinProgress || progress >= kMaxProgress) continue;
        selected.append(item);
        // Stops at the tenth kept item, so later history entries are never examined.
        if (selected.size() == kMaxContinueWatching) break;
    }
    return selected;
}

HomeLoaded loadedFrom(QList<MediaListModel> trending, QList<MediaListModel> indiaTopMovies,
                      QList<MediaListModel> popularMovies, QList<MediaListModel> popularSeries,
                      QList<MediaListModel> continueWatching) {
    HomeLoaded loaded;
    loaded.trending = loaded.allTrending = std::move(trending);
    loaded.indiaTopMovies = loaded.allIndiaTopMovies = std::move(indiaTopMovies);
    loaded.popularMovies = loaded.allPopularMovies = std::move(popularMovies);
    loaded.popularSeries = loaded.allPopularSeries = std::move(popularSeries);
    loaded.continueWatching = std::move(continueWatching);
    return loaded;
}

HomeLoaded applyGenre(const HomeLoaded &state, std::optional<qint64> genreId) {
    HomeLoaded::Changes changes;
    if (!genreId) {
        changes.trending = state.allTrending;
        changes.indiaTopMovies = state.allIndiaTopMovies;
        changes.popularMovies = state.allPopularMovies;
        changes.popularSeries = state.allPopularSeries;
        changes.resetGenre = true;
        return state.copyWith(std::move(changes));
    }
    // Filters always start from the unfiltered rows. Picking genre A and then genre B shows B's
    // matches from the whole load, not from A's result. continueWatching is left unchanged.
    const QList<qint64> ids = genreMatchSet(*genreId);
    changes.trending = matching(state.allTrending, ids);
    changes.indiaTopMovies = matching(state.allIndiaTopMovies, ids);
    changes.popularMovies = matching(state.allPopularMovies, ids);
    changes.popularSeries = matching(state.allPopularSeries, ids);
    changes.selectedGenreId = genreId;
    return state.copyWith(std::move(changes));
}

}  // namespace home_rules
