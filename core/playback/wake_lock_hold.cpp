/*
 * Keeps one process-wide count of active WakeLockHold objects and switches the lock only when the
 * count goes from 0 to 1 or from 1 to 0. The switch goes to the test hook when one is set, else to
 * the platform client.
 */
#include "core/playback/wake_lock_hold.h"

#include "core/platform/wake_lock_client.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWakeLock, "zentaphor.playback.wakelock")

namespace {

int g_holds = 0;
std::function<void(bool)> g_switch;

// Nothing awaits this task, so a failure is logged here instead of thrown.
QCoro::Task<void> switchPlatformLock(bool on) {
    try {
        if (on)
            co_await WakeLockClient::enable();
        else
            co_await WakeLockClient::disable();
    } catch (const std::exception &e) {
        qCDebug(lcWakeLock) << "[WakeLockHold] The wake lock could not be switched:" << e.what();
    }
}

void switchLock(bool on) {
    if (g_switch)
        g_switch(on);
    else
        static_cast<void>(switchPlatformLock(on));
}

}  // namespace

void WakeLockHold::setActive(bool active) {
    // An unchanged value returns early, so each hold counts at most once and the destructor's
    // reset of an inactive hold changes nothing.
    if (m_active == active) return;
    m_active = active;
    if (active) {
        if (g_holds++ == 0) switchLock(true);
    } else {
        if (--g_holds == 0) switchLock(false);
    }
    emit activeChanged();
}

int WakeLockHold::activeHolds() { return g_holds; }

void WakeLockHold::setSwitchForTesting(std::function<void(bool)> onOff) { g_switch = std::move(onOff); }
