/*
 * Keeps the preferred orientations in one function-local static list that setPreferredOrientations
 * replaces, preferredOrientations copies out and resetForTesting empties; the bar call does
 * nothing.
 */
#include "core/platform/system_chrome.h"

namespace {

QList<DeviceOrientation> &orientations() {
    static QList<DeviceOrientation> list;
    return list;
}

}  // namespace

QCoro::Task<void> SystemChrome::setPreferredOrientations(QList<DeviceOrientation> list) {
    orientations() = std::move(list);
    co_return;
}

QList<DeviceOrientation> SystemChrome::preferredOrientations() { return orientations(); }

void SystemChrome::setTransparentBarsWithLightIcons() {}

void SystemChrome::resetForTesting() { orientations().clear(); }
