#pragma once

// The web player's hold on the display's wake lock, over the host's wake-lock channel. Failures are logged.
namespace WebPlayerWakeLock {
void hold();
void release();
}  // namespace WebPlayerWakeLock
