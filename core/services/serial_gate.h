#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <utility>

// Lets one coroutine at a time through; the others wait their turn in arrival order.
//   auto pass = co_await gate.enter();   // released when `pass` goes out of scope
class SerialGate {
public:
    class Pass {
    public:
        explicit Pass(SerialGate *gate) : m_gate(gate) {}
        Pass(Pass &&other) noexcept : m_gate(std::exchange(other.m_gate, nullptr)) {}
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;
        Pass &operator=(Pass &&) = delete;
        ~Pass() {
            if (m_gate) m_gate->leave();
        }

    private:
        SerialGate *m_gate;
    };

    struct Awaiter {
        SerialGate *gate;
        bool await_ready() {
            if (gate->m_busy) return false;
            gate->m_busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { gate->m_waiting.push_back(h); }
        Pass await_resume() { return Pass(gate); }
    };

    Awaiter enter() { return Awaiter{this}; }
    bool busy() const { return m_busy; }

private:
    void leave() {
        if (m_waiting.empty()) {
            m_busy = false;
            return;
        }
        // The gate stays taken and passes to the next waiter, resumed from the event loop rather than from here.
        const std::coroutine_handle<> next = m_waiting.front();
        m_waiting.pop_front();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
    }

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};
