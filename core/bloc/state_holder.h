#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// State holders name their emitting operation `emit`; Qt's empty `emit` keyword would erase that name, so a
// file that includes this header writes Q_EMIT for Qt signals.
#ifdef emit
#undef emit
#endif

namespace holder_detail {

// Shared between a holder and every coroutine and subscription that may outlive it.
struct Life {
    bool open = true;
    QString tag;
};

struct Listener {
    bool active = true;
};

}  // namespace holder_detail

// Keeps a listener attached to a holder; destroying or cancelling it detaches the listener. Safe to outlive
// the holder.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<holder_detail::Listener> listener) : m_listener(std::move(listener)) {}
    Subscription(Subscription &&other) noexcept = default;
    Subscription &operator=(Subscription &&other) noexcept {
        if (this != &other) {
            cancel();
            m_listener = std::move(other.m_listener);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto listener = m_listener.lock()) listener->active = false;
        m_listener.reset();
    }

private:
    std::weak_ptr<holder_detail::Listener> m_listener;
};

// The untyped part of every state holder: its life and closing, and the error hook.
//
// close() is final: no state is emitted afterwards, listeners are dropped, and every coroutine of the holder
// that is waiting stops at the point where it would resume, without running any more of its code. Deleting a
// holder closes it the same way, so a holder may be deleted while its coroutines wait. Never delete a holder
// from inside one of its own listeners or coroutines; close it and deleteLater() it.
class StateHolderBase : public QObject {
    Q_OBJECT
public:
    ~StateHolderBase() override;

    void close();
    bool isClosed() const { return !m_life->open; }

    // The class's name without namespaces, as the tag of its log lines ("HomeBloc").
    QString tag() const;

    // Receives every error that escapes a handler or a coroutine of a holder that nobody awaits.
    using ErrorHook = std::function<void(const QString &tag, std::exception_ptr error)>;
    // Installs `hook` for every holder (an empty hook restores the default, which writes
    // "[Tag] Unhandled error: <what>" to the debug log); answers the previous hook.
    static ErrorHook setErrorHook(ErrorHook hook);
    static void reportError(const QString &tag, std::exception_ptr error) noexcept;
    // what() of a std::exception, else a fixed text.
    static QString describe(std::exception_ptr error);

    // For the coroutine machinery: the token that says whether the holder is still open.
    const std::shared_ptr<holder_detail::Life> &life() const;

protected:
    explicit StateHolderBase(QObject *parent = nullptr);

    // Called once by close(), after the holder stopped emitting: release timers and subscriptions here.
    virtual void onClose() {}

private:
    virtual void dropListeners() = 0;

    std::shared_ptr<holder_detail::Life> m_life;
};

// A holder of a value-typed State. Listeners receive every emitted state, in order, including states equal to
// the previous one. An emit made while listeners are being called (by a listener, or by a handler that a
// listener started) is delivered once the current delivery is over, so every listener sees the same order.
template<typename State>
class StateHolder : public StateHolderBase {
public:
    using StateType = State;

    // The latest emitted state (the initial one before any emit).
    const State &state() const { return m_state; }

    // Calls `listener` with every state emitted from now on, until the subscription ends or the holder closes.
    [[nodiscard]] Subscription listen(std::function<void(const State &)> listener) {
        if (isClosed()) return {};
        auto entry = std::make_shared<Entry>(std::move(listener));
        std::erase_if(m_listeners, [](const auto &e) { return !e->token->active; });
        m_listeners.push_back(entry);
        return Subscription(entry->token);
    }

protected:
    explicit StateHolder(State initial, QObject *parent = nullptr)
        : StateHolderBase(parent), m_state(std::move(initial)) {}

    // Makes `state` the current state and delivers it to every listener; does nothing once closed.
    void emit(State state) {
        if (isClosed()) return;
        m_state = std::move(state);
        m_pending.push_back(m_state);
        if (m_delivering) return;
        deliver();
    }

private:
    struct Entry {
        explicit Entry(std::function<void(const State &)> f)
            : call(std::move(f)), token(std::make_shared<holder_detail::Listener>()) {}
        std::function<void(const State &)> call;
        std::shared_ptr<holder_detail::Listener> token;
    };

    void deliver() {
        // A listener may close or even delete the holder: `life` tells, without touching `this`.
        const std::shared_ptr<holder_detail::Life> life = this->life();
        m_delivering = true;
        try {
            while (life->open && !m_pending.empty()) {
                const State current = std::move(m_pending.front());
                m_pending.pop_front();
                const std::vector<std::shared_ptr<Entry>> snapshot = m_listeners;
                for (const auto &entry : snapshot) {
                    if (!life->open) break;
                    if (entry->token->active) entry->call(current);
                }
            }
        } catch (...) {
            if (life->open) {
                m_delivering = false;
                m_pending.clear();
            }
            throw;
        }
        if (life->open) m_delivering = false;
    }

    void dropListeners() override {
        for (const auto &entry : m_listeners) entry->token->active = false;
        m_listeners.clear();
        m_pending.clear();
    }

    State m_state;
    std::vector<std::shared_ptr<Entry>> m_listeners;
    std::deque<State> m_pending;
    bool m_delivering = false;
};
