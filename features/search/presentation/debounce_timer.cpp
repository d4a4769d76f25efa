#include "features/search/presentation/debounce_timer.h"

#include <utility>

QtDebounceTimer::QtDebounceTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The callback may start the timer again, which replaces m_fired: call a copy.
        const std::function<void()> fired = std::exchange(m_fired, {});
        if (fired) fired();
    });
}

void QtDebounceTimer::start(std::chrono::milliseconds delay, std::function<void()> fired) {
    m_timer.stop();
    m_fired = std::move(fired);
    m_timer.start(delay);
}

void QtDebounceTimer::cancel() {
    m_timer.stop();
    m_fired = {};
}
