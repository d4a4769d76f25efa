/*
 * Gives tests a hand-driven clock for the web player's timers. While this object lives, every
 * timer that EmbedPlayerTimers creates is registered here, and a timer fires only when advance()
 * is called. A started Timer stores its due time against the shared m_now. advance repeatedly
 * takes the earliest active timer that falls due, moves the clock to it, reschedules or stops it,
 * and then runs its callback.
 */
#pragma once

#include "features/player/presentation/embed_player_timer.h"

#include <QList>

#include <memory>

// Timers of the web player that run only when the test advances its clock.
class ManualTimers {
public:
    ManualTimers() {
        EmbedPlayerTimers::setFactoryForTesting([this] {
            auto timer = std::make_unique<Timer>(this);
            m_timers.append(timer.get());
            return timer;
        });
    }
    ~ManualTimers() {
        // The factory gives each timer to its caller, so a timer can outlive this object; a null
        // owner keeps its destructor away from the destroyed list.
        for (Timer *timer : m_timers) timer->m_owner = nullptr;
        EmbedPlayerTimers::setFactoryForTesting({});
    }

    // Moves the clock on by `ms`, firing every timer that falls due, in time order.
    void advance(int ms) {
        const qint64 until = m_now + ms;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *timer : m_timers)
                if (timer->m_active && timer->m_due <= until && (!next || timer->m_due < next->m_due)) next = timer;
            if (!next) break;
            m_now = next->m_due;
            // Example: a repeating timer with interval 100, started at 0, fires at 100 and at 200
            // under advance(250). Its due time is left at 300 and the clock at 250.
            if (next->m_repeating)
                next->m_due += next->m_interval;
            else
                next->m_active = false;
            // The callback is copied first, so the call still works if the callback restarts or
            // destroys this timer.
            const auto callback = next->m_onTimeout;
            callback();
        }
        m_now = until;
    }

private:
    class Timer : public EmbedPlayerTimer {
    public:
        explicit Timer(ManualTimers *owner) : m_owner(owner) {}
        ~Timer() override {
            if (m_owner) m_owner->m_timers.removeOne(this);
        }
        void start(int intervalMs, bool repeating, std::function<void()> onTimeout) override {
            m_interval = intervalMs;
            m_repeating = repeating;
            m_onTimeout = std::move(onTimeout);
            m_due = (m_owner ? m_owner->m_now : 0) + intervalMs;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        ManualTimers *m_owner;
        int m_interval = 0;
        bool m_repeating = false;
        bool m_active = false;
        qint64 m_due = 0;
        std::function<void()> m_onTimeout;
    };

    qint64 m_now = 0;
    QList<Timer *> m_timers;
};
