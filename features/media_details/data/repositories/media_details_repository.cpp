/*
 * Fetches a title's record, one season's episodes and its similar titles through the shared
 * ApiClient, and turns the JSON answers into models. Each method awaits one or two GET calls,
 * checks the body's shape with the helpers in the anonymous namespace and builds the models from
 * it. The film and series getters wrap any failure in a std::runtime_error whose text names the
 * title kind. The episode and similar-title getters instead log the failure to the debug category
 * and return an empty list.
 */
#include "features/media_details/data/repositories/media_details_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/models/model_read_error.h"

#include <QLoggingCategory>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcMediaDetailsRepository, "zentaphor.media_details.repository")

namespace {

// Any answer whose body is not a JSON object raises here, so every method below fails the same way
// on a list, string or missing body.
engine::ValueMap bodyObject(const ApiResponse &response) {
    if (!response.data.isMap()) throw std::runtime_error("the answer is not a JSON object");
    return response.data.toMap();
}

// The body's `results` (absent or null: none); anything else raises.
engine::ValueList resultsOf(const ApiResponse &response) {
    const engine::Value results = bodyObject(response).value(QStringLiteral("results"));
    if (results.isNull()) return {};
    if (!results.isList()) throw std::runtime_error("results is not a list");
    return results.toList();
}

// Turns a captured exception back into text for the messages below: what() for standard
// exceptions, a fixed phrase for anything else that was thrown.
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

MediaDetailsRepository::MediaDetailsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

MediaDetailsRepository::~MediaDetailsRepository() = default;

QCoro::Task<MovieDetailsModel> MediaDetailsRepository::getMovieDetails(qint64 id) {
    // The cause is captured and the wrapped error is raised after the try. A network failure and a
    // malformed body therefore both reach the caller as one runtime_error with the cause's text
    // appended.
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await m_client->get(ApiConstants::movieDetails(id));
        co_return MovieDetailsModel::fromJson(bodyObject(response));
    } catch (...) {
        failure = std::current_exception();
    }
    // For example, a body that is a list ends as "Failed to fetch movie details: the answer is not
    // a JSON object".
    throw std::runtime_error(("Failed to fetch movie details: " + describe(failure)).toStdString());
}

QCoro::Task<SeriesDetailsModel> MediaDetailsRepository::getSeriesDetails(qint64 id) {
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await m_client->get(ApiConstants::seriesDetails(id));
        co_return SeriesDetailsModel::fromJson(bodyObject(response));
    } catch (...) {
        failure = std::current_exception();
    }
    throw std::runtime_error(("Failed to fetch TV series details: " + describe(failure)).toStdString());
}

// The arguments come season first, then series, while the URL builder takes the series first.
QCoro::Task<QList<EpisodeModel>> MediaDetailsRepository::getSeasonEpisodes(qint64 seasonNumber, qint64 seriesId) {
    try {
        const ApiResponse response = co_await m_client->get(ApiConstants::tvSeasonDetails(seriesId, seasonNumber));
        const engine::Value episodes = bodyObject(response).value(QStringLiteral("episodes"));
        QList<EpisodeModel> out;
        // A missing or null episodes field gives an empty season. A non-list, or any entry that is
        // not an object, fails the whole season, so no partial list is returned.
        if (!episodes.isNull()) {
            if (!episodes.isList()) throw std::runtime_error("episodes is not a list");
            for (const engine::Value &e : episodes.toList()) {
                if (!e.isMap()) throw std::runtime_error("an episode is not an object");
                out.append(EpisodeModel::fromJson(e.toMap()));
            }
        }
        co_return out;
    } catch (...) {
        // The failure is only logged, so the caller sees the same empty list as for a season with
        // no episodes.
        qCDebug(lcMediaDetailsRepository).noquote()
            << QStringLiteral("[MediaDetailsRepository] Season %1 of %2 failed: %3")
                   .arg(seasonNumber)
                   .arg(seriesId)
                   .arg(describe(std::current_exception()));
    }
    co_return QList<EpisodeModel>();
}

QCoro::Task<QList<MediaListModel>> MediaDetailsRepository::getSimilars(qint64 id, QList<qint64> genreIds,
                                                                      std::optional<qint64> castId,
                                                                      QString mediaType) {
    try {
        engine::ValueList results =
            resultsOf(co_await m_client->get(ApiConstants::customHistoryRecommendations(genreIds, id, castId, mediaType)));
        // Only a cast-filtered query of 4 titles or fewer is repeated without the cast, and its
        // titles are appended after the first ones. For example, 3 filtered titles plus 20
        // unfiltered ones give 23 entries before the self-filter, and titles found by both queries
        // are kept twice.
        if (results.size() <= 4 && castId) {
            const engine::ValueList more = resultsOf(
                co_await m_client->get(ApiConstants::customHistoryRecommendations(genreIds, id, std::nullopt, mediaType)));
            results.append(more);
        }
        QList<MediaListModel> out;
        for (const engine::Value &entry : results) {
            if (!entry.isMap()) throw std::runtime_error("a similar title is not an object");
            MediaListModel item = MediaListModel::fromJson(entry.toMap(), mediaType);
            // The title itself is dropped wherever it appears, in either answer.
            if (item.id() != id) out.append(std::move(item));
        }
        co_return out;
    } catch (...) {
        // A failure anywhere, including in the second query, discards the titles already gathered.
        qCDebug(lcMediaDetailsRepository).noquote()
            << QStringLiteral("[MediaDetailsRepository] Similar titles of %1 failed: %2")
                   .arg(id)
                   .arg(describe(std::current_exception()));
    }
    co_return QList<MediaListModel>();
}
