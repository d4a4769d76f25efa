#pragma once

#include "analytics_api_service.h"
#include "analytics_event.h"

#include "core/services/serial_gate.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Box;

// The one entry point for usage events. Each event carries the installation identifier, made once per
// installation and kept in `analytics_box` under `installation_id`. Every failure is swallowed.
class AnalyticsRepository {
public:
    static constexpr const char *kBoxName = "analytics_box";
    static constexpr const char *kInstallationIdKey = "installation_id";

    // Answers the installed application's version text.
    using VersionReader = std::function<QCoro::Task<QString>()>;

    // `readVersion` empty: the host's package information.
    explicit AnalyticsRepository(std::shared_ptr<AnalyticsApiService> api, VersionReader readVersion = {});

    // Sends one event; returns when the request has finished or failed, never raising.
    QCoro::Task<void> sendEvent(AnalyticsEvent event, AnalyticsEventDetails details = {});

    // The identifier; runs init() first when none is held. Initialisation runs once per process: callers
    // arriving while it runs wait for it; after a failed one this raises.
    QCoro::Task<QString> getInstallationId();

    // Takes the open `analytics_box`; reads the stored identifier, or creates, stores and keeps a new one and
    // then the application's version.
    QCoro::Task<void> init();

    // "zt_" + milliseconds since the epoch + "_" + 32 lower-case hexadecimal digits of secure random bytes.
    static QString generateInstallationId(qint64 millisecondsSinceEpoch);

    std::optional<QString> installationId() const { return m_installationId; }
    std::optional<QString> appVersion() const { return m_appVersion; }

private:
    std::shared_ptr<AnalyticsApiService> m_api;
    VersionReader m_readVersion;
    std::shared_ptr<Box> m_box;
    std::optional<QString> m_installationId;
    std::optional<QString> m_appVersion;
    bool m_initAttempted = false;
    bool m_initFinished = false;
    SerialGate m_initGate;
};
