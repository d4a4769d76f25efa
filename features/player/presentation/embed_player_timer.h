#pragma once

#include <functional>
#include <memory>

// The web player's cursor timers behind a seam, so tests can run the ticks by hand.
class EmbedPlayerTimer {
public:
    virtual ~EmbedPlayerTimer() = default;
    // Restarts the timer; `onTimeout` runs after each interval (once unless repeating).
    virtual void start(int intervalMs, bool repeating, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using EmbedPlayerTimerFactory = std::function<std::unique_ptr<EmbedPlayerTimer>()>;

namespace EmbedPlayerTimers {
// A new timer from the installed factory (QTimer-based unless a test installed another).
std::unique_ptr<EmbedPlayerTimer> make();
// An empty factory restores the QTimer-based one.
void setFactoryForTesting(EmbedPlayerTimerFactory factory);
}  // namespace EmbedPlayerTimers
