#pragma once

// App side of the host service; filled in with the service.
class SecureStorageClient {
public:
    static constexpr const char *kChannel = "zentaphor/secure_storage";
};
