#pragma once

// App side of the host service; filled in with the service.
class UrlLauncherClient {
public:
    static constexpr const char *kChannel = "zentaphor/url_launcher";
};
