/*
 * Wraps a single-shot AppTimer: restart() arms it for the current interval, and stop() cancels it.
 * On expiry, runningChanged is emitted before triggered, so listeners already see the timer as
 * stopped.
 */
#include "player_clock_timer.h"

#include "core/time/app_clock.h"

PlayerClockTimer::PlayerClockTimer(QObject *parent) : QObject(parent), m_timer(new AppTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &AppTimer::timeout, this, [this] {
        emit runningChanged();
        emit triggered();
    });
}

PlayerClockTimer::~PlayerClockTimer() { m_timer->stop(); }

// Only stored here; a running countdown keeps its old length until the next restart.
void PlayerClockTimer::setInterval(int interval) {
    if (m_interval == interval) return;
    m_interval = interval;
    emit intervalChanged();
}

bool PlayerClockTimer::running() const { return m_timer->isActive(); }

void PlayerClockTimer::restart() {
    const bool was = m_timer->isActive();
    m_timer->stop();
    m_timer->start(m_interval);
    if (!was) emit runningChanged();
}

void PlayerClockTimer::stop() {
    const bool was = m_timer->isActive();
    m_timer->stop();
    if (was) emit runningChanged();
}
