/*
 * Declares the page's events and states as std::variant alternatives, with copyWith helpers that
 * rebuild a loaded state while keeping its other parts. The order of MediaDetailsState's
 * alternatives matters because MediaDetailsFace::status maps them by index.
 */
#pragma once

#include "core/models/media_list_model.h"
#include "features/media_details/data/models/movie_details_model.h"
#include "features/media_details/data/models/series_details_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct MediaDetailsRequested {
    qint64 id = 0;
    QString mediaType;  // "movie" or "tv"
};

struct MediaSeasonSelected {
    qint64 seriesId = 0;
    qint64 seasonNumber = 0;
};

using MediaDetailsEvent = std::variant<MediaDetailsRequested, MediaSeasonSelected>;

struct MediaDetailsInitial {};
struct MediaDetailsLoading {};
struct MediaDetailsError {};

struct MovieDetailsLoaded {
    MovieDetailsModel details;
    QList<MediaListModel> similarTitles;

    // Keeps the details and replaces the similar titles with the given list.
    MovieDetailsLoaded copyWith(QList<MediaListModel> similar) const { return {details, std::move(similar)}; }
};

struct SeriesDetailsLoaded {
    SeriesDetailsModel details;
    qint64 selectedSeason = 1;
    QList<EpisodeModel> episodes;
    bool isLoadingEpisodes = false;
    QList<MediaListModel> similarTitles;

    // Keeps the details and the similar titles; the episodes unless new ones are given.
    SeriesDetailsLoaded copyWith(bool loading, qint64 season,
                                 std::optional<QList<EpisodeModel>> newEpisodes = std::nullopt) const {
        // For example, copyWith(true, 3) marks season 3 as loading and keeps the old episodes,
        // while copyWith(false, 3, list) stores the list and clears the loading flag.
        return {details, season, newEpisodes ? std::move(*newEpisodes) : episodes, loading, similarTitles};
    }
};

using MediaDetailsState =
    std::variant<MediaDetailsInitial, MediaDetailsLoading, MovieDetailsLoaded, SeriesDetailsLoaded, MediaDetailsError>;
