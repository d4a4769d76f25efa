/*
 * Fetches the web-player list from the backend and turns it into a filtered, sorted list of
 * StreamingServer values. Every exception, from the request, a malformed list or an entry's
 * reader, lands in one exception pointer, is logged and answered with an empty list, so callers
 * see failure and an empty list alike.
 */
#include "features/streaming_server/data/streaming_server_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/models/model_read_error.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcStreamingServers, "zentaphor.streaming_server")

StreamingServerRepository::StreamingServerRepository(std::shared_ptr<ApiClient> client)
    : m_client(client ? std::move(client) : std::make_shared<ApiClient>()) {}

QCoro::Task<QList<StreamingServer>> StreamingServerRepository::fetchServers() {
    using namespace std::chrono_literals;
    std::exception_ptr failure;
    try {
        ApiRequestOptions options;
        // The response may be cached for 86400 seconds, one day.
        options.cache = CacheOptions::revalidating(86400s);
        const ApiResponse response = co_await m_client->get(
            ApiConstants::backendUrl() + QStringLiteral("/api/app/servers"), QueryParameters(), std::move(options));
        // Compared with engine::Value(true), so a missing key or a non-boolean value gives an
        // empty list without logging.
        if (response.data[QStringLiteral("success")] != engine::Value(true)) co_return {};
        const engine::Value list = response.data[QStringLiteral("servers")];
        // Thrown rather than returned, so a malformed body is logged as an error.
        if (!list.isList())
            throw ModelReadError(ModelReadError::Kind::WrongKind, QStringLiteral("\"servers\" is not a list"));
        QList<StreamingServer> servers;
        for (const engine::Value &item : list.toList()) {
            if (!item.isMap())
                throw ModelReadError(ModelReadError::Kind::WrongKind, QStringLiteral("a web player is not an object"));
            StreamingServer server = StreamingServer::fromJson(item.toMap());
            // Disabled players are dropped silently; players without an http(s) address are
            // dropped with a debug line.
            if (!server.enabled) continue;
            if (!server.hasWebAddress()) {
                qCDebug(lcStreamingServers) << "[StreamingServerRepository] Skipping a web player without an http(s) address";
                continue;
            }
            servers.append(std::move(server));
        }
        // stable_sort keeps backend order among equal priorities: A(0), B(1), C(0) become A, C, B.
        std::stable_sort(servers.begin(), servers.end(),
                         [](const StreamingServer &a, const StreamingServer &b) { return a.priority < b.priority; });
        co_return servers;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only after the catch, since the try returns on every other path.
    qCDebug(lcStreamingServers).noquote() << "[StreamingServerRepository] Error fetching web players:"
                                          << describeFailure(failure);
    co_return {};
}
