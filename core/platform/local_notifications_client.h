#pragma once

// App side of the host service; filled in with the service.
class NotificationsClient {
public:
    static constexpr const char *kChannel = "zentaphor/local_notifications";
    static constexpr const char *kEventChannel = "zentaphor/local_notifications/actions";
};
