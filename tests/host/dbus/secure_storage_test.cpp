// The key store against a real gnome-keyring on a private session bus.
#include "dbus_test_support.h"

#include "core/platform/secure_storage_client.h"
#include "services/secure_storage.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#undef signals
#include <libsecret/secret.h>
// GLib headers use "signals" as an identifier, so Qt's macro was undefined around libsecret and is
// restored here for the Qt code below.
#define signals Q_SIGNALS

using dbustest::Host;
using engine::MethodResponse;
using engine::Value;
using engine::ValueMap;

namespace {

const QString kChannel = QString::fromLatin1(SecureStorageClient::kChannel);

// Each test gets a fresh Host, but items stay in the keyring between tests, so every test writes
// under names from name().
class KeyStore : public ::testing::Test {
protected:
    Host host{"secure_storage", host::registerSecureStorage};

    MethodResponse read(const QString &key) { return host.call(kChannel, "read", ValueMap{{"key", key}}); }
    MethodResponse write(const QString &key, const QString &value) {
        return host.call(kChannel, "write", ValueMap{{"key", key}, {"value", value}});
    }
    // The D-Bus-facing method is named "delete"; remove only wraps it.
    MethodResponse remove(const QString &key) { return host.call(kChannel, "delete", ValueMap{{"key", key}}); }

    // A name of this test's own, so tests sharing the keyring never see each other's items.
    static QString name(const char *suffix = "") {
        // For example, the test ValuesComeBackExactly with suffix "empty" gives
        // "KeyStore.ValuesComeBackExactlyempty".
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("%1.%2%3").arg(info->test_suite_name(), info->name(), QString::fromUtf8(suffix));
    }
};

::testing::AssertionResult answeredText(const MethodResponse &r, const QString &expected) {
    // Returning an AssertionResult puts the actual code, type or text in the failure message
    // instead of a bare false.
    if (!r.ok()) return ::testing::AssertionFailure() << "error " << qPrintable(r.code) << ": " << qPrintable(r.message);
    if (!r.result.isString()) return ::testing::AssertionFailure() << "not text: " << Value::typeName(r.result.type());
    if (r.result.toString() != expected)
        return ::testing::AssertionFailure() << "got \"" << qPrintable(r.result.toString()) << "\"";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult answeredNull(const MethodResponse &r) {
    if (!r.ok()) return ::testing::AssertionFailure() << "error " << qPrintable(r.code) << ": " << qPrintable(r.message);
    // A read of an absent name must answer an explicit null, not an error or an empty string.
    if (!r.result.isNull()) return ::testing::AssertionFailure() << "not null: " << Value::typeName(r.result.type());
    return ::testing::AssertionSuccess();
}

}  // namespace

// The second run of this program sets QT_NO_GLIB; make sure it really runs on the other kind of loop.
TEST(KeyStoreLoop, RunsOnTheLoopTheEnvironmentAsks) {
    // Setting QT_NO_GLIB makes Qt use its own event dispatcher instead of the GLib one; the test
    // checks that the dispatcher class matches the variable.
    const bool glib = QAbstractEventDispatcher::instance(QThread::currentThread())->inherits("QEventDispatcherGlib");
    EXPECT_EQ(glib, !qEnvironmentVariableIsSet("QT_NO_GLIB"));
}

TEST_F(KeyStore, ValuesComeBackExactly) {
    const QString boxKey = QStringLiteral("q8V0ZsS1m3r4-_kYbZ2wLx9Jt5aP7cN6dE0fG1hI2jK=");
    const QList<QPair<const char *, QString>> values = {
        {"box key", boxKey},
        {"empty", QString()},
        {"unicode", QStringLiteral("Grüße — 日本語 ✓ 🎬 ﷺ")},
        {"quotes and lines", QStringLiteral("a'b\"c;\nDROP TABLE x;\r\n\ttab")},
        {"long", QString(5000, QChar(u'ж'))},
    };
    // Each value is stored under its own name. The empty case requires answeredText to see an
    // actual string, not a null.
    for (const auto &[label, value] : values) {
        const QString key = name(label);
        ASSERT_TRUE(write(key, value).ok()) << label;
        EXPECT_TRUE(answeredText(read(key), value)) << label;
    }
}

TEST_F(KeyStore, NamesWithUnicodeAreTheirOwn) {
    const QString a = name("-ключ-🎬");
    const QString b = name("-ключ");
    ASSERT_TRUE(write(a, "first").ok());
    ASSERT_TRUE(write(b, "second").ok());
    EXPECT_TRUE(answeredText(read(a), "first"));
    EXPECT_TRUE(answeredText(read(b), "second"));
}

TEST_F(KeyStore, AbsentNameReadsNull) { EXPECT_TRUE(answeredNull(read(name("never-written")))); }

TEST_F(KeyStore, OverwriteKeepsTheLatestValueOnly) {
    const QString key = name();
    ASSERT_TRUE(write(key, "one").ok());
    ASSERT_TRUE(write(key, "two").ok());
    EXPECT_TRUE(answeredText(read(key), "two"));

    // One item under the name, not two.
    GError *error = nullptr;
    // The schema starts zeroed, so the attribute slots after the first stay empty.
    SecretSchema schema{};
    schema.name = "app.zentaphor.Secret";
    schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
    GHashTable *attrs = secret_attributes_build(&schema, "key", key.toUtf8().constData(), nullptr);
    // SECRET_SEARCH_ALL returns every match instead of only the first, so a duplicate item would
    // show up as a length of 2.
    GList *items = secret_service_search_sync(nullptr, &schema, attrs, SECRET_SEARCH_ALL, nullptr, &error);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(g_list_length(items), 1u);
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attrs);
}

TEST_F(KeyStore, DeleteRemovesOnlyThatNameAndMayRepeat) {
    const QString gone = name("gone");
    // kept begins with the full text of gone, so deleting gone must not match by prefix.
    const QString kept = name("gone-not");
    ASSERT_TRUE(write(gone, "x").ok());
    ASSERT_TRUE(write(kept, "y").ok());
    EXPECT_TRUE(answeredNull(remove(gone)));
    EXPECT_TRUE(answeredNull(read(gone)));
    EXPECT_TRUE(answeredText(read(kept), "y"));
    EXPECT_TRUE(answeredNull(remove(gone))) << "deleting what is absent is not an error";
}

// Items of another schema with the same attribute are another application's: never ours.
TEST_F(KeyStore, OtherApplicationsItemsDoNotMatch) {
    const QString key = name();
    SecretSchema foreign{};
    foreign.name = "org.example.Other";
    foreign.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
    GError *error = nullptr;
    // The item is stored straight through libsecret under a different schema name with the same
    // "key" attribute.
    ASSERT_TRUE(secret_password_store_sync(&foreign, SECRET_COLLECTION_DEFAULT, "other", "theirs", nullptr, &error,
                                           "key", key.toUtf8().constData(), nullptr));
    EXPECT_TRUE(answeredNull(read(key)));
    ASSERT_TRUE(answeredNull(remove(key)));
    gchar *theirs = secret_password_lookup_sync(&foreign, nullptr, &error, "key", key.toUtf8().constData(), nullptr);
    EXPECT_STREQ(theirs, "theirs") << "our delete reached another application's item";
    secret_password_free(theirs);
}

// Calls given without waiting for each other are applied in the order given.
TEST_F(KeyStore, CallsApplyInTheOrderGiven) {
    const QString key = name();
    QList<MethodResponse> answers;
    auto collect = [&](MethodResponse r) { answers.append(std::move(r)); };
    host.messenger().invoke(kChannel, "write", ValueMap{{"key", key}, {"value", "a"}}, collect);
    host.messenger().invoke(kChannel, "write", ValueMap{{"key", key}, {"value", "b"}}, collect);
    host.messenger().invoke(kChannel, "read", ValueMap{{"key", key}}, collect);
    host.messenger().invoke(kChannel, "delete", ValueMap{{"key", key}}, collect);
    host.messenger().invoke(kChannel, "read", ValueMap{{"key", key}}, collect);
    ASSERT_TRUE(testsupport::spinUntil([&] { return answers.size() == 5; }, dbustest::kWaitMs));
    EXPECT_TRUE(answers[0].ok());
    EXPECT_TRUE(answers[1].ok());
    EXPECT_TRUE(answeredText(answers[2], "b"));
    EXPECT_TRUE(answers[3].ok());
    EXPECT_TRUE(answeredNull(answers[4]));
}

TEST_F(KeyStore, MalformedCallsAreRefused) {
    struct Case {
        const char *label;
        const char *method;
        Value args;
    };
    // The cases with name() share the name that the check after the loop reads.
    const QList<Case> cases = {
        {"read without arguments", "read", Value()},
        {"read without key", "read", ValueMap{{"name", "x"}}},
        {"read with a number key", "read", ValueMap{{"key", 7}}},
        {"read with an empty key", "read", ValueMap{{"key", ""}}},
        {"write without value", "write", ValueMap{{"key", name()}}},
        {"write with a null value", "write", ValueMap{{"key", name()}, {"value", Value()}}},
        {"write with bytes", "write", ValueMap{{"key", name()}, {"value", QByteArray("x")}}},
        {"delete without key", "delete", ValueMap{}},
    };
    for (const Case &c : cases) {
        const MethodResponse r = host.call(kChannel, c.method, c.args);
        EXPECT_TRUE(r.isError()) << c.label;
        EXPECT_EQ(r.code, "invalid-argument") << c.label;
    }
    // The refused write cases used name(), so a null here shows that none of them stored anything.
    EXPECT_TRUE(answeredNull(read(name()))) << "a refused write stored something";
    // An unknown method is answered as not implemented, not as invalid-argument.
    EXPECT_TRUE(host.call(kChannel, "list", ValueMap{{"key", name()}}).isNotImplemented());
}

// read yields an optional text inside Outcome's optional. The outer one tells that the coroutine
// returned a value, and the inner one tells whether the name was present.
TEST_F(KeyStore, ClientReadsWritesAndRemoves) {
    const QString key = name();
    const QString value = QStringLiteral("Zentaphor ✓ 🎬");
    EXPECT_FALSE(dbustest::run(SecureStorageClient::write(key, value)).error);
    const auto stored = dbustest::run(SecureStorageClient::read(key));
    ASSERT_TRUE(stored.finished);
    ASSERT_FALSE(stored.error) << qPrintable(stored.error->message);
    ASSERT_TRUE(stored.value.has_value());
    EXPECT_EQ(stored.value->value_or(QStringLiteral("<nothing>")), value);

    EXPECT_FALSE(dbustest::run(SecureStorageClient::remove(key)).error);
    const auto absent = dbustest::run(SecureStorageClient::read(key));
    ASSERT_TRUE(absent.finished);
    ASSERT_FALSE(absent.error);
    ASSERT_TRUE(absent.value.has_value()) << "the read did not complete";
    EXPECT_EQ(*absent.value, std::nullopt);
}

// An empty key refused by the service is raised by the client as a PlatformError carrying the same
// code.
TEST_F(KeyStore, ClientRaisesWhatTheStoreRefuses) {
    const auto refused = dbustest::run(SecureStorageClient::read(QString()));
    ASSERT_TRUE(refused.finished);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, "invalid-argument");
}
