/*
 * Reports connection kinds from Qt's network information backend when one supporting reachability
 * loads, and otherwise from a scan of the network interfaces. A "check" call answers the current
 * kinds. Listening sends the current kinds at once and then reports changes: backend signals, or a
 * 5 s poll that runs only while reporting from interfaces and someone listens, trigger update,
 * which forwards a list only when it differs from the last one sent. Both handlers hold a QPointer
 * to the service, so calls after its destruction answer an error instead of touching a dead
 * object.
 */
#include "connectivity.h"

#include "engine/registry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcConnectivity, "zentaphor.host.connectivity")

namespace host {

std::optional<QStringList> connectionKinds(QNetworkInformation::Reachability reachability,
                                           QNetworkInformation::TransportMedium medium) {
    using R = QNetworkInformation::Reachability;
    using T = QNetworkInformation::TransportMedium;
    // An unknown reachability yields no answer, so the caller falls back to the interfaces;
    // Disconnected is reported as just "none".
    switch (reachability) {
    case R::Unknown:
        return std::nullopt;
    case R::Disconnected:
        return QStringList{QStringLiteral("none")};
    case R::Local:
    case R::Site:
    case R::Online:
        break;
    }
    // Any connected state maps by medium. For example, Online with WiFi gives ["wifi"], while Site
    // with Bluetooth gives ["other"].
    switch (medium) {
    case T::Ethernet: return QStringList{QStringLiteral("ethernet")};
    case T::WiFi: return QStringList{QStringLiteral("wifi")};
    case T::Cellular: return QStringList{QStringLiteral("mobile")};
    case T::Bluetooth:
    case T::Unknown: break;
    }
    return QStringList{QStringLiteral("other")};
}

QStringList connectionKindsFromInterfaces(const QList<InterfaceFacts> &interfaces) {
    // The first usable interface decides. If only loopback is up with an address, the answer is
    // "none"; an ethernet interface that is up, running and has one address gives "other".
    for (const InterfaceFacts &i : interfaces) {
        const bool usable = i.flags.testFlag(QNetworkInterface::IsUp) && i.flags.testFlag(QNetworkInterface::IsRunning) &&
                            !i.flags.testFlag(QNetworkInterface::IsLoopBack) && i.addressCount > 0;
        if (usable) return {QStringLiteral("other")};
    }
    return {QStringLiteral("none")};
}

namespace {

constexpr int kInterfacePollMs = 5000;

class ConnectivityService : public QObject {
public:
    explicit ConnectivityService(QObject *parent) : QObject(parent) {
        // Tries the default backend first, then any backend that offers reachability; an instance
        // already loaded elsewhere is reused.
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        QNetworkInformation *info = QNetworkInformation::instance();
        if (info && info->supports(QNetworkInformation::Feature::Reachability)) {
            m_info = info;
            connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { update(); });
            connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { update(); });
            qCDebug(lcConnectivity) << "[Connectivity] backend" << info->backendName();
        } else {
            qCInfo(lcConnectivity) << "[Connectivity] No network information backend; reporting from the network "
                                      "interfaces, checked every"
                                   << kInterfacePollMs << "ms while listened to.";
        }
        // The timer is only configured here; updatePolling decides whether it runs.
        m_poll.setInterval(kInterfacePollMs);
        connect(&m_poll, &QTimer::timeout, this, [this] { update(); });
    }

    QStringList current() {
        if (m_info) {
            if (auto kinds = connectionKinds(m_info->reachability(), m_info->transportMedium())) {
                // Recording the source tells updatePolling whether polling is needed. A backend
                // whose reachability turns unknown switches the service to the interfaces, and
                // therefore to polling.
                m_fromInterfaces = false;
                return *kinds;
            }
        }
        m_fromInterfaces = true;
        QList<InterfaceFacts> facts;
        const auto all = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &i : all) facts.append({i.flags(), i.addressEntries().size()});
        return connectionKindsFromInterfaces(facts);
    }

    void listen(engine::EventSinkPtr sink) {
        m_sink = std::move(sink);
        // A second listen replaces the earlier sink, and the new listener always gets an initial
        // report, even if nothing has changed.
        m_last = current();
        m_sink->success(toValue(m_last));
        updatePolling();
    }

    void cancel() {
        m_sink.reset();
        m_poll.stop();
    }

    static engine::Value toValue(const QStringList &kinds) {
        engine::ValueList list;
        for (const QString &k : kinds) list.append(k);
        return list;
    }

private:
    void update() {
        if (!m_sink) return;
        const QStringList now = current();
        // Polling is re-evaluated before the comparison on every update, because the source can
        // switch between backend and interfaces even when the kinds stay the same.
        updatePolling();
        if (now == m_last) return;
        m_last = now;
        m_sink->success(toValue(now));
    }

    // Interfaces give no change notice, so they are checked periodically while someone listens.
    void updatePolling() {
        if (m_sink && m_fromInterfaces) {
            if (!m_poll.isActive()) m_poll.start();
        } else {
            m_poll.stop();
        }
    }

    QPointer<QNetworkInformation> m_info;
    engine::EventSinkPtr m_sink;
    QStringList m_last;
    QTimer m_poll;
    bool m_fromInterfaces = true;
};

}  // namespace

void registerConnectivity(engine::Registrar *registrar) {
    auto *service = new ConnectivityService(registrar);
    // The registrar owns the service as its Qt parent; the guard lets late calls find it gone.
    QPointer<ConnectivityService> guard(service);
    engine::Messenger *messenger = registrar->messenger();
    messenger->setMethodHandler(QStringLiteral("zentaphor/connectivity"),
                                [guard](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                    if (call.method != QLatin1String("check")) return result->notImplemented();
                                    if (!guard) return result->error(QStringLiteral("gone"),
                                                                     QStringLiteral("The connectivity monitor is gone."));
                                    result->success(ConnectivityService::toValue(guard->current()));
                                });
    messenger->setStreamHandler(QStringLiteral("zentaphor/connectivity/changes"),
                                {[guard](const engine::Value &, engine::EventSinkPtr sink) -> std::optional<QString> {
                                     if (!guard) return QStringLiteral("The connectivity monitor is gone.");
                                     guard->listen(std::move(sink));
                                     return std::nullopt;
                                 },
                                 [guard](const engine::Value &) {
                                     if (guard) guard->cancel();
                                 }});
}

}  // namespace host
