#pragma once

#include "core/models/media_list_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct HomeLoadRequested {};
struct HomeRefreshRequested {};
struct HomeGenreSelected {
    std::optional<qint64> genreId;  // none: "All"
};
struct HomeUpdateContinueWatchingRequested {};

using HomeEvent =
    std::variant<HomeLoadRequested, HomeRefreshRequested, HomeGenreSelected, HomeUpdateContinueWatchingRequested>;

struct HomeInitial {};
struct HomeLoading {};
struct HomeError {
    QString message;
};

// The catalogue rows as shown (filtered by the selected genre), the same rows unfiltered as the last load or
// refresh returned them (the hero reads allIndiaTopMovies), the selected genre and continue watching.
struct HomeLoaded {
    QList<MediaListModel> trending;
    QList<MediaListModel> indiaTopMovies;
    QList<MediaListModel> popularMovies;
    QList<MediaListModel> popularSeries;
    QList<MediaListModel> allTrending;
    QList<MediaListModel> allIndiaTopMovies;
    QList<MediaListModel> allPopularMovies;
    QList<MediaListModel> allPopularSeries;
    std::optional<qint64> selectedGenreId;
    QList<MediaListModel> continueWatching;

    // What copyWith replaces: a given list replaces its field; `resetGenre` clears the genre whatever
    // `selectedGenreId` says, otherwise a given genre replaces it. The unfiltered rows are always kept.
    struct Changes {
        std::optional<QList<MediaListModel>> trending;
        std::optional<QList<MediaListModel>> indiaTopMovies;
        std::optional<QList<MediaListModel>> popularMovies;
        std::optional<QList<MediaListModel>> popularSeries;
        std::optional<QList<MediaListModel>> continueWatching;
        std::optional<qint64> selectedGenreId;
        bool resetGenre = false;
    };
    HomeLoaded copyWith(Changes changes) const;
};

using HomeState = std::variant<HomeInitial, HomeLoading, HomeLoaded, HomeError>;

// Pure rules of the home holder.
namespace home_rules {

// Items with progress strictly between 0.01 and 0.95, in the given order, at most 10.
QList<MediaListModel> selectContinueWatching(const QList<MediaListModel> &history);
// The rows of a new load: shown = unfiltered, no genre.
HomeLoaded loadedFrom(QList<MediaListModel> trending, QList<MediaListModel> indiaTopMovies,
                      QList<MediaListModel> popularMovies, QList<MediaListModel> popularSeries,
                      QList<MediaListModel> continueWatching);
// The shown rows filtered from the unfiltered ones (none: all of them).
HomeLoaded applyGenre(const HomeLoaded &state, std::optional<qint64> genreId);

}  // namespace home_rules
