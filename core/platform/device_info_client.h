#pragma once

// App side of the host service; filled in with the service.
class DeviceInfoClient {
public:
    static constexpr const char *kChannel = "zentaphor/device_info";
};
