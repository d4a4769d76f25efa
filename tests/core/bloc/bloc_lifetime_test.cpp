// Closing and deleting a holder: nothing is emitted afterwards, and a coroutine that was waiting stops where it
// waited, its frame freed, without touching the holder (run these under AddressSanitizer).
#include "holder_probes.h"

#include "core/bloc/state_recorder.h"

#include "support/event_loop.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Same hook fixture as the error tests, plus a Probe the holders share, so its counts stay
// readable after a holder is gone.
class StateHolderLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        previousHook_ = StateHolderBase::setErrorHook(
            [this](const QString &tag, std::exception_ptr error) { errors.push_back(tag + ": " + StateHolderBase::describe(error)); });
    }
    void TearDown() override { StateHolderBase::setErrorHook(previousHook_); }

    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
    QStringList errors;

private:
    StateHolderBase::ErrorHook previousHook_;
};

// After close, opening the gate does not resume the Step handler (resumed and touched stay 0), and
// later events do nothing. The state stays frozen at "a started", and nothing reaches the hook.
TEST_F(StateHolderLifetime, AfterCloseNothingIsEmittedAndAWaitingHandlerStops) {
    ProbeBloc bloc(probe);
    StateRecorder recorder(bloc);
    Gate gate;
    bloc.add(Step{QStringLiteral("a"), &gate});
    ASSERT_EQ(recorder.size(), 1u);

    bloc.close();
    gate.open();
    bloc.add(Step{QStringLiteral("b"), &gate});
    bloc.add(Same{});

    EXPECT_EQ(recorder.size(), 1u);
    EXPECT_EQ(probe->resumed, 0);
    EXPECT_EQ(bloc.touched, 0);
    EXPECT_EQ(bloc.state().note, QStringLiteral("a started"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Closing twice runs onClose once. The listener is dropped by close, and one added after close
// never fires, so calls stays 0.
TEST_F(StateHolderLifetime, CloseDropsListenersAndRunsOnCloseOnce) {
    ProbeCubit cubit;
    int calls = 0;
    const Subscription subscription = cubit.listen([&](const ProbeState &) { ++calls; });

    cubit.close();
    cubit.close();
    cubit.set(5);
    const Subscription late = cubit.listen([&](const ProbeState &) { ++calls; });
    cubit.set(6);

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cubit.closings, 1);
    EXPECT_TRUE(cubit.isClosed());
}

// The first listener closes the cubit while the state 1 is being delivered, so the second listener
// never sees it, and set(2) then emits nothing.
TEST_F(StateHolderLifetime, ListenerThatClosesTheHolderEndsTheDelivery) {
    ProbeCubit cubit;
    int later = 0;
    const Subscription closer = cubit.listen([&](const ProbeState &) { cubit.close(); });
    const Subscription other = cubit.listen([&](const ProbeState &) { ++later; });

    cubit.set(1);
    cubit.set(2);

    EXPECT_EQ(later, 0);
}

// The holder is deleted while the timer is pending. spinUntil runs the event loop until the timer
// fires and the frame is destroyed, and its body never continues.
TEST_F(StateHolderLifetime, HolderDeletedWhileAHandlerAwaitsATimer) {
    auto *bloc = new ProbeBloc(probe);
    bloc->add(Sleep{});
    delete bloc;

    // The timer fires later; the handler's frame is freed instead of resumed.
    ASSERT_TRUE(testsupport::spinUntil([&] { return probe->framesFreed == 1; }));
    EXPECT_EQ(probe->resumed, 0);
}

// Opening the gate after reset must not run either body past its wait; both frames, the helper's
// and the handler's, end up destroyed.
TEST_F(StateHolderLifetime, HolderDeletedWhileANestedCoroutineWaits) {
    auto bloc = std::make_unique<ProbeBloc>(probe);
    Gate gate;
    bloc->add(Nested{&gate});
    bloc.reset();

    gate.open(7);

    // Both the helper and the handler that awaited it are freed; neither ran past its wait.
    EXPECT_EQ(probe->framesFreed, 2);
    EXPECT_EQ(probe->resumed, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Cancelling the subscription and destroying the recorder after the holder is gone must not touch
// it. The recorder still holds the one state it recorded.
TEST_F(StateHolderLifetime, SubscriptionAndRecorderMayOutliveTheHolder) {
    auto cubit = std::make_unique<ProbeCubit>();
    Subscription subscription = cubit->listen([](const ProbeState &) {});
    StateRecorder recorder(*cubit);
    cubit->set(1);
    cubit.reset();
    subscription.cancel();
    EXPECT_EQ(recorder.size(), 1u);
}

// A caller outside the holder that awaits one of its coroutines is told when the holder closed under it.
QCoro::Task<QString> awaitLoad(ProbeCubit &cubit, Gate &gate) {
    // Turns both outcomes into one string, either the value or the HolderClosedError message, so
    // tests compare a single answer.
    try {
        const int value = co_await cubit.load(&gate);
        co_return QString::number(value);
    } catch (const HolderClosedError &e) {
        co_return QString::fromUtf8(e.what());
    }
}

// For both close and delete before the gate opens, the awaiter gets HolderClosedError with the
// holder's name in the message. load() never resumes, its one FrameWatch frame is freed, and the
// hook gets nothing.
TEST_F(StateHolderLifetime, AwaiterOfAClosedHoldersCoroutineReceivesHolderClosedError) {
    struct Case {
        const char *name;
        bool deleteInsteadOfClose;
    };
    for (const Case &c : {Case{"closed", false}, Case{"deleted", true}}) {
        SCOPED_TRACE(c.name);
        auto localProbe = std::make_shared<Probe>();
        auto cubit = std::make_unique<ProbeCubit>(localProbe);
        Gate gate;
        std::optional<QString> answer;
        auto caller = [&]() -> QCoro::Task<> { answer = co_await awaitLoad(*cubit, gate); };
        QCoro::Task<> running = caller();

        if (c.deleteInsteadOfClose)
            cubit.reset();
        else
            cubit->close();
        gate.open(3);

        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, QStringLiteral("ProbeCubit was closed."));
        EXPECT_EQ(localProbe->resumed, 0);
        EXPECT_EQ(localProbe->framesFreed, 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Control case: with the holder open, 3 comes back through load's co_return, and its emit leaves
// the note "loaded".
TEST_F(StateHolderLifetime, AwaiterOfAnOpenHoldersCoroutineGetsItsResult) {
    ProbeCubit cubit;
    Gate gate;
    std::optional<QString> answer;
    auto caller = [&]() -> QCoro::Task<> { answer = co_await awaitLoad(cubit, gate); };
    QCoro::Task<> running = caller();
    gate.open(3);
    EXPECT_EQ(answer, QStringLiteral("3"));
    EXPECT_EQ(cubit.state().note, QStringLiteral("loaded"));
}

// An answer superseded by a newer request, or arriving after the holder gave up on all requests, is dropped.
TEST_F(StateHolderLifetime, OperationCounterDropsSupersededAnswers) {
    struct Case {
        const char *name;
        bool olderFinishesFirst;
        bool forgetBeforeAnswers;
        QStringList expected;
    };
    const Case cases[] = {
        {"newer finishes first", false, false, {QStringLiteral("2")}},
        {"older finishes first", true, false, {QStringLiteral("2")}},
        {"all forgotten", false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeBloc bloc;
        StateRecorder recorder(bloc);
        Gate older;
        Gate newer;
        bloc.add(Load{&older});
        bloc.add(Load{&newer});
        if (c.forgetBeforeAnswers) bloc.add(Forget{});

        if (c.olderFinishesFirst) {
            older.open(1);
            newer.open(2);
        } else {
            newer.open(2);
            older.open(1);
        }

        QStringList got;
        for (const ProbeState &s : recorder.states()) got << QString::number(s.count);
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
