#pragma once

#include "core/bloc/bloc.h"
#include "features/network/presentation/network_state.h"

#include "engine/channels.h"

#include <QStringList>

#include <functional>
#include <optional>

// Turns the connectivity monitor's reports into an offline flag. Nothing asks for the current state at start:
// until the first report the state is online. A report equal to the previous one is ignored.
class NetworkBloc : public Bloc<NetworkEvent, NetworkState> {
public:
    using ReportHandler = std::function<void(const QStringList &)>;
    // Subscribes `onReport` to the reports; the subscription ends them.
    using Subscribe = std::function<engine::Subscription(ReportHandler onReport)>;

    // Over the host's connectivity monitor.
    explicit NetworkBloc(QObject *parent = nullptr);
    explicit NetworkBloc(const Subscribe &subscribe, QObject *parent = nullptr);

    // Offline: no connection kind at all, or the kind "none".
    static bool isOfflineReport(const QStringList &kinds);

protected:
    void onClose() override;

private:
    void _onReport(const QStringList &kinds);
    void _onNetworkChanged(const NetworkChanged &event);

    engine::Subscription m_subscription;
    std::optional<QStringList> m_lastReport;
};
