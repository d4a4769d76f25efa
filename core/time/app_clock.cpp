/*
 * Supplies the current time, and timers that follow either the system clock or a manual clock held
 * in file-level state. Under the manual clock, a started AppTimer records its due time and a
 * sequence number in a shared list instead of using a QTimer. advance() repeatedly picks the
 * earliest due timer, sets the clock to its due time and fires it. useSystemClock stops those
 * timers, so they run on Qt timers only after being started again.
 */
#include "core/time/app_clock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

bool g_manual = false;
qint64 g_manualMs = 0;
// Rises with every arm, so timers due at the same millisecond fire in the order they were armed.
quint64 g_nextOrder = 0;
std::vector<AppTimer *> g_manualTimers;  // active timers under the manual clock

}  // namespace

qint64 AppClock::nowMs() { return g_manual ? g_manualMs : QDateTime::currentMSecsSinceEpoch(); }

QDateTime AppClock::now() { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

void AppClock::useManualClock(qint64 startMs) {
    g_manual = true;
    g_manualMs = startMs;
}

void AppClock::advance(qint64 ms) {
    if (!g_manual) return;
    // Negative steps count as zero, so the manual clock never goes back.
    const qint64 target = g_manualMs + std::max<qint64>(0, ms);
    while (true) {
        AppTimer *next = nullptr;
        // The list is scanned afresh on each round because the fired slots may start or stop
        // timers.
        for (AppTimer *t : g_manualTimers)
            if (t->m_dueMs <= target &&
                (!next || t->m_dueMs < next->m_dueMs || (t->m_dueMs == next->m_dueMs && t->m_order < next->m_order)))
                next = t;
        if (!next) break;
        // The clock moves to the timer's due time before it fires, so a slot reading nowMs sees
        // that moment. For example, from 0, advance(250) with a 100 ms repeating timer fires at
        // 100 and 200, then leaves the clock at 250.
        g_manualMs = std::max(g_manualMs, next->m_dueMs);
        next->fire();
    }
    g_manualMs = target;
}

void AppClock::useSystemClock() {
    // Iterates over a copy, because stop() erases each timer from the shared list.
    const std::vector<AppTimer *> timers = g_manualTimers;
    for (AppTimer *t : timers) t->stop();
    g_manual = false;
}

bool AppClock::isManual() { return g_manual; }

AppTimer::AppTimer(QObject *parent) : QObject(parent) {}

AppTimer::~AppTimer() { stop(); }

void AppTimer::start(int intervalMs) {
    stop();
    m_interval = std::max(0, intervalMs);
    m_active = true;
    if (g_manual) {
        m_dueMs = g_manualMs + m_interval;
        m_order = ++g_nextOrder;
        g_manualTimers.push_back(this);
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &AppTimer::fire);
    }
    m_timer->setSingleShot(m_singleShot);
    m_timer->start(m_interval);
}

void AppTimer::stop() {
    m_active = false;
    if (m_timer) m_timer->stop();
    std::erase(g_manualTimers, this);
}

void AppTimer::fire() {
    if (g_manual) {
        std::erase(g_manualTimers, this);
        if (m_singleShot) {
            m_active = false;
        } else {
            // The step is at least 1 ms; a zero-interval repeating timer would otherwise stay due
            // at the same moment, and advance would never end.
            m_dueMs += std::max(1, m_interval);  // re-armed before the slots run
            m_order = ++g_nextOrder;
            g_manualTimers.push_back(this);
        }
    } else if (m_singleShot) {
        m_active = false;
    }
    emit timeout();
}

void AppTimer::singleShot(int ms, QObject *context, std::function<void()> slot) {
    auto *timer = new AppTimer();
    timer->setSingleShot(true);
    QPointer<QObject> guard(context);
    // The timer deletes itself after its one timeout, whether or not the context survived.
    QObject::connect(timer, &AppTimer::timeout, timer, [timer, guard, slot = std::move(slot)] {
        if (guard) slot();
        timer->deleteLater();
    });
    // If the context is destroyed first, the timer is stopped and deleted, so the slot never runs.
    if (context) QObject::connect(context, &QObject::destroyed, timer, [timer] {
        timer->stop();
        timer->deleteLater();
    });
    timer->start(ms);
}
