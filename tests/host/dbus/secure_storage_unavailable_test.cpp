// A key store that cannot answer must say so: an error, never "nothing stored". Three situations, each run on
// its own private bus: no Secret Service at all (KeyStoreUnreachable), a Secret Service that never answers
// (KeyStoreSilent), and a keyring locked after a value was stored in it (KeyStoreLocked).
#include "dbus_test_support.h"

#include "core/platform/secure_storage_client.h"
#include "services/secure_storage.h"

#include <QDBusObjectPath>

using dbustest::Host;
using engine::MethodResponse;
using engine::ValueMap;

namespace {

const QString kChannel = QString::fromLatin1(SecureStorageClient::kChannel);

struct Call {
    const char *method;
    ValueMap args;
};

const QList<Call> kCalls = {
    {"read", ValueMap{{"key", "box-key"}}},
    {"write", ValueMap{{"key", "box-key"}, {"value", "new"}}},
    {"delete", ValueMap{{"key", "box-key"}}},
};

void expectEveryCallFails(Host &host) {
    for (const Call &c : kCalls) {
        const MethodResponse r = host.call(kChannel, c.method, c.args);
        EXPECT_TRUE(r.isError()) << c.method << " answered " << (r.ok() ? "a value" : "not-implemented");
        EXPECT_EQ(r.code, "unavailable") << c.method;
        EXPECT_FALSE(r.message.isEmpty()) << c.method;
    }
}

void expectClientRaises() {
    const auto read = dbustest::run(SecureStorageClient::read(QStringLiteral("box-key")));
    ASSERT_TRUE(read.finished);
    EXPECT_FALSE(read.value.has_value()) << "read answered instead of raising";
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->code, "unavailable");

    const auto write = dbustest::run(SecureStorageClient::write(QStringLiteral("box-key"), QStringLiteral("new")));
    ASSERT_TRUE(write.finished);
    ASSERT_TRUE(write.error);
    EXPECT_EQ(write.error->code, "unavailable");

    const auto remove = dbustest::run(SecureStorageClient::remove(QStringLiteral("box-key")));
    ASSERT_TRUE(remove.finished);
    ASSERT_TRUE(remove.error);
    EXPECT_EQ(remove.error->code, "unavailable");
}

QDBusMessage secretsCall(const QString &method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                          QStringLiteral("/org/freedesktop/secrets"),
                                          QStringLiteral("org.freedesktop.Secret.Service"), method);
}

// Locks the default keyring behind the store's back, as the desktop does.
void lockDefaultKeyring() {
    const QDBusMessage alias =
        QDBusConnection::sessionBus().call(secretsCall(QStringLiteral("ReadAlias")) << QStringLiteral("default"));
    ASSERT_EQ(alias.type(), QDBusMessage::ReplyMessage) << qPrintable(alias.errorMessage());
    const auto path = alias.arguments().value(0).value<QDBusObjectPath>();
    ASSERT_FALSE(path.path().isEmpty());
    QDBusMessage lock = secretsCall(QStringLiteral("Lock"));
    lock << QVariant::fromValue(QList<QDBusObjectPath>{path});
    const QDBusMessage locked = QDBusConnection::sessionBus().call(lock);
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << qPrintable(locked.errorMessage());
}

}  // namespace

TEST(KeyStoreUnreachable, EveryCallIsAnError) {
    Host host{"secure_storage", host::registerSecureStorage};
    expectEveryCallFails(host);
}

TEST(KeyStoreUnreachable, ClientRaisesInsteadOfAnsweringNothing) {
    Host host{"secure_storage", host::registerSecureStorage};
    expectClientRaises();
}

// The client gives up after its time-out with a "timeout" error; the host's answer that comes once the service
// has gone is dropped, and the store serves the next call.
TEST(KeyStoreSilent, CallsEndAfterTheTimeOutAndTheirLateAnswersAreDropped) {
    dbustest::FakeServer secrets(QStringLiteral(FAKE_SILENT_SECRETS), QStringLiteral("org.freedesktop.secrets"));
    ASSERT_TRUE(secrets.running());
    Host host{"secure_storage", host::registerSecureStorage};
    const std::chrono::milliseconds timeout(100);
    SecureStorageClient::setTimeout(timeout);
    const QString expected = QStringLiteral("The key store did not answer within 100 ms.");

    const auto read = dbustest::run(SecureStorageClient::read(QStringLiteral("box-key")));
    ASSERT_TRUE(read.finished);
    EXPECT_FALSE(read.value.has_value());
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->code, "timeout");
    EXPECT_EQ(read.error->message, expected);

    const auto write = dbustest::run(SecureStorageClient::write(QStringLiteral("box-key"), QStringLiteral("new")));
    ASSERT_TRUE(write.finished);
    ASSERT_TRUE(write.error);
    EXPECT_EQ(write.error->code, "timeout");

    const auto remove = dbustest::run(SecureStorageClient::remove(QStringLiteral("box-key")));
    ASSERT_TRUE(remove.finished);
    ASSERT_TRUE(remove.error);
    EXPECT_EQ(remove.error->code, "timeout");

    // Once the service is gone the held calls fail; the host answers in order, so this call's answer comes
    // after theirs, which reach awaiters that have already given up.
    secrets.stop();
    SecureStorageClient::setTimeout(SecureStorageClient::kDefaultTimeout);
    const auto after = dbustest::run(SecureStorageClient::read(QStringLiteral("box-key")));
    ASSERT_TRUE(after.finished);
    ASSERT_TRUE(after.error);
    EXPECT_EQ(after.error->code, "unavailable") << qPrintable(after.error->message);
}

TEST(KeyStoreLocked, StoredValueIsNeverReadAsAbsent) {
    Host host{"secure_storage", host::registerSecureStorage};
    // The value is there and readable first, so its item is known to this process before the lock.
    ASSERT_TRUE(host.call(kChannel, "write", ValueMap{{"key", "box-key"}, {"value", "old"}}).ok());
    const MethodResponse before = host.call(kChannel, "read", ValueMap{{"key", "box-key"}});
    ASSERT_TRUE(before.ok());
    ASSERT_EQ(before.result.toString(), "old");

    lockDefaultKeyring();
    expectEveryCallFails(host);
    expectClientRaises();
}
