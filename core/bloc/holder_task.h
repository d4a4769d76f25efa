#pragma once

#include "core/bloc/state_holder.h"

#include <QCoroTask>

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// What an awaiter of a holder's coroutine receives when the holder closed while that coroutine waited.
class HolderClosedError : public std::runtime_error {
public:
    explicit HolderClosedError(const QString &tag)
        : std::runtime_error(QStringLiteral("%1 was closed.").arg(tag).toStdString()) {}
};

template<typename T = void>
class HolderTask;

// The coroutine type of event handlers.
using Handler = HolderTask<void>;

namespace holder_detail {

struct CoreBase {
    std::shared_ptr<Life> life;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool cancelled = false;
    bool observed = false;
    bool taskAlive = true;

    void reportIfUnobserved() const {
        if (error && !observed && !cancelled) StateHolderBase::reportError(life->tag, error);
    }
};

template<typename T>
struct Core : CoreBase {
    std::optional<T> value;
};

template<>
struct Core<void> : CoreBase {};

// Ends a waiting frame without running any more of its code: its awaiter, if any, receives HolderClosedError.
// Answers the coroutine to resume next.
template<typename Promise>
std::coroutine_handle<> cancelFrame(std::coroutine_handle<Promise> frame) {
    const auto core = frame.promise().core;
    frame.destroy();
    core->done = true;
    core->cancelled = true;
    core->error = std::make_exception_ptr(HolderClosedError(core->life->tag));
    const std::coroutine_handle<> next = std::exchange(core->continuation, {});
    return next ? next : std::noop_coroutine();
}

template<typename R>
struct Slot {
    std::optional<R> value;
    std::exception_ptr error;
    R take() {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

template<>
struct Slot<void> {
    std::exception_ptr error;
    void take() {
        if (error) std::rethrow_exception(error);
    }
};

// What `co_await a` gives inside a QCoro coroutine (which also knows Qt types such as QTimer and
// QNetworkReply*).
template<typename A>
using Transformed = decltype(std::declval<QCoro::detail::TaskPromise<void> &>().await_transform(std::declval<A>()));

template<typename A>
decltype(auto) awaiterOf(A &&awaitable) {
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
        return std::forward<A>(awaitable).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); })
        return operator co_await(std::forward<A>(awaitable));
    else
        return std::forward<A>(awaitable);
}

template<typename A>
using AwaitResult =
    std::remove_cvref_t<decltype(awaiterOf(std::declval<Transformed<A>>()).await_resume())>;

// Every co_await inside a holder's coroutine goes through this guard. The awaited operation runs in a small
// detached coroutine; when it completes, the holder's coroutine is resumed only while the holder is open,
// otherwise its frame is destroyed where it waits. So nothing of a closed or deleted holder is touched.
template<typename Promise, typename A>
class Guarded {
public:
    using Result = AwaitResult<A>;

    explicit Guarded(A &&awaitable) : m_awaitable(std::addressof(awaitable)) {}
    Guarded(const Guarded &) = delete;
    Guarded &operator=(const Guarded &) = delete;

    bool await_ready() const noexcept { return false; }

    // Answers false to go on at once: a plain continuation, so a long run of waits that are already over does
    // not nest (symmetric transfer would rely on the compiler making a tail call).
    bool await_suspend(std::coroutine_handle<Promise> frame) {
        const std::shared_ptr<Life> life = frame.promise().core->life;
        if (!life->open) {
            cancelFrame(frame).resume();
            return true;
        }
        m_suspending = true;
        const QCoro::Task<> runner = run(this, frame, life);
        if (!m_finishedInline) {
            m_suspending = false;  // the runner resumes the frame when the operation completes
            return true;
        }
        if (!life->open) {
            cancelFrame(frame).resume();
            return true;
        }
        return false;
    }

    Result await_resume() { return m_slot.take(); }

private:
    static QCoro::Task<> run(Guarded *self, std::coroutine_handle<Promise> frame, std::shared_ptr<Life> life) {
        try {
            if constexpr (std::is_void_v<Result>)
                co_await std::forward<A>(*self->m_awaitable);
            else
                self->m_slot.value.emplace(co_await std::forward<A>(*self->m_awaitable));
        } catch (...) {
            self->m_slot.error = std::current_exception();
        }
        if (self->m_suspending) {
            self->m_finishedInline = true;
            co_return;
        }
        if (life->open)
            frame.resume();
        else
            cancelFrame(frame).resume();
    }

    std::remove_reference_t<A> *m_awaitable;
    Slot<Result> m_slot;
    bool m_suspending = false;
    bool m_finishedInline = false;
};

template<typename T>
class PromiseBase {
public:
    // A holder's coroutine is one of its member functions: the object comes first among the arguments.
    template<typename Self, typename... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, StateHolderBase>
    explicit PromiseBase(Self &self, Args &...) : core(std::make_shared<Core<T>>()) {
        self.tag();
        core->life = self.life();
    }

    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template<typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            const auto finished = frame.promise().core;
            frame.destroy();
            finished->done = true;
            const std::coroutine_handle<> next = std::exchange(finished->continuation, {});
            if (!next && !finished->taskAlive) finished->reportIfUnobserved();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept { core->error = std::current_exception(); }

    template<typename A>
    auto await_transform(A &&awaitable);

    std::shared_ptr<Core<T>> core;
};

template<typename T>
struct ResultPromise : PromiseBase<T> {
    using PromiseBase<T>::PromiseBase;
    template<typename U>
    void return_value(U &&value) {
        this->core->value.emplace(std::forward<U>(value));
    }
};

template<>
struct ResultPromise<void> : PromiseBase<void> {
    using PromiseBase<void>::PromiseBase;
    void return_void() noexcept {}
};

}  // namespace holder_detail

// The coroutine type of a holder's member functions (event handlers, Cubit methods and their helpers).
// It starts at once, like a QCoro task, and runs on by itself when the returned task is dropped. It may be
// co_awaited once, from any coroutine. Every co_await inside it is guarded: once the holder is closed or
// deleted, the coroutine stops where it waits, and an awaiter of it receives HolderClosedError. An error that
// escapes it and that nobody awaits goes to StateHolderBase's error hook.
//
// Take parameters by value: the caller's references are gone after the first wait.
template<typename T>
class HolderTask {
public:
    struct promise_type : holder_detail::ResultPromise<T> {
        using holder_detail::ResultPromise<T>::ResultPromise;
        HolderTask get_return_object() { return HolderTask(this->core); }
    };

    HolderTask(HolderTask &&other) noexcept : m_core(std::move(other.m_core)) {}
    HolderTask &operator=(HolderTask &&other) noexcept {
        if (this != &other) {
            release();
            m_core = std::move(other.m_core);
        }
        return *this;
    }
    HolderTask(const HolderTask &) = delete;
    HolderTask &operator=(const HolderTask &) = delete;
    ~HolderTask() { release(); }

    struct Awaiter {
        std::shared_ptr<holder_detail::Core<T>> core;
        bool await_ready() const noexcept { return core->done; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { core->continuation = awaiting; }
        T await_resume() {
            core->observed = true;
            if (core->error) std::rethrow_exception(core->error);
            if constexpr (!std::is_void_v<T>) return std::move(*core->value);
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{m_core}; }

private:
    explicit HolderTask(std::shared_ptr<holder_detail::Core<T>> core) : m_core(std::move(core)) {}

    void release() {
        if (!m_core) return;
        m_core->taskAlive = false;
        if (m_core->done) m_core->reportIfUnobserved();
        m_core.reset();
    }

    std::shared_ptr<holder_detail::Core<T>> m_core;
};

template<typename T>
template<typename A>
auto holder_detail::PromiseBase<T>::await_transform(A &&awaitable) {
    return Guarded<typename HolderTask<T>::promise_type, A>(std::forward<A>(awaitable));
}
