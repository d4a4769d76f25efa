/*
 * Switches the display wake lock on or off through WakeLockClient by starting a coroutine whose
 * task hold and release discard. Any std::exception from the client is caught and logged at debug
 * level only.
 */
#include "features/player/presentation/web_player_wake_lock.h"

#include "core/platform/wake_lock_client.h"

#include <QLoggingCategory>

#include <QCoroTask>

#include <exception>

Q_LOGGING_CATEGORY(lcWebPlayerWakeLock, "zentaphor.player.web.wakelock")

namespace {

QCoro::Task<> set(bool on) {
    try {
        if (on)
            co_await WakeLockClient::enable();
        else
            co_await WakeLockClient::disable();
    } catch (const std::exception &e) {
        qCDebug(lcWebPlayerWakeLock).noquote() << "[WebPlayer] Wake lock" << (on ? "enable" : "disable")
                                               << "failed:" << e.what();
    }
}

}  // namespace

void WebPlayerWakeLock::hold() { set(true); }

void WebPlayerWakeLock::release() { set(false); }
