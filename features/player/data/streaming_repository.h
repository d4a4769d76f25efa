#pragma once

#include "features/player/data/scraper_models.h"

#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The stream backend's servers and their sources, and the movie database's season list. Never raises.
class StreamingRepository {
public:
    // With no client, a new ApiClient of its own.
    explicit StreamingRepository(std::shared_ptr<ApiClient> client = {});

    // GET zumriUrl + "/servers" (cached up to a day, no fallback on failure): the servers with web support, in
    // the backend's order; empty on any failure or a value of the wrong kind anywhere.
    QCoro::Task<QList<ScraperServer>> getServers();
    // GET zumriUrl + "/sources/" + id (provider, type, and s/e/season/episode for an episode; cached up to two
    // hours): the sources with an address, "hindi" labels first. None on a failure, a scraper "error", or no
    // sources at all.
    QCoro::Task<std::optional<QList<ScraperSource>>> getSources(qint64 tmdbId, QString mediaType, QString provider,
                                                                std::optional<int> season = {},
                                                                std::optional<int> episode = {});
    // Asks every server at once; the servers that gave at least one source, in the given order.
    QCoro::Task<QList<ServerSourcesResult>> getSourcesFromServers(qint64 tmdbId, QString mediaType,
                                                                  std::optional<int> season,
                                                                  std::optional<int> episode,
                                                                  QList<ScraperServer> servers);
    // Every source may be played: the same list.
    QList<ScraperSource> filterPlayableSources(const QList<ScraperSource> &sources) const;
    // Season number -> episode count of a series (cached up to a day).
    QCoro::Task<QMap<int, int>> getSeasonEpisodeCounts(qint64 tmdbId);

private:
    std::shared_ptr<ApiClient> m_client;
};
