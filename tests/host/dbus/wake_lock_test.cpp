// The wake lock against a fake screen saver on a private session bus.
#include "dbus_test_support.h"

#include "core/platform/wake_lock_client.h"
#include "services/wake_lock.h"

#include <QJsonArray>
#include <QJsonObject>

using dbustest::FakeServer;
using dbustest::Host;
using engine::MethodResponse;

namespace {

const QString kWakeLockChannel = QString::fromLatin1(WakeLockClient::kChannel);
const QString kScreenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");

class WakeLock : public ::testing::Test {
protected:
    // A failed assertion here ends the test before its body runs, so no test talks to a screen
    // saver that did not start.
    void SetUp() override { ASSERT_TRUE(saver->running()); }

    MethodResponse call(const char *method) { return host.call(kWakeLockChannel, method); }
    // A response that is not an ok boolean is recorded as a failure, but the method still returns
    // `result.toBool()` so the test goes on.
    bool enabled() {
        const MethodResponse r = call("isEnabled");
        EXPECT_TRUE(r.ok() && r.result.isBool());
        return r.result.toBool();
    }
    // Reads the fake's "State" control document: "active" lists the inhibits it holds, while
    // "inhibitCalls" and "unInhibitCalls" count the calls it has received.
    QJsonObject state() const { return saver->controlJson("State").object(); }

    // Declared before `host`, so the fake screen saver is on the bus before the wake lock service
    // is registered, and it is destroyed after the host.
    std::unique_ptr<FakeServer> saver =
        std::make_unique<FakeServer>(QStringLiteral(FAKE_SCREENSAVER), kScreenSaverName);
    Host host{"wake_lock", host::registerWakeLock};
};

}  // namespace

// The fake answers an error to an UnInhibit with a cookie it did not hand to that caller.
TEST_F(WakeLock, EnableInhibitsAndDisableReleasesThatCookie) {
    EXPECT_FALSE(enabled());
    ASSERT_TRUE(call("enable").ok());
    EXPECT_TRUE(enabled());
    EXPECT_EQ(state()["active"].toArray().size(), 1);

    const MethodResponse off = call("disable");
    ASSERT_TRUE(off.ok()) << qPrintable(off.message);
    EXPECT_FALSE(enabled());
    EXPECT_TRUE(state()["active"].toArray().isEmpty());
    // Exactly one UnInhibit was made and it succeeded, so disable released the very cookie that
    // enable received.
    EXPECT_EQ(state()["unInhibitCalls"].toInt(), 1);
}

TEST_F(WakeLock, EnablingTwiceKeepsOneInhibit) {
    // Two at once, neither waiting for the other, then one more.
    int answered = 0;
    // Both invokes go out before either answer is awaited, so the second enable reaches the
    // service while the first may still be pending.
    for (int i = 0; i < 2; ++i)
        host.messenger().invoke(kWakeLockChannel, "enable", {},
                                [&](MethodResponse r) { answered += r.ok() ? 1 : 1000; });
    ASSERT_TRUE(testsupport::spinUntil([&] { return answered >= 2; }, dbustest::kWaitMs));
    EXPECT_EQ(answered, 2);
    ASSERT_TRUE(call("enable").ok());
    // Three enables in total, yet only one Inhibit reached the screen saver.
    EXPECT_EQ(state()["inhibitCalls"].toInt(), 1);
    EXPECT_EQ(state()["active"].toArray().size(), 1);

    ASSERT_TRUE(call("disable").ok());
    ASSERT_TRUE(call("disable").ok());
    // The second disable still answers ok, but it makes no further UnInhibit call.
    EXPECT_EQ(state()["unInhibitCalls"].toInt(), 1) << "disabling twice released twice";
    EXPECT_TRUE(state()["active"].toArray().isEmpty());

    ASSERT_TRUE(call("enable").ok()) << "enabling again after a release";
    // The counter is cumulative: one Inhibit before the release plus this one gives 2.
    EXPECT_EQ(state()["inhibitCalls"].toInt(), 2);
    EXPECT_EQ(state()["active"].toArray().size(), 1);
}

TEST_F(WakeLock, ScreenSaverGoneWhileEnabledStillDisables) {
    ASSERT_TRUE(call("enable").ok());
    // The screen saver leaves the bus while its inhibit is still held, and disable must succeed
    // anyway.
    saver->stop();
    EXPECT_TRUE(call("disable").ok());
    EXPECT_FALSE(enabled());
}

TEST_F(WakeLock, ClientEnablesAndDisables) {
    EXPECT_FALSE(dbustest::run(WakeLockClient::enable()).error);
    const auto on = dbustest::run(WakeLockClient::isEnabled());
    ASSERT_TRUE(on.finished);
    EXPECT_EQ(on.value, std::optional<bool>(true));
    EXPECT_EQ(state()["active"].toArray().size(), 1);

    EXPECT_FALSE(dbustest::run(WakeLockClient::disable()).error);
    const auto off = dbustest::run(WakeLockClient::isEnabled());
    EXPECT_EQ(off.value, std::optional<bool>(false));
    EXPECT_TRUE(state()["active"].toArray().isEmpty());
}

// No fake server is started: enable fails with "unavailable", but isEnabled and disable keep
// answering ok, so the service stays usable.
TEST(WakeLockMissing, NoScreenSaverIsAnErrorNotFatal) {
    Host host{"wake_lock", host::registerWakeLock};
    const MethodResponse r = host.call(kWakeLockChannel, "enable");
    EXPECT_TRUE(r.isError());
    EXPECT_EQ(r.code, "unavailable");
    EXPECT_FALSE(r.message.isEmpty());
    const MethodResponse state = host.call(kWakeLockChannel, "isEnabled");
    ASSERT_TRUE(state.ok());
    EXPECT_FALSE(state.result.toBool());
    EXPECT_TRUE(host.call(kWakeLockChannel, "disable").ok());

    const auto viaClient = dbustest::run(WakeLockClient::enable());
    ASSERT_TRUE(viaClient.finished);
    ASSERT_TRUE(viaClient.error);
    EXPECT_EQ(viaClient.error->code, "unavailable");
}
