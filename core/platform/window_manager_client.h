#pragma once

// App side of the host service; filled in with the service.
class WindowManagerClient {
public:
    static constexpr const char *kChannel = "zentaphor/window_manager";
    static constexpr const char *kEventChannel = "zentaphor/window_manager/events";
};
