#pragma once
// Small holders and helpers shared by the state-holder tests.

#include "core/bloc/bloc.h"
#include "core/bloc/cubit.h"
#include "core/bloc/operation_counter.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

// Something coroutines wait on until the test opens it; open() resumes them at once, in the order they came.
class Gate {
public:
    Gate() = default;
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;

    void open(int value = 0) {
        this->value = value;
        for (const std::coroutine_handle<> waiter : std::exchange(waiters_, {})) waiter.resume();
    }

    struct Awaiter {
        Gate *gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->waiters_.push_back(waiter); }
        int await_resume() const noexcept { return gate->value; }
    };
    Awaiter wait() { return Awaiter{this}; }

    int value = 0;

private:
    std::vector<std::coroutine_handle<>> waiters_;
};

// What the test can see of a holder's coroutines without touching the holder.
struct Probe {
    int resumed = 0;        // code after a wait ran
    int framesFreed = 0;    // coroutine frames destroyed (their locals' destructors ran)
};

// A local of a coroutine: counts the frame's destruction.
class FrameWatch {
public:
    explicit FrameWatch(std::shared_ptr<Probe> probe) : probe_(std::move(probe)) {}
    ~FrameWatch() { ++probe_->framesFreed; }

private:
    std::shared_ptr<Probe> probe_;
};

struct Step {
    QString name;
    Gate *gate = nullptr;
};
struct Increment {
    int by = 1;
    Gate *gate = nullptr;
};
struct Same {};
struct Sleep {};
struct Nested {
    Gate *gate = nullptr;
};
struct Throw {
    Gate *gate = nullptr;  // throws after this opens, or at once without one
};
struct Plain {
    bool fail = false;
};
struct Load {
    Gate *gate = nullptr;
};
struct Forget {};
struct Count {
    int times = 0;  // waits on as many answers that are already there
};
struct Unhandled {};

using ProbeEvent = std::variant<Step, Increment, Same, Sleep, Nested, Throw, Plain, Load, Forget, Count, Unhandled>;

inline QCoro::Task<int> answered(int value) {
    co_return value;
}

struct ProbeState {
    int count = 0;
    QString note;
};

class ProbeBloc : public Bloc<ProbeEvent, ProbeState> {
public:
    explicit ProbeBloc(std::shared_ptr<Probe> probe = std::make_shared<Probe>())
        : Bloc(ProbeState{}), probe_(std::move(probe)) {
        on<Step>(&ProbeBloc::_onStep);
        on<Increment>(&ProbeBloc::_onIncrement);
        on<Same>(&ProbeBloc::_onSame);
        on<Sleep>(&ProbeBloc::_onSleep);
        on<Nested>(&ProbeBloc::_onNested);
        on<Throw>(&ProbeBloc::_onThrow);
        on<Plain>(&ProbeBloc::_onPlain);
        on<Load>(&ProbeBloc::_onLoad);
        on<Forget>(&ProbeBloc::_onForget);
        on<Count>(&ProbeBloc::_onCount);
    }

    // Registers a second handler for Step (tests of registration).
    void registerStepAgain() { on<Step>(&ProbeBloc::_onStep); }

    int touched = 0;  // written after waits, so a resume into a deleted holder is an error ASan sees

private:
    Handler _onStep(Step event) {
        emit({state().count, event.name + " started"});
        co_await event.gate->wait();
        ++probe_->resumed;
        ++touched;
        emit({state().count, event.name + " done"});
    }

    Handler _onIncrement(Increment event) {
        co_await event.gate->wait();
        emit({state().count + event.by, state().note});
    }

    void _onSame(const Same &) { emit(state()); }

    Handler _onSleep(Sleep) {
        FrameWatch watch(probe_);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        ++probe_->resumed;
        ++touched;
        emit({state().count + 1, QStringLiteral("slept")});
    }

    Handler _onNested(Nested event) {
        FrameWatch watch(probe_);
        const int value = co_await _wait(event.gate);
        ++probe_->resumed;
        ++touched;
        emit({value, QStringLiteral("nested")});
    }

    HolderTask<int> _wait(Gate *gate) {
        FrameWatch watch(probe_);
        co_await gate->wait();
        ++probe_->resumed;
        ++touched;
        co_return gate->value;
    }

    Handler _onThrow(Throw event) {
        if (event.gate) co_await event.gate->wait();
        throw std::runtime_error("boom");
    }

    void _onPlain(Plain event) {
        if (event.fail) throw std::runtime_error("plain boom");
        emit({state().count + 1, QStringLiteral("plain")});
    }

    // A request that a newer one supersedes.
    Handler _onLoad(Load event) {
        const auto request = requests_.next();
        co_await event.gate->wait();
        if (!requests_.isCurrent(request)) co_return;
        emit({event.gate->value, QStringLiteral("loaded")});
    }

    void _onForget(Forget) { requests_.invalidateAll(); }

    Handler _onCount(Count event) {
        int total = 0;
        for (int i = 0; i < event.times; ++i) total += co_await answered(1);
        emit({total, QStringLiteral("counted")});
    }

    std::shared_ptr<Probe> probe_;
    OperationCounter requests_;
};

class ProbeCubit : public Cubit<ProbeState> {
public:
    explicit ProbeCubit(std::shared_ptr<Probe> probe = std::make_shared<Probe>())
        : Cubit(ProbeState{}), probe_(std::move(probe)) {}

    void set(int count, const QString &note = {}) { emit({count, note}); }

    HolderTask<int> load(Gate *gate) {
        FrameWatch watch(probe_);
        co_await gate->wait();
        ++probe_->resumed;
        emit({gate->value, QStringLiteral("loaded")});
        co_return gate->value;
    }

    HolderTask<> fail(Gate *gate) {
        co_await gate->wait();
        throw std::runtime_error("cubit boom");
    }

    int closings = 0;

protected:
    void onClose() override { ++closings; }

private:
    std::shared_ptr<Probe> probe_;
};
