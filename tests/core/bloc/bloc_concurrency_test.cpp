// Handlers start at once, interleave at their waits, and every state reaches every listener in order.
#include "holder_probes.h"

#include "core/bloc/state_recorder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Keeps the notes in delivery order, so tests compare the exact sequence of emitted states.
QStringList notes(const std::vector<ProbeState> &states) {
    QStringList out;
    for (const ProbeState &s : states) out << s.note;
    return out;
}

// add() runs the handler synchronously up to its first co_await, so "a started" is recorded and is
// already the current state when add returns. Opening the gate runs the rest inline.
TEST(StateHolderConcurrency, HandlerRunsUpToItsFirstWaitInsideAdd) {
    ProbeBloc bloc;
    StateRecorder recorder(bloc);
    Gate gate;

    bloc.add(Step{QStringLiteral("a"), &gate});
    EXPECT_EQ(notes(recorder.states()), QStringList{QStringLiteral("a started")});
    EXPECT_EQ(bloc.state().note, QStringLiteral("a started"));

    gate.open();
    EXPECT_EQ(notes(recorder.states()), (QStringList{QStringLiteral("a started"), QStringLiteral("a done")}));
}

// b's handler starts while a's is still suspended. Opening second before first makes b finish
// first, so completion follows the order in which the gates open, not the order of add.
TEST(StateHolderConcurrency, WaitingHandlersInterleaveAndFinishInTheOrderTheirWaitsEnd) {
    ProbeBloc bloc;
    StateRecorder recorder(bloc);
    Gate first;
    Gate second;

    bloc.add(Step{QStringLiteral("a"), &first});
    bloc.add(Step{QStringLiteral("b"), &second});
    // The second handler did not wait for the first one.
    EXPECT_EQ(notes(recorder.states()), (QStringList{QStringLiteral("a started"), QStringLiteral("b started")}));

    second.open();
    first.open();
    EXPECT_EQ(notes(recorder.states()), (QStringList{QStringLiteral("a started"), QStringLiteral("b started"),
                                                     QStringLiteral("b done"), QStringLiteral("a done")}));
}

// The gates open b, c, a. Each handler reads state() at the moment it emits: b gives 0+10=10, c
// gives 10+100=110, and a gives 110+1=111. A handler that used the state from when it started
// would overwrite the others.
TEST(StateHolderConcurrency, HandlerThatEmitsAfterAWaitBuildsOnTheStateCurrentThen) {
    ProbeBloc bloc;
    Gate a;
    Gate b;
    Gate c;
    bloc.add(Increment{1, &a});
    bloc.add(Increment{10, &b});
    bloc.add(Increment{100, &c});

    b.open();
    c.open();
    a.open();
    // No update is lost: each handler read the state when it emitted, not when it started.
    EXPECT_EQ(bloc.state().count, 111);
}

// Sleep waits on a real timer, so waitUntil runs the loop until "slept" arrives. Nested awaits a
// HolderTask that waits on the gate, and 42 flows from the helper to the handler. That gives three
// resumes (sleep, helper, handler) and three FrameWatch destructions once each frame ends.
TEST(StateHolderConcurrency, WaitsOnTimersAndOnNestedCoroutinesResume) {
    auto probe = std::make_shared<Probe>();
    ProbeBloc bloc(probe);
    StateRecorder recorder(bloc);
    Gate gate;

    bloc.add(Sleep{});
    bloc.add(Nested{&gate});
    ASSERT_TRUE(recorder.waitUntil([](const ProbeState &s) { return s.note == QStringLiteral("slept"); }));
    gate.open(42);

    EXPECT_EQ(notes(recorder.states()), (QStringList{QStringLiteral("slept"), QStringLiteral("nested")}));
    EXPECT_EQ(recorder.last().count, 42);
    EXPECT_EQ(probe->resumed, 3);
    EXPECT_EQ(probe->framesFreed, 3);
}

TEST(StateHolderConcurrency, WaitsOnAnswersAlreadyThereGoOnWithoutGrowingTheStack) {
    ProbeBloc bloc;
    // Each wait that is over at once continues in place; nesting them would overflow the stack long before.
    bloc.add(Count{200000});
    // The total is 200000 because each answered(1) contributes 1.
    EXPECT_EQ(bloc.state().count, 200000);
    EXPECT_EQ(bloc.state().note, QStringLiteral("counted"));
}

// Equal states are delivered: there is no equality filter anywhere.
TEST(StateHolderConcurrency, EqualStatesReachEveryListener) {
    ProbeBloc bloc;
    ProbeCubit cubit;
    int blocCalls[2] = {0, 0};
    int cubitCalls[2] = {0, 0};
    // Two listeners sit on each holder, and each gets three identical states; every counter must
    // reach 3.
    const Subscription s1 = bloc.listen([&](const ProbeState &) { ++blocCalls[0]; });
    const Subscription s2 = bloc.listen([&](const ProbeState &) { ++blocCalls[1]; });
    const Subscription s3 = cubit.listen([&](const ProbeState &) { ++cubitCalls[0]; });
    const Subscription s4 = cubit.listen([&](const ProbeState &) { ++cubitCalls[1]; });

    for (int i = 0; i < 3; ++i) {
        bloc.add(Same{});
        cubit.set(0);
    }

    EXPECT_EQ(blocCalls[0], 3);
    EXPECT_EQ(blocCalls[1], 3);
    EXPECT_EQ(cubitCalls[0], 3);
    EXPECT_EQ(cubitCalls[1], 3);
}

// The first listener emits again during delivery. The second listener can only see 1, 2, 3, each
// equal to the first listener's latest value, if a state emitted during delivery is delivered
// after the current one finishes. Recursive delivery would give the second listener 3, 2, 1.
TEST(StateHolderConcurrency, ListenersSeeOneOrderWhenAListenerCausesFurtherStates) {
    ProbeCubit cubit;
    std::vector<int> first;
    std::vector<int> second;
    const Subscription s1 = cubit.listen([&](const ProbeState &s) {
        first.push_back(s.count);
        if (s.count < 3) cubit.set(s.count + 1);  // emits while the delivery of `s` is going on
    });
    const Subscription s2 = cubit.listen([&](const ProbeState &s) {
        second.push_back(s.count);
        EXPECT_EQ(s.count, first.back()) << "the second listener lags behind the first";
    });

    cubit.set(1);

    EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(cubit.state().count, 3);
}

// cancel() removes just that listener: the kept one counts both states, the dropped one only the
// first.
TEST(StateHolderConcurrency, CancelledSubscriptionStopsOnlyItsListener) {
    ProbeCubit cubit;
    int kept = 0;
    int cancelled = 0;
    const Subscription keep = cubit.listen([&](const ProbeState &) { ++kept; });
    Subscription drop = cubit.listen([&](const ProbeState &) { ++cancelled; });

    cubit.set(1);
    drop.cancel();
    cubit.set(2);

    EXPECT_EQ(kept, 2);
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
