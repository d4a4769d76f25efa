#pragma once

#include "core/models/media_list_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

class ApiClient;

// A failure of a home list carrying the one text the home screen shows.
class HomeMessageError : public std::runtime_error {
public:
    explicit HomeMessageError(QString message)
        : std::runtime_error(message.toStdString()), m_message(std::move(message)) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The four catalogue rows of the home page, each in the order of the service's answer.
struct HomeData {
    QList<MediaListModel> trending;
    QList<MediaListModel> indiaTopMovies;
    QList<MediaListModel> popularMovies;
    QList<MediaListModel> popularSeries;
};

// Fetches the home rows from the movie database over the shared client. Keeps nothing between calls: caching
// is the client's response cache (per request, revalidating, 1 day of staleness, no fallback on failure).
class HomeRepository {
public:
    static constexpr const char *kTrendingFailure = "Failed to fetch trending content";
    static constexpr const char *kPopularMoviesFailure = "Failed to fetch popular movies";
    static constexpr const char *kPopularSeriesFailure = "Failed to fetch popular TV series";

    explicit HomeRepository(std::shared_ptr<ApiClient> client);
    virtual ~HomeRepository() = default;
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // Each raises HomeMessageError, or (for an error answer whose body is neither an object nor empty) an error of
    // another kind.
    QCoro::Task<QList<MediaListModel>> getTrending();
    QCoro::Task<QList<MediaListModel>> getIndiaTopMovies();
    QCoro::Task<QList<MediaListModel>> getPopularMovies();
    QCoro::Task<QList<MediaListModel>> getPopularSeries();

    // Starts the four requests together and waits until all have settled. Raises the failure that arrived first
    // when any failed; there is no partial result. Virtual so a scripted repository can stand in for the service.
    virtual QCoro::Task<HomeData> getHomeData();

    // The values that tell the four list requests apart.
    struct ListRequest;

private:
    QCoro::Task<QList<MediaListModel>> fetchList(ListRequest request);

    std::shared_ptr<ApiClient> m_client;
};
