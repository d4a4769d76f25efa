#pragma once

// App side of the host service; filled in with the service.
class ScreenBrightnessClient {
public:
    static constexpr const char *kChannel = "zentaphor/screen_brightness";
};
