#pragma once

#include <QCoroTask>

// App side of the host's screen brightness. The desktop host implements none of it: every call raises
// PlatformError with code "not-implemented".
class ScreenBrightnessClient {
public:
    static constexpr const char *kChannel = "zentaphor/screen_brightness";

    static QCoro::Task<double> current();
    static QCoro::Task<void> setBrightness(double brightness);
    static QCoro::Task<void> resetBrightness();
};
