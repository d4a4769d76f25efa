#pragma once

#include <QList>

#include <QCoroTask>

// The screen orientations an application may be shown in.
enum class DeviceOrientation { portraitUp, portraitDown, landscapeLeft, landscapeRight };

// Orientation and system-bar settings of the platform. A desktop window has neither, so both only record
// what was asked for.
class SystemChrome {
public:
    static QCoro::Task<void> setPreferredOrientations(QList<DeviceOrientation> orientations);
    // The list last set; empty before any was set.
    static QList<DeviceOrientation> preferredOrientations();

    // Transparent navigation and status bars with light status-bar icons.
    static void setTransparentBarsWithLightIcons();

    static void resetForTesting();
};
