#pragma once

// App side of the host service; filled in with the service.
class ShareClient {
public:
    static constexpr const char *kChannel = "zentaphor/share";
};
