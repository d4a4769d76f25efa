/*
 * Fetches the live-sports events with the shared web-service client and reads the answer's
 * envelope into event records. getEvents() passes the body to readEvents(), which is static so it
 * can be used without a client.
 */
#include "features/live_sports/data/repositories/live_sports_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"

#include <stdexcept>

LiveSportsRepository::LiveSportsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

LiveSportsRepository::~LiveSportsRepository() = default;

QCoro::Task<QList<LiveEventModel>> LiveSportsRepository::getEvents() {
    const QString address = ApiConstants::liveSportsEvents();
    // The client must be non-null. Errors from the request propagate out of the task unchanged.
    const ApiResponse response = co_await m_client->get(address);
    co_return readEvents(response.data);
}

QList<LiveEventModel> LiveSportsRepository::readEvents(const engine::Value &body, const QDateTime &readingTime) {
    if (!body.isMap()) throw std::runtime_error("Invalid sports API response");
    // Only a boolean true passes: a text "true" or the number 1 raises, with the `error` text or
    // the fixed message.
    const engine::Value success = body[QStringLiteral("success")];
    if (!success.isBool() || !success.toBool()) {
        const std::optional<QString> error = liveTextOf(body[QStringLiteral("error")]);
        throw std::runtime_error(error.value_or(QStringLiteral("Failed to load live sports events")).toStdString());
    }
    QList<LiveEventModel> events;
    const engine::Value data = body[QStringLiteral("data")];
    // A missing or non-list `data` gives an empty list rather than an error.
    if (!data.isList()) return events;
    for (const engine::Value &entry : data.toList()) {
        if (entry.isMap()) events.append(LiveEventModel::fromJson(entry.toMap(), readingTime));
    }
    return events;
}
