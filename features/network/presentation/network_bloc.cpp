/*
 * Turns connectivity reports into bloc events. A subscribe function passes each report to
 * _onReport, which drops reports that arrive after close or repeat the previous one. Otherwise it
 * adds a NetworkChanged event, whose handler emits NetworkStatusUpdated with the offline flag. The
 * default constructor subscribes to the host monitor and logs its errors, and onClose cancels the
 * subscription.
 */
#include "features/network/presentation/network_bloc.h"

#include "core/platform/connectivity_client.h"
#include "core/platform/platform_error.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetwork, "zentaphor.network")

namespace {

// Errors the monitor reports after subscribing are only logged here; a PlatformError thrown by the
// subscribe call itself is caught in the constructor instead.
engine::Subscription subscribeToMonitor(NetworkBloc::ReportHandler onReport) {
    return ConnectivityClient::subscribe(std::move(onReport), [](const PlatformError &error) {
        qCDebug(lcNetwork).noquote() << "[NetworkBloc] Connectivity error:" << error.message();
    });
}

}  // namespace

NetworkBloc::NetworkBloc(QObject *parent) : NetworkBloc(Subscribe(subscribeToMonitor), parent) {}

NetworkBloc::NetworkBloc(const Subscribe &subscribe, QObject *parent) : Bloc(NetworkInitial{}, parent) {
    // The handler is registered before subscribing, so a report delivered during the subscribe
    // call already finds a handler for its event.
    on<NetworkChanged>(&NetworkBloc::_onNetworkChanged);
    try {
        m_subscription = subscribe([this](const QStringList &kinds) { _onReport(kinds); });
    } catch (const PlatformError &error) {
        // Without a monitor the state stays online.
        qCDebug(lcNetwork).noquote() << "[NetworkBloc] No connectivity monitor:" << error.message();
    }
}

bool NetworkBloc::isOfflineReport(const QStringList &kinds) {
    return kinds.isEmpty() || kinds.contains(QLatin1String("none"));
}

// Cancelling here is what stops later reports from reaching _onReport through the captured this.
void NetworkBloc::onClose() { m_subscription.cancel(); }

void NetworkBloc::_onReport(const QStringList &kinds) {
    // m_lastReport starts empty, so the first report always passes; e.g. {"wifi"} reported twice
    // gives one event, and {"wifi"} then {} gives two.
    if (isClosed() || m_lastReport == kinds) return;
    m_lastReport = kinds;
    // An empty list counts as offline too, so a report listing no connection kinds emits offline =
    // true.
    add(NetworkChanged{isOfflineReport(kinds)});
}

void NetworkBloc::_onNetworkChanged(const NetworkChanged &event) { emit(NetworkStatusUpdated{event.offline}); }
