#pragma once

#include <variant>

// Before the first report from the connectivity monitor: online.
struct NetworkInitial {
    bool offline = false;
    bool operator==(const NetworkInitial &) const = default;
};
struct NetworkStatusUpdated {
    bool offline = false;
    bool operator==(const NetworkStatusUpdated &) const = default;
};

using NetworkState = std::variant<NetworkInitial, NetworkStatusUpdated>;

// The offline flag every network state carries.
inline bool isOffline(const NetworkState &state) {
    return std::visit([](const auto &s) { return s.offline; }, state);
}

struct NetworkChanged {
    bool offline = false;
};

using NetworkEvent = std::variant<NetworkChanged>;
