#include "features/search/presentation/debounce_timer.h"

#include <utility>

QtDebounceTimer::QtDebounceTimer() {
    _timer.setSingleShot(true);
    QObject::connect(&_timer, &QTimer::timeout, [this] {
        // The callback may start the timer again, which replaces _fired: call a copy.
        const std::function<void()> fired = std::exchange(_fired, {});
        if (fired) fired();
    });
}

void QtDebounceTimer::start(std::chrono::milliseconds delay, std::function<void()> fired) {
    _timer.stop();
    _fired = std::move(fired);
    _timer.start(delay);
}

void QtDebounceTimer::cancel() {
    _timer.stop();
    _fired = {};
}
