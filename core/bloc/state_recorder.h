#pragma once

#include "core/bloc/state_holder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <cstddef>
#include <functional>
#include <vector>

// For tests: records every state a holder emits from its creation on, in order (the initial state is not
// recorded). The waits run the event loop until the condition holds or the deadline passes and answer
// whether it holds; the deadline only ends a test that would hang.
template<typename Holder>
class StateRecorder {
public:
    using State = typename Holder::StateType;

    explicit StateRecorder(Holder &holder)
        : m_subscription(holder.listen([this](const State &state) { m_states.push_back(state); })) {}

    const std::vector<State> &states() const { return m_states; }
    std::size_t size() const { return m_states.size(); }
    const State &last() const { return m_states.back(); }
    // Forgets what was recorded so far.
    void clear() { m_states.clear(); }

    bool waitForCount(std::size_t count, int timeoutMs = 5000) {
        return spin([&] { return m_states.size() >= count; }, timeoutMs);
    }

    // Until some recorded state (since the last clear()) satisfies `predicate`.
    bool waitUntil(const std::function<bool(const State &)> &predicate, int timeoutMs = 5000) {
        return spin(
            [&] {
                for (const State &state : m_states)
                    if (predicate(state)) return true;
                return false;
            },
            timeoutMs);
    }

private:
    static bool spin(const std::function<bool()> &done, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    std::vector<State> m_states;
    Subscription m_subscription;
};
