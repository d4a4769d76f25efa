#pragma once

#include <QCoroTask>

// App side of the host's system output volume.
class OutputVolumeClient {
public:
    static constexpr const char *kChannel = "zentaphor/output_volume";

    // The system output volume, 0 to 1. Raises PlatformError with code "unavailable" when no sound server answers.
    static QCoro::Task<double> getVolume();
    // Not implemented on the desktop: raises PlatformError with code "not-implemented".
    static QCoro::Task<void> setVolume(double volume);
};
