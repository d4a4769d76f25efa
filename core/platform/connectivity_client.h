#pragma once

#include "platform_error.h"

#include "engine/channels.h"

#include <QStringList>

#include <QCoroTask>

#include <functional>

// App side of the host's connectivity monitor. A report is the list of current connection kinds: "wifi",
// "ethernet", "mobile", "other", or just "none" when there is no connection.
class ConnectivityClient {
public:
    static constexpr const char *kChannel = "zentaphor/connectivity";
    static constexpr const char *kEventChannel = "zentaphor/connectivity/changes";

    static QCoro::Task<QStringList> check();
    // The current report soon after subscribing, then one on every change.
    static engine::Subscription subscribe(std::function<void(const QStringList &)> onReport,
                                          std::function<void(const PlatformError &)> onError = {});
};
