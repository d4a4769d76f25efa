#pragma once

// App side of the host service; filled in with the service.
class ConnectivityClient {
public:
    static constexpr const char *kChannel = "zentaphor/connectivity";
    static constexpr const char *kEventChannel = "zentaphor/connectivity/changes";
};
