/*
 * Implements the static rules the QML player controls call: two key tables mapping Qt key codes to
 * the header's action enums, a seek step chosen from the duration, the volume icon name, time text
 * through PlayerScreenCore, a clamped seek-bar fraction, and a full-screen toggle. The toggle runs
 * as a coroutine whose window-manager calls are awaited one after another; a thrown exception ends
 * the sequence and is only logged.
 */
#include "player_control_rules.h"

#include "core/platform/window_manager_client.h"
#include "features/player/presentation/player_screen_core.h"

#include <QCoroTask>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPlayerControls, "zentaphor.player.controls")

namespace {

QCoro::Task<void> toggleFullScreenNow() {
    try {
        // Leaving full screen also clears always-on-top; entering full screen does not set it.
        if (co_await WindowManagerClient::isFullScreen()) {
            co_await WindowManagerClient::setFullScreen(false);
            co_await WindowManagerClient::setAlwaysOnTop(false);
        } else {
            co_await WindowManagerClient::setFullScreen(true);
        }
    } catch (const std::exception &e) {
        // The later steps are skipped; the window stays as the platform left it.
        qCDebug(lcPlayerControls) << "[PlayerControls] full screen toggle failed:" << e.what();
    }
}

}  // namespace

int PlayerControlRules::desktopKeyAction(int key, int modifiers) {
    // Any modifier other than the keypad flag makes the key mean nothing, so Shift+Left or Ctrl+F
    // neither seek nor toggle, while keys flagged as keypad keys still map.
    if ((modifiers & ~Qt::KeypadModifier) != 0) return NoKeyAction;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause: return PlayPause;
    case Qt::Key_F: return ToggleFullScreen;
    case Qt::Key_Left: return SeekBack;
    case Qt::Key_Right: return SeekForward;
    case Qt::Key_Up: return VolumeUp;
    case Qt::Key_Down: return VolumeDown;
    case Qt::Key_M: return ToggleMute;
    case Qt::Key_Escape: return Back;
    default: return NoKeyAction;
    }
}

int PlayerControlRules::tvKeyAction(int key) {
    // Confirm, play and vertical keys only reveal the controls; only the horizontal arrows seek.
    switch (key) {
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_Up:
    case Qt::Key_Down: return TvShowControls;
    case Qt::Key_Left: return TvSeekBack;
    case Qt::Key_Right: return TvSeekForward;
    default: return TvNone;
    }
}

int PlayerControlRules::dynamicSeekSeconds(double durationMs) {
    // Zero, negative and NaN durations give 0 seconds and so 15; the bounds are strict, so exactly
    // 7200 s gives 30 and 7201 s gives 60.
    const qint64 seconds = durationMs > 0 ? qint64(durationMs) / 1000 : 0;
    if (seconds > 7200) return 60;
    if (seconds > 3600) return 30;
    return 15;
}

QString PlayerControlRules::volumeIcon(double volume) {
    // Only exactly 0 reads muted; 0.3 gives "low", and 0.5 or more gives "high".
    if (volume == 0) return QStringLiteral("muted");
    return volume < 0.5 ? QStringLiteral("low") : QStringLiteral("high");
}

QString PlayerControlRules::formatDuration(double ms) { return PlayerScreenCore::_formatDuration(qint64(ms)); }

double PlayerControlRules::fraction(double valueMs, double durationMs) {
    // The negated comparison also catches a NaN duration; durations under 1 ms and NaN values give
    // 0. Otherwise 30000 of 120000 ms gives 0.25, and values past the end clamp to 1.
    if (!(durationMs >= 1) || std::isnan(valueMs)) return 0;
    return std::clamp(valueMs / durationMs, 0.0, 1.0);
}

// The task is discarded, so the call returns at once and the toggle goes on as the awaited
// window-manager calls complete.
void PlayerControlRules::toggleFullScreen() { static_cast<void>(toggleFullScreenNow()); }
