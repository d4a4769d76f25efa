#pragma once

// App side of the host service; filled in with the service.
class WakeLockClient {
public:
    static constexpr const char *kChannel = "zentaphor/wake_lock";
};
