/*
 * Fetches the stream backend's server list, the sources per server and a series' season counts
 * through one shared ApiClient, each request with a cache age. Every coroutine catches all
 * exceptions, logs them under one category and returns an empty or absent result, so callers see
 * data or nothing. Shape checks on a response throw ModelReadError inside the try, so they end in
 * the same fallback. getSourcesFromServers fans one getSources call out per server, using each
 * server's scraper key as the provider.
 */
#include "features/player/data/streaming_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/models/model_read_error.h"
#include "core/playback/wire_values.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcStreamingRepository, "zentaphor.player.repository")

namespace {

using namespace std::chrono_literals;

// Wraps CacheOptions::revalidating for a given age. Callers pass a day (86400 s) for servers and
// season counts and two hours (7200 s) for sources.
ApiRequestOptions cachedFor(std::chrono::seconds maxStale) {
    ApiRequestOptions options;
    options.cache = CacheOptions::revalidating(maxStale);
    return options;
}

// Accepts a 200, or any response served from the cache whatever its status code.
bool readable(const ApiResponse &response) { return response.statusCode == 200 || response.fromCache; }

// Throws instead of returning, so each shape check below jumps straight to its coroutine's catch
// and empty result.
[[noreturn]] void malformed(const QString &what) {
    throw ModelReadError(ModelReadError::Kind::WrongKind, what);
}

}  // namespace

// A null client is replaced here, so m_client is never null inside the coroutines.
StreamingRepository::StreamingRepository(std::shared_ptr<ApiClient> client)
    : m_client(client ? std::move(client) : std::make_shared<ApiClient>()) {}

QCoro::Task<QList<ScraperServer>> StreamingRepository::getServers() {
    std::exception_ptr failure;
    try {
        const ApiResponse response =
            co_await m_client->get(ApiConstants::zumriUrl() + QStringLiteral("/servers"), QueryParameters(),
                                   cachedFor(86400s));
        // A non-readable answer or a null body is an ordinary empty list, returned without a log
        // line.
        if (!readable(response) || response.data.isNull()) co_return {};
        if (!response.data.isMap()) malformed(QStringLiteral("the server list is not an object"));
        const engine::Value list = response.data[QStringLiteral("servers")];
        if (list.isNull()) co_return {};
        if (!list.isList()) malformed(QStringLiteral("\"servers\" is not a list"));
        QList<ScraperServer> servers;
        for (const engine::Value &item : list.toList()) {
            if (!item.isMap()) malformed(QStringLiteral("a server is not an object"));
            ScraperServer server = ScraperServer::fromJson(item.toMap());
            // Servers without web support are dropped only after parsing, so a malformed one still
            // fails the whole list.
            if (server.webSupport) servers.append(std::move(server));
        }
        qCDebug(lcStreamingRepository).noquote() << QStringLiteral("Loaded %1 servers").arg(servers.size());
        co_return servers;
    } catch (...) {
        failure = std::current_exception();
    }
    qCDebug(lcStreamingRepository).noquote() << "Error fetching servers:" << describeFailure(failure);
    co_return {};
}

QCoro::Task<std::optional<QList<ScraperSource>>> StreamingRepository::getSources(qint64 tmdbId, QString mediaType,
                                                                                 QString provider,
                                                                                 std::optional<int> season,
                                                                                 std::optional<int> episode) {
    // Season and episode are sent only for a tv item that has both numbers; a tv item missing
    // either is asked for as a movie.
    const bool isEpisode = mediaType == QLatin1String("tv") && season && episode;
    QueryParameters query;
    query.insert(QStringLiteral("provider"), provider);
    query.insert(QStringLiteral("type"), isEpisode ? QStringLiteral("tv") : QStringLiteral("movie"));
    if (isEpisode) {
        // The short and the long names carry the same numbers: season 2, episode 5 adds s=2, e=5,
        // season=2 and episode=5.
        query.insert(QStringLiteral("s"), std::int64_t(*season));
        query.insert(QStringLiteral("e"), std::int64_t(*episode));
        query.insert(QStringLiteral("season"), std::int64_t(*season));
        query.insert(QStringLiteral("episode"), std::int64_t(*episode));
    }
    std::exception_ptr failure;
    try {
        const ApiResponse response =
            co_await m_client->get(ApiConstants::zumriUrl() + QStringLiteral("/sources/") + QString::number(tmdbId),
                                   query, cachedFor(7200s));
        // A response that is unreadable or not an object skips this block and reaches the log
        // below with no exception text, because failure stays null.
        if (readable(response) && response.data.isMap()) {
            const engine::Value error = response.data[QStringLiteral("error")];
            if (!error.isNull()) {
                qCDebug(lcStreamingRepository).noquote()
                    << "Scraper returned an error for " + provider + ": " + wirevalue::textOf(error);
                co_return std::nullopt;
            }
            const engine::Value list = response.data[QStringLiteral("sources")];
            // An empty list is treated like a missing one and gives none, not an empty list.
            if (list.isNull() || (list.isList() && list.toList().isEmpty())) co_return std::nullopt;
            if (!list.isList()) malformed(QStringLiteral("\"sources\" is not a list"));
            QList<ScraperSource> sources;
            for (const engine::Value &item : list.toList()) {
                if (!item.isMap()) malformed(QStringLiteral("a source is not an object"));
                ScraperSource source = ScraperSource::fromJson(item.toMap());
                // Sources whose address is blank after trimming are dropped. If every source is
                // dropped, an empty list is returned rather than none.
                if (!source.orgUri.trimmed().isEmpty()) sources.append(std::move(source));
            }
            // The comparator is true only for a hindi label before a non-hindi one, matched in any
            // case. stable_sort therefore moves those labels to the front and keeps the backend's
            // order inside each group: [A, Hindi B, C, hindi D] becomes [Hindi B, hindi D, A, C].
            std::stable_sort(sources.begin(), sources.end(), [](const ScraperSource &a, const ScraperSource &b) {
                return a.label.toLower().contains(QLatin1String("hindi")) &&
                       !b.label.toLower().contains(QLatin1String("hindi"));
            });
            qCDebug(lcStreamingRepository).noquote()
                << QStringLiteral("Found %1 sources from %2").arg(sources.size()).arg(provider);
            co_return sources;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    qCDebug(lcStreamingRepository).noquote() << "Failed to extract sources for provider: " + provider
                                             << (failure ? describeFailure(failure) : QString());
    co_return std::nullopt;
}

QCoro::Task<QList<ServerSourcesResult>> StreamingRepository::getSourcesFromServers(qint64 tmdbId, QString mediaType,
                                                                                   std::optional<int> season,
                                                                                   std::optional<int> episode,
                                                                                   QList<ScraperServer> servers) {
    if (servers.isEmpty()) co_return {};
    // Every request is started before the first is awaited, so all are in flight together.
    std::vector<QCoro::Task<std::optional<QList<ScraperSource>>>> pending;
    pending.reserve(size_t(servers.size()));
    for (const ScraperServer &server : servers)
        pending.push_back(getSources(tmdbId, mediaType, server.scraper, season, episode));
    QList<ServerSourcesResult> results;
    for (qsizetype i = 0; i < servers.size(); ++i) {
        std::optional<QList<ScraperSource>> sources;
        try {
            // Awaiting in index order keeps the results in the servers' order, whichever request
            // finishes first. A throw from one task leaves its sources empty, so only that server
            // is skipped.
            sources = co_await std::move(pending[size_t(i)]);
        } catch (...) {
            qCDebug(lcStreamingRepository).noquote()
                << "Server " + servers[i].name + " failed during parallel resolution";
        }
        // A server that gave none or an empty list is left out, so the result can be shorter than
        // servers.
        if (sources && !sources->isEmpty()) results.append(ServerSourcesResult{servers[i], *sources});
    }
    co_return results;
}

QList<ScraperSource> StreamingRepository::filterPlayableSources(const QList<ScraperSource> &sources) const {
    return sources;
}

QCoro::Task<QMap<int, int>> StreamingRepository::getSeasonEpisodeCounts(qint64 tmdbId) {
    std::exception_ptr failure;
    try {
        const ApiResponse response =
            co_await m_client->get(ApiConstants::seriesSeasons(tmdbId), QueryParameters(), cachedFor(86400s));
        // A 200 or a 304 is parsed; any other status gives an empty map without a log line.
        if (response.statusCode == 200 || response.statusCode == 304) {
            const QMap<int, int> counts = wirevalue::seasonEpisodeCounts(response.data);
            if (counts.isEmpty())
                qCDebug(lcStreamingRepository).noquote() << "TMDB returned no seasons for " + QString::number(tmdbId);
            co_return counts;
        }
        co_return {};
    } catch (...) {
        failure = std::current_exception();
    }
    qCDebug(lcStreamingRepository).noquote() << "Error fetching season episode counts:" << describeFailure(failure);
    co_return {};
}
