#pragma once

#include "core/models/media_list_model.h"
#include "features/media_details/data/models/movie_details_model.h"
#include "features/media_details/data/models/series_details_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// Everything the title page fetches from the movie database: the film or series record, the episodes of one
// season and the similar titles. Holds the shared client and no cache of its own. Virtual so tests can script it.
class MediaDetailsRepository {
public:
    explicit MediaDetailsRepository(std::shared_ptr<ApiClient> client);
    virtual ~MediaDetailsRepository();

    // Raise std::runtime_error "Failed to fetch movie details: …" / "Failed to fetch TV series details: …".
    virtual QCoro::Task<MovieDetailsModel> getMovieDetails(qint64 id);
    virtual QCoro::Task<SeriesDetailsModel> getSeriesDetails(qint64 id);
    // Never raises: any failure gives no episodes.
    virtual QCoro::Task<QList<EpisodeModel>> getSeasonEpisodes(qint64 seasonNumber, qint64 seriesId);
    // Never raises: any failure gives an empty list, never a partial one. A cast-filtered answer of 4 titles or
    // fewer is followed by the same query without the cast; the title itself is left out.
    virtual QCoro::Task<QList<MediaListModel>> getSimilars(qint64 id, QList<qint64> genreIds,
                                                           std::optional<qint64> castId, QString mediaType);

protected:
    MediaDetailsRepository() = default;

private:
    std::shared_ptr<ApiClient> m_client;
};
