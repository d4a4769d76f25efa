#pragma once

#include "analytics_event.h"

#include "engine/value.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// Sends analytics events to the own backend (signed, never cached).
class AnalyticsApiService {
public:
    explicit AnalyticsApiService(std::shared_ptr<ApiClient> client);
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // POST backendUrl + "/api/app/analytics"; the answer is not read. Raises ApiError on failure.
    QCoro::Task<void> sendEvent(QString installationId, AnalyticsEvent event, AnalyticsEventDetails details = {},
                                std::optional<QString> appVersion = std::nullopt);

    // installationId, event, then mediaId, mediaType, query, serverId and appVersion when given and not empty.
    static engine::ValueMap buildBody(const QString &installationId, AnalyticsEvent event,
                                      const AnalyticsEventDetails &details, const std::optional<QString> &appVersion);
    static QString endpoint();

private:
    std::shared_ptr<ApiClient> m_client;
};
