// Errors escaping a holder's code go to the one error hook (or to whoever awaits the coroutine), never to the
// event loop, and the holder keeps working.
#include "holder_probes.h"

#include <QCoroTask>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Replaces the global error hook with one that records "tag: description", and restores the
// previous hook in TearDown so later tests see whatever hook was there before.
class StateHolderErrors : public ::testing::Test {
protected:
    void SetUp() override {
        previousHook_ = StateHolderBase::setErrorHook([this](const QString &tag, std::exception_ptr error) {
            errors << tag + QStringLiteral(": ") + StateHolderBase::describe(error);
        });
    }
    void TearDown() override { StateHolderBase::setErrorHook(previousHook_); }

    QStringList errors;

private:
    StateHolderBase::ErrorHook previousHook_;
};

// Each case makes an error escape the bloc in a different way, expects exactly one hook message
// tagged with the class name, and then checks that the same bloc still handles an event.
TEST_F(StateHolderErrors, ErrorsEscapingHandlersReachTheHookAndTheHolderGoesOn) {
    struct Case {
        const char *name;
        std::function<void(ProbeBloc &, Gate &)> act;
        QString expected;
    };
    const Case cases[] = {
        {"coroutine before its first wait", [](ProbeBloc &b, Gate &) { b.add(Throw{}); },
         QStringLiteral("ProbeBloc: boom")},
        {"coroutine after a wait", [](ProbeBloc &b, Gate &g) { b.add(Throw{&g}); g.open(); },
         QStringLiteral("ProbeBloc: boom")},
        {"plain handler", [](ProbeBloc &b, Gate &) { b.add(Plain{true}); },
         QStringLiteral("ProbeBloc: plain boom")},
        {"event without a handler", [](ProbeBloc &b, Gate &) { b.add(Unhandled{}); },
         QStringLiteral("ProbeBloc: No handler is registered for Unhandled.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        ProbeBloc bloc;
        Gate gate;

        c.act(bloc, gate);
        EXPECT_EQ(errors, QStringList{c.expected});

        // After the failure, this event must still run its handler and emit.
        bloc.add(Plain{false});
        EXPECT_EQ(bloc.state().note, QStringLiteral("plain"));
    }
}

// The task returned by fail() is discarded, and nothing is reported until the gate opens and the
// coroutine actually throws.
TEST_F(StateHolderErrors, ErrorOfADroppedCubitMethodReachesTheHook) {
    ProbeCubit cubit;
    Gate gate;
    static_cast<void>(cubit.fail(&gate));
    EXPECT_TRUE(errors.isEmpty());
    gate.open();
    EXPECT_EQ(errors, QStringList{QStringLiteral("ProbeCubit: cubit boom")});
}

// While the task object is alive, nothing is reported, because it could still be awaited.
// Destroying it at the end of the scope delivers the stored error to the hook.
TEST_F(StateHolderErrors, ErrorOfAKeptButNeverAwaitedTaskReachesTheHookWhenTheTaskGoes) {
    ProbeCubit cubit;
    Gate gate;
    {
        HolderTask<> kept = cubit.fail(&gate);
        gate.open();
        EXPECT_TRUE(errors.isEmpty()) << "someone may still await it";
    }
    EXPECT_EQ(errors, QStringList{QStringLiteral("ProbeCubit: cubit boom")});
}

// When the task is awaited, the exception propagates through co_await into the caller's catch, and
// the hook stays silent.
TEST_F(StateHolderErrors, AnAwaitedErrorGoesToTheAwaiterOnly) {
    ProbeCubit cubit;
    Gate gate;
    std::optional<QString> caught;
    auto caller = [&]() -> QCoro::Task<> {
        try {
            co_await cubit.fail(&gate);
        } catch (const std::exception &e) {
            caught = QString::fromUtf8(e.what());
        }
    };
    QCoro::Task<> running = caller();
    gate.open();
    EXPECT_EQ(caught, QStringLiteral("cubit boom"));
    EXPECT_TRUE(errors.isEmpty());
}

// Registering a handler for an event type that already has one throws a logic_error naming the
// type.
TEST_F(StateHolderErrors, SecondHandlerForOneEventIsRefusedWithTheEventsName) {
    ProbeBloc bloc;
    try {
        bloc.registerStepAgain();
        FAIL() << "no error";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "A handler for Step is already registered.");
    }
}

QStringList captured;
// Message handler that keeps only debug messages of the holder category, used to capture what the
// default hook writes.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtDebugMsg && QByteArray(context.category) == "zentaphor.core.bloc") captured << message;
}

// Installing an empty hook brings back the default, which logs "[tag] Unhandled error: message".
// Both the handler and the hook are restored before the assertion, so a failing check leaves no
// global state changed.
TEST(StateHolderErrorLog, DefaultHookWritesATaggedDebugLine) {
    const StateHolderBase::ErrorHook previous = StateHolderBase::setErrorHook({});
    captured.clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(capture);

    ProbeBloc bloc;
    bloc.add(Throw{});

    qInstallMessageHandler(previousHandler);
    StateHolderBase::setErrorHook(previous);
    EXPECT_EQ(captured, QStringList{QStringLiteral("[ProbeBloc] Unhandled error: boom")});
}

}  // namespace
