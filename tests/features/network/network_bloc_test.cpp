/*
 * Tests NetworkBloc against a fake connectivity monitor on a test messenger. FakeMonitor registers
 * a stream handler for the connectivity event channel and points EngineHost at its messenger, so a
 * bloc built after it subscribes and receives whatever the test pushes through the captured sink.
 * StateRecorder collects the emitted states, and tests either wait for a count or spin the loop
 * for a fixed number of milliseconds to see that nothing more arrives. Each test declares the
 * monitor before the bloc, so the bloc finds it when subscribing and is destroyed before the
 * monitor clears the messenger.
 */
#include "features/network/presentation/network_bloc.h"

#include "core/bloc/state_recorder.h"
#include "core/platform/connectivity_client.h"
#include "core/platform/engine_host.h"
#include "support/event_loop.h"

#include "engine/channels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The host's connectivity monitor on a test messenger: tests push reports through the sink it was given.
class FakeMonitor {
public:
    // Listening captures the sink that report() writes to; cancelling drops it, so listening()
    // turns false.
    FakeMonitor() {
        engine::StreamHandler handler;
        handler.onListen = [this](const engine::Value &, engine::EventSinkPtr sink) -> std::optional<QString> {
            ++listens;
            m_sink = std::move(sink);
            return std::nullopt;
        };
        handler.onCancel = [this](const engine::Value &) {
            ++cancels;
            m_sink.reset();
        };
        messenger.setStreamHandler(QString::fromLatin1(ConnectivityClient::kEventChannel), std::move(handler));
        // Every bloc created while this object lives subscribes through this messenger; the
        // destructor sets it back to null.
        EngineHost::setMessengerForTesting(&messenger);
    }
    ~FakeMonitor() { EngineHost::setMessengerForTesting(nullptr); }

    bool listening() const { return m_sink != nullptr; }

    // Each call sends the whole list of kinds as one event, so {} is an empty report and not no
    // report.
    void report(const QStringList &kinds) {
        ASSERT_TRUE(m_sink) << "nobody listens";
        engine::ValueList list;
        for (const QString &kind : kinds) list.append(kind);
        m_sink->success(list);
    }

    engine::Messenger messenger;
    int listens = 0;
    int cancels = 0;

private:
    engine::EventSinkPtr m_sink;
};

// Also fails the test if any recorded state is not a NetworkStatusUpdated.
std::vector<bool> offlineFlags(const std::vector<NetworkState> &states) {
    std::vector<bool> flags;
    for (const NetworkState &state : states) {
        EXPECT_TRUE(std::holds_alternative<NetworkStatusUpdated>(state));
        flags.push_back(isOffline(state));
    }
    return flags;
}

// Offline when the list is empty or holds exactly "none", even next to "wifi".
TEST(NetworkReport, OfflineWhenEmptyOrNone) {
    const std::pair<QStringList, bool> cases[] = {
        {{}, true},
        {{"none"}, true},
        {{"wifi", "none"}, true},
        {{"wifi"}, false},
        {{"ethernet"}, false},
        {{"mobile"}, false},
        {{"other"}, false},
        {{"ethernet", "wifi"}, false},
        {{"None"}, false},  // kinds are lower-case names; anything else is some connection
    };
    for (const auto &[kinds, offline] : cases)
        EXPECT_EQ(NetworkBloc::isOfflineReport(kinds), offline) << kinds.join(QLatin1Char(',')).toStdString();
}

TEST(NetworkBlocTest, StartsOnlineAndAsksNothing) {
    FakeMonitor monitor;
    NetworkBloc bloc;
    StateRecorder<NetworkBloc> recorder(bloc);
    // Only to see that nothing more happens.
    testsupport::spinFor(50);
    EXPECT_TRUE(std::holds_alternative<NetworkInitial>(bloc.state()));
    EXPECT_FALSE(isOffline(bloc.state()));
    EXPECT_EQ(recorder.size(), 0u);
    // The bloc subscribes as it is built, yet emits nothing until a report arrives.
    EXPECT_EQ(monitor.listens, 1);
}

TEST(NetworkBlocTest, EachReportBecomesAStatus) {
    FakeMonitor monitor;
    NetworkBloc bloc;
    StateRecorder<NetworkBloc> recorder(bloc);
    monitor.report({"wifi"});
    monitor.report({"none"});
    monitor.report({});
    monitor.report({"ethernet"});
    ASSERT_TRUE(recorder.waitForCount(4));
    // {"none"} and {} are different reports, so both give a state even though both are offline.
    EXPECT_EQ(offlineFlags(recorder.states()), (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(isOffline(bloc.state()));
}

TEST(NetworkBlocTest, EqualConsecutiveReportsAddNoEvent) {
    FakeMonitor monitor;
    NetworkBloc bloc;
    StateRecorder<NetworkBloc> recorder(bloc);
    // Equality is by the whole list, not the offline flag: traced, wifi, none, wifi, {wifi,
    // ethernet} and mobile give five states, and wifi followed by {wifi, ethernet} counts as a
    // change although both are online.
    const QList<QStringList> reports = {{"wifi"}, {"wifi"}, {"none"}, {"none"}, {"none"},
                                        {"wifi"}, {"wifi", "ethernet"}, {"wifi", "ethernet"}};
    for (const QStringList &report : reports) monitor.report(report);
    monitor.report({"mobile"});  // the marker that every earlier report was handled
    ASSERT_TRUE(recorder.waitForCount(5));
    // Only to see that no further state follows.
    testsupport::spinFor(50);
    EXPECT_EQ(offlineFlags(recorder.states()), (std::vector<bool>{false, true, false, false, false}));
}

TEST(NetworkBlocTest, CloseCancelsTheSubscription) {
    FakeMonitor monitor;
    NetworkBloc bloc;
    StateRecorder<NetworkBloc> recorder(bloc);
    monitor.report({"none"});
    ASSERT_TRUE(recorder.waitForCount(1));
    ASSERT_TRUE(monitor.listening());

    bloc.close();
    EXPECT_TRUE(testsupport::spinUntil([&] { return monitor.cancels == 1; }));
    // Only to see that nothing more happens.
    testsupport::spinFor(20);
    // Closing cancels exactly once and nothing later cancels again.
    EXPECT_EQ(monitor.cancels, 1);
    EXPECT_FALSE(monitor.listening());
    EXPECT_EQ(recorder.size(), 1u);
    // The last state stays as it was; closing emits no new status.
    EXPECT_TRUE(isOffline(bloc.state()));
}

TEST(NetworkBlocTest, ReportQueuedBeforeCloseIsNotDelivered) {
    FakeMonitor monitor;
    auto bloc = std::make_unique<NetworkBloc>();
    StateRecorder<NetworkBloc> recorder(*bloc);
    monitor.report({"none"});  // delivered on the loop, after the holder is gone
    bloc.reset();
    // Only to see that nothing more happens.
    testsupport::spinFor(50);
    EXPECT_EQ(recorder.size(), 0u);
    // Destroying the bloc cancels the subscription as closing does.
    EXPECT_EQ(monitor.cancels, 1);
}

TEST(NetworkBlocTest, WithoutMonitorStaysOnline) {
    // Undoes any messenger left set, so the bloc finds no stream handler.
    EngineHost::setMessengerForTesting(nullptr);
    NetworkBloc bloc;
    StateRecorder<NetworkBloc> recorder(bloc);
    // Whatever the missing monitor answers comes on the loop.
    testsupport::spinFor(50);
    EXPECT_EQ(recorder.size(), 0u);
    EXPECT_TRUE(std::holds_alternative<NetworkInitial>(bloc.state()));
    EXPECT_FALSE(isOffline(bloc.state()));
}

}  // namespace
