#pragma once

// App side of the host service; filled in with the service.
class PackageInfoClient {
public:
    static constexpr const char *kChannel = "zentaphor/package_info";
};
