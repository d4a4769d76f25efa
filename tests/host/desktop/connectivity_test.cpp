// Connection kinds: the mapping rules, and the service's check and stream through App's client.
#include "service_rig.h"

#include "core/platform/connectivity_client.h"
#include "host/services/connectivity.h"

#include <gtest/gtest.h>

using testsupport::ServiceRig;
using testsupport::spinUntil;

namespace {

using R = QNetworkInformation::Reachability;
using T = QNetworkInformation::TransportMedium;
using F = QNetworkInterface::InterfaceFlag;

// "Disconnected" gives "none" whatever the medium. Online, Site and Local are all treated as
// connected and named by medium, so {Site, Cellular} gives "mobile". Bluetooth and Unknown media
// give "other". Unknown reachability gives no answer (nullopt) rather than a guess.
TEST(ConnectionKinds, FromTheNetworkInformationBackend) {
    const struct {
        R reachability;
        T medium;
        std::optional<QStringList> expected;
    } cases[] = {
        {R::Disconnected, T::WiFi, QStringList{"none"}},
        {R::Disconnected, T::Unknown, QStringList{"none"}},
        {R::Online, T::WiFi, QStringList{"wifi"}},
        {R::Online, T::Ethernet, QStringList{"ethernet"}},
        {R::Site, T::Cellular, QStringList{"mobile"}},
        {R::Local, T::Ethernet, QStringList{"ethernet"}},
        {R::Online, T::Bluetooth, QStringList{"other"}},
        {R::Online, T::Unknown, QStringList{"other"}},
        {R::Unknown, T::WiFi, std::nullopt},
    };
    // Both enums are printed as integers, which identifies the failing row.
    for (const auto &c : cases)
        EXPECT_EQ(host::connectionKinds(c.reachability, c.medium), c.expected)
            << int(c.reachability) << "/" << int(c.medium);
}

// Going by the case names, the second field of InterfaceFacts is the address count. An interface
// counts only when it is up and running, is not loopback, and has an address. A plain interface
// cannot tell its medium, so a connected one gives "other".
TEST(ConnectionKinds, FromTheNetworkInterfacesWithoutABackend) {
    // Up alone is not enough: the "cable unplugged" case has IsUp without IsRunning and gives
    // "none".
    const QNetworkInterface::InterfaceFlags upRunning = F::IsUp | F::IsRunning;
    const struct {
        const char *what;
        QList<host::InterfaceFacts> interfaces;
        QStringList expected;
    } cases[] = {
        {"no interfaces", {}, {"none"}},
        {"loopback only", {{upRunning | F::IsLoopBack, 2}}, {"none"}},
        {"cable unplugged", {{upRunning | F::IsLoopBack, 2}, {F::IsUp, 1}}, {"none"}},
        {"up without address", {{upRunning, 0}}, {"none"}},
        {"down", {{F::CanBroadcast, 1}}, {"none"}},
        {"connected", {{upRunning | F::IsLoopBack, 2}, {upRunning | F::CanBroadcast, 1}}, {"other"}},
    };
    // `what` names the failing case.
    for (const auto &c : cases) EXPECT_EQ(host::connectionKindsFromInterfaces(c.interfaces), c.expected) << c.what;
}

// A report is one of the kinds, "none" only on its own.
void expectWellFormed(const QStringList &kinds) {
    // An empty report is malformed; the assertion stops further checks of this report.
    ASSERT_FALSE(kinds.isEmpty());
    for (const QString &k : kinds)
        EXPECT_TRUE(QStringList({"wifi", "ethernet", "mobile", "other", "none"}).contains(k)) << qPrintable(k);
    // "none" is allowed only as the sole entry, so a list like {"wifi", "none"} fails.
    if (kinds.contains("none")) {
        EXPECT_EQ(kinds.size(), 1);
    }
}

TEST(ConnectivityService, CheckAnswersTheCurrentKinds) {
    ServiceRig rig(host::registerConnectivity, QStringLiteral("connectivity"));
    // The live machine's network is unknown, so only the shape of the answer is checked.
    expectWellFormed(ZEN_AWAIT_OK(ConnectivityClient::check()));
    // Method names the service does not know answer not-implemented.
    EXPECT_TRUE(rig.invoke(ConnectivityClient::kChannel, "checkAll").isNotImplemented());
}

TEST(ConnectivityService, StreamDeliversTheCurrentKindsOnSubscribing) {
    ServiceRig rig(host::registerConnectivity, QStringLiteral("connectivity"));
    QList<QStringList> reports;
    QList<QString> errors;
    // Reports and error codes are collected separately, so the test can require a first report
    // with no error before it.
    engine::Subscription sub = ConnectivityClient::subscribe([&](const QStringList &k) { reports.append(k); },
                                                             [&](const PlatformError &e) { errors.append(e.code()); });
    // The first report must arrive on subscribing, without any change in the network.
    ASSERT_TRUE(spinUntil([&] { return !reports.isEmpty(); }));
    EXPECT_TRUE(errors.isEmpty());
    expectWellFormed(reports.first());

    // A second subscription after the first ended gets its own first report.
    sub.cancel();
    // Cleared so that the wait below sees only reports from the new subscription.
    reports.clear();
    // `again` lives until the end of the test, which keeps the second subscription open while the
    // wait runs.
    engine::Subscription again = ConnectivityClient::subscribe([&](const QStringList &k) { reports.append(k); });
    EXPECT_TRUE(spinUntil([&] { return !reports.isEmpty(); }));
}

}  // namespace
