#pragma once

#include <QCoroTask>

// App side of the host's wake lock: keeps the display awake while enabled. Failures raise PlatformError.
class WakeLockClient {
public:
    static constexpr const char *kChannel = "zentaphor/wake_lock";

    static QCoro::Task<void> enable();
    static QCoro::Task<void> disable();
    static QCoro::Task<bool> isEnabled();
};
