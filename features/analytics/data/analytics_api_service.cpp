/*
 * Builds an analytics request body from the installation id, the event's wire name and the
 * optional details, and posts it to the backend's analytics address through the held client. The
 * answer is awaited but never read, and nothing here catches, so anything the post raises reaches
 * the caller.
 */
#include "features/analytics/data/analytics_api_service.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"

namespace {

void insertIfPresent(engine::ValueMap &body, const char *key, const std::optional<QString> &value) {
    // Absent and empty texts are both left out, so no key is sent with an empty value: a query of
    // "" sends no "query" key at all.
    if (value && !value->isEmpty()) body.insert(QString::fromLatin1(key), *value);
}

}  // namespace

AnalyticsApiService::AnalyticsApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString AnalyticsApiService::endpoint() { return ApiConstants::backendUrl() + QStringLiteral("/api/app/analytics"); }

engine::ValueMap AnalyticsApiService::buildBody(const QString &installationId, AnalyticsEvent event,
                                                const AnalyticsEventDetails &details,
                                                const std::optional<QString> &appVersion) {
    engine::ValueMap body;
    body.insert(QStringLiteral("installationId"), installationId);
    body.insert(QStringLiteral("event"), analyticsEventWireName(event));
    insertIfPresent(body, "mediaId", details.mediaId);
    insertIfPresent(body, "mediaType", details.mediaType);
    insertIfPresent(body, "query", details.query);
    insertIfPresent(body, "serverId", details.serverId);
    insertIfPresent(body, "appVersion", appVersion);
    return body;
}

QCoro::Task<void> AnalyticsApiService::sendEvent(QString installationId, AnalyticsEvent event,
                                                 AnalyticsEventDetails details, std::optional<QString> appVersion) {
    engine::Value body = buildBody(installationId, event, details, appVersion);
    const QString address = endpoint();
    co_await m_client->post(address, std::move(body));
}
