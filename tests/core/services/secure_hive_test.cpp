// The box key: created once at the first start, read back by every later open, taken over from the key file of
// an earlier installation, checked strictly, and never replaced when the key store fails.
#include "support/storage_test_support.h"

#include "core/constants/env.h"
#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "core/platform/secure_storage_client.h"
#include "core/services/box_cipher.h"
#include "core/services/secure_hive_service.h"
#include "engine/channels.h"

#include <QFileInfo>

using namespace storagetest;
using engine::Value;

namespace {

// The host's key store, in memory.
class FakeKeyStore {
public:
    // Answers the secure storage channel from memory. While the object lives, EngineHost uses its
    // messenger, so every key store call made by the fixture arrives in handle().
    FakeKeyStore() {
        messenger.setMethodHandler(QString::fromLatin1(SecureStorageClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       handle(call, std::move(result));
                                   });
        EngineHost::setMessengerForTesting(&messenger);
    }
    ~FakeKeyStore() { EngineHost::setMessengerForTesting(nullptr); }

    QHash<QString, QString> entries;
    // Counted even when the call is answered with an error.
    int reads = 0;
    int writes = 0;
    QString failReadWith;   // error code, or empty
    QString failWriteWith;  // error code, or empty
    // When set, a write reports success but keeps nothing.
    bool dropWrites = false;
    engine::Messenger messenger;

private:
    // A read returns the stored text, or a null Value when the key is absent. A write stores
    // arguments["value"], and a delete removes the key. Reads and writes answer with the
    // configured error code instead when one is set.
    void handle(const engine::MethodCall &call, engine::MethodResultPtr result) {
        const QString key = call.arguments["key"].toString();
        if (call.method == QLatin1String("read")) {
            ++reads;
            if (!failReadWith.isEmpty()) return result->error(failReadWith, QStringLiteral("The key store is locked."));
            return result->success(entries.contains(key) ? Value(entries.value(key)) : Value());
        }
        if (call.method == QLatin1String("write")) {
            ++writes;
            if (!failWriteWith.isEmpty()) return result->error(failWriteWith, QStringLiteral("The key store failed."));
            if (!dropWrites) entries.insert(key, call.arguments["value"].toString());
            return result->success();
        }
        if (call.method == QLatin1String("delete")) {
            entries.remove(key);
            return result->success();
        }
        result->notImplemented();
    }
};

// Byte i is first + 7*i, wrapping within char. For example, first = 1 gives 1, 8, 15 and so on.
QByteArray sampleKey(char first = 1) {
    QByteArray key(32, '\0');
    for (int i = 0; i < 32; ++i) key[i] = char(first + i * 7);
    return key;
}

// Name used when the configuration has no HIVE_KEY or an empty one.
const QString kDefaultName = QStringLiteral("zentaphor_hive_key");

}  // namespace

class BoxKeyTest : public ::testing::Test {
protected:
    // Fresh data and box folders, a configuration without HIVE_KEY, and no cached key or name in
    // the service.
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp.filePath(QStringLiteral("data"))));
        Boxes::init(m_tmp.filePath(QStringLiteral("boxes")));
        Env::loadFromString(QStringLiteral("BACKEND_URL=https://backend.test\n"));
        SecureHiveService::resetForTesting();
    }
    // Boxes are closed before the temporary folder is removed. The reset drops the cached key and
    // name.
    void TearDown() override {
        run(Boxes::closeAll());
        Env::reset();
        SecureHiveService::resetForTesting();
        qunsetenv("XDG_DATA_HOME");
    }

    QString boxPath(const QString &name) const { return m_tmp.filePath(QStringLiteral("boxes/") + name + QStringLiteral(".hive")); }
    // Where an earlier installation kept the key as a file, in a doubled application folder under
    // the data home.
    QString legacyFile(const QString &keyName = kDefaultName) const {
        return m_tmp.filePath(QStringLiteral("data/Zentaphor/Zentaphor/") + keyName + QStringLiteral(".key"));
    }
    void writeLegacyFile(const QByteArray &text) {
        QDir().mkpath(QFileInfo(legacyFile()).path());
        writeFile(legacyFile(), text);
    }
    std::shared_ptr<Box> openEncrypted(const QString &name, BoxValueType type = BoxValueType::Any) {
        return run(SecureHiveService::openEncryptedBox(name, type));
    }
    // Opens the box file directly with the given key.
    std::shared_ptr<Box> openWithKey(const QString &name, const QByteArray &key) {
        BoxOpenOptions options;
        options.cipher = std::make_shared<BoxCipher>(key);
        return run(Boxes::open(name, options));
    }

    FakeKeyStore store;
    QTemporaryDir m_tmp;
};

// The first open reads the store once, finds nothing and writes one new key. The other six opens
// reuse the cached key, so both counters stay at 1. Each box gets a probe entry, so the key can be
// checked afterward.
TEST_F(BoxKeyTest, FirstStartCreatesOneKeyThatTheOtherSixOpensRead) {
    const QList<std::pair<QString, BoxValueType>> startup = {
        {"search_history", BoxValueType::Text}, {"settings_box", BoxValueType::Any},
        {"library_box", BoxValueType::Map},     {"playlists_box", BoxValueType::Map},
        {"analytics_box", BoxValueType::Any},   {"feature_flags_box", BoxValueType::Any},
        {"ad_links_box", BoxValueType::Any}};
    for (int i = 0; i < startup.size(); ++i) {
        auto box = openEncrypted(startup[i].first, startup[i].second);
        EXPECT_TRUE(box->isEncrypted());
        EXPECT_EQ(box->valueType(), startup[i].second);
        EXPECT_EQ(store.writes, 1) << "after opening " << startup[i].first.toStdString();
        EXPECT_EQ(store.reads, 1);  // the key store is read once per process
        run(box->put("probe", startup[i].second == BoxValueType::Map ? Value(engine::ValueMap{{"n", i}}) : Value(QString::number(i))));
    }
    ASSERT_EQ(store.entries.keys(), QList<QString>{kDefaultName});
    const QString text = store.entries.value(kDefaultName);
    // 32 bytes are ten groups of three plus two bytes. That gives 10*4 + 4 = 44 characters, ending
    // in one '='.
    EXPECT_EQ(text.size(), 44);
    EXPECT_TRUE(text.endsWith(QLatin1Char('=')));
    const QByteArray key = SecureHiveService::decodeKey(text);

    // Every box was written with that one key.
    run(Boxes::closeAll());
    for (const auto &[name, type] : startup) EXPECT_TRUE(openWithKey(name, key)->contains("probe")) << name.toStdString();
}

// All three opens start before any is awaited, so they overlap. The repeated name yields the same
// Box, and the overlapping first opens create only one key between them.
TEST_F(BoxKeyTest, AnOpenBoxIsAnsweredAgainAndConcurrentFirstOpensShareOneKey) {
    auto a = SecureHiveService::openEncryptedBox(QStringLiteral("search_history"), BoxValueType::Text);
    auto b = SecureHiveService::openEncryptedBox(QStringLiteral("settings_box"));
    auto c = SecureHiveService::openEncryptedBox(QStringLiteral("search_history"), BoxValueType::Text);
    auto boxA = run(std::move(a));
    auto boxB = run(std::move(b));
    auto boxC = run(std::move(c));
    EXPECT_EQ(boxA, boxC);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.entries.size(), 1);
    run(boxB->put(1, "x"));
    run(Boxes::closeAll());
    EXPECT_EQ(openWithKey(QStringLiteral("settings_box"), SecureHiveService::decodeKey(store.entries.value(kDefaultName)))
                  ->get(1),
              Value("x"));
}

// An unset or empty HIVE_KEY falls back to the default name. Creating the key stores it under the
// resolved name only.
TEST_F(BoxKeyTest, TheKeyNameComesFromTheConfiguration) {
    struct Case {
        const char *env;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"HIVE_KEY=custom_key_name\n", QStringLiteral("custom_key_name")},
        {"OTHER=1\n", kDefaultName},
        {"HIVE_KEY=\n", kDefaultName},
    };
    for (const auto &c : cases) {
        Env::loadFromString(QString::fromLatin1(c.env));
        SecureHiveService::resetForTesting();
        store.entries.clear();
        EXPECT_EQ(SecureHiveService::_keyName(), c.expected) << c.env;
        run(SecureHiveService::_getOrCreateEncryptionKey());
        EXPECT_EQ(store.entries.keys(), QList<QString>{c.expected}) << c.env;
    }
    // Read once and kept: a later configuration does not rename the key.
    Env::loadFromString(QStringLiteral("HIVE_KEY=renamed\n"));
    // The name cached in the last case survives because the service was not reset.
    EXPECT_EQ(SecureHiveService::_keyName(), kDefaultName);

    Env::reset();
    SecureHiveService::resetForTesting();
    EXPECT_THROW(run(SecureHiveService::openEncryptedBox(QStringLiteral("settings_box"))), NotInitializedError);
    // One read per case: the open that failed with NotInitializedError never reached the store.
    EXPECT_EQ(store.reads, 3);
}

// The old box was written with sampleKey. The key file holds its encoding with surrounding white
// space. The first open takes that key, writes it to the store and deletes the file.
TEST_F(BoxKeyTest, TheKeyFileOfAnEarlierInstallationIsUsedAndMoved) {
    const QByteArray key = sampleKey();
    {
        auto old = openWithKey(QStringLiteral("library_box"), key);
        run(old->put(550, Value(engine::ValueMap{{"id", 550}})));
        run(old->close());
    }
    writeLegacyFile("  " + SecureHiveService::encodeKey(key).toLatin1() + "\n");

    auto box = openEncrypted(QStringLiteral("library_box"), BoxValueType::Map);
    EXPECT_EQ(box->get(550)["id"], Value(550));
    EXPECT_EQ(store.entries.value(kDefaultName), SecureHiveService::encodeKey(key));
    EXPECT_FALSE(QFileInfo::exists(legacyFile()));

    // From then on the key comes from the key store.
    run(box->close());
    const int writes = store.writes;
    EXPECT_EQ(openEncrypted(QStringLiteral("library_box"), BoxValueType::Map)->get(550)["id"], Value(550));
    // The reopen needs no further write.
    EXPECT_EQ(store.writes, writes);
}

// The store reports success but keeps nothing. The file's key is still returned, and the file is
// left exactly as it was.
TEST_F(BoxKeyTest, TheKeyFileStaysWhenTheKeyStoreDidNotKeepTheKey) {
    store.dropWrites = true;
    const QByteArray text = SecureHiveService::encodeKey(sampleKey()).toLatin1();
    writeLegacyFile(text);
    EXPECT_EQ(run(SecureHiveService::_getOrCreateEncryptionKey()), sampleKey());
    EXPECT_EQ(readFile(legacyFile()), text);
}

// Surrounding white space is trimmed and a missing pad is accepted. Only base64url characters that
// decode to exactly 32 bytes are valid; anything else throws InvalidBoxKeyError.
TEST_F(BoxKeyTest, StoredKeyTextsAreCheckedStrictly) {
    const QString good = SecureHiveService::encodeKey(sampleKey());
    QByteArray slashes(32, char(0xFF));  // standard base64 of these bytes has "/", which base64url has not
    struct Case {
        const char *name;
        QString text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"as stored", good, true},
        {"with a trailing line break", good + QStringLiteral("\n"), true},
        {"with surrounding white space", QStringLiteral("  ") + good + QStringLiteral("\r\n"), true},
        {"without its padding", good.left(43), true},
        {"31 bytes", SecureHiveService::encodeKey(sampleKey().left(31)), false},
        {"33 bytes", SecureHiveService::encodeKey(sampleKey() + QByteArray(1, 'x')), false},
        {"empty", QString(), false},
        {"only white space", QStringLiteral(" \n"), false},
        {"not base64url", QStringLiteral("this is not a key at all, not even close!!="), false},
        {"standard base64 alphabet", QString::fromLatin1(slashes.toBase64()), false},
        {"white space inside", good.left(20) + QLatin1Char(' ') + good.mid(20), false},
        {"padding in the middle", good.left(20) + QLatin1Char('=') + good.mid(21), false},
    };
    for (const auto &c : cases) {
        if (c.valid) {
            EXPECT_EQ(SecureHiveService::decodeKey(c.text), sampleKey()) << c.name;
            continue;
        }
        // try/catch is used so the message can be checked too, which EXPECT_THROW cannot do.
        try {
            SecureHiveService::decodeKey(c.text);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const InvalidBoxKeyError &e) {
            EXPECT_STREQ(e.what(), "Zentaphor Hive encryption key is invalid or corrupted.") << c.name;
        }
    }
}

// A stored key of 31 bytes stops the open before a box file exists. The bad entry is neither
// overwritten nor replaced.
TEST_F(BoxKeyTest, AnInvalidStoredKeyStopsTheOpenAndIsLeftAsItIs) {
    const QString shortKey = SecureHiveService::encodeKey(sampleKey().left(31));
    store.entries.insert(kDefaultName, shortKey);
    EXPECT_THROW(openEncrypted(QStringLiteral("search_history")), InvalidBoxKeyError);
    EXPECT_EQ(store.entries.value(kDefaultName), shortKey);
    EXPECT_EQ(store.writes, 0);
    EXPECT_FALSE(QFileInfo::exists(boxPath(QStringLiteral("search_history"))));

    // The same in the key file: file and key store stay as they were.
    store.entries.clear();
    // The same applies to a key file containing a character outside base64url.
    writeLegacyFile("not*base64");
    EXPECT_THROW(openEncrypted(QStringLiteral("search_history")), InvalidBoxKeyError);
    EXPECT_EQ(readFile(legacyFile()), QByteArray("not*base64"));
    EXPECT_TRUE(store.entries.isEmpty());
    EXPECT_EQ(store.writes, 0);
}

// Each store failure ends the open with PlatformError. No key is kept, the box is neither open nor
// on disk, and any key file is left untouched.
TEST_F(BoxKeyTest, AKeyStoreFailureStopsWithoutCreatingAKey) {
    struct Case {
        const char *name;
        QString failRead;
        QString failWrite;
        bool legacyFile;
    };
    const std::vector<Case> cases = {
        {"read unavailable", QStringLiteral("unavailable"), {}, false},
        {"read failed", QStringLiteral("failed"), {}, false},
        {"read failed, key file present", QStringLiteral("failed"), {}, true},
        {"write failed", {}, QStringLiteral("failed"), false},
    };
    const QByteArray legacyText = SecureHiveService::encodeKey(sampleKey()).toLatin1();
    for (const auto &c : cases) {
        store.entries.clear();
        store.failReadWith = c.failRead;
        store.failWriteWith = c.failWrite;
        QFile::remove(legacyFile());
        if (c.legacyFile) writeLegacyFile(legacyText);
        const int writes = store.writes;

        EXPECT_THROW(openEncrypted(QStringLiteral("search_history")), PlatformError) << c.name;
        EXPECT_TRUE(store.entries.isEmpty()) << c.name;
        // Only a failed read guarantees no write attempt; in the write case the one attempted
        // write is counted.
        if (!c.failRead.isEmpty()) {
            EXPECT_EQ(store.writes, writes) << c.name;
        }
        EXPECT_FALSE(Boxes::isOpen(QStringLiteral("search_history"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(boxPath(QStringLiteral("search_history")))) << c.name;
        if (c.legacyFile) {
            EXPECT_EQ(readFile(legacyFile()), legacyText) << c.name;
        }
    }
    // Once the key store works again, the next open goes through.
    store.failReadWith.clear();
    store.failWriteWith.clear();
    EXPECT_TRUE(openEncrypted(QStringLiteral("search_history"))->isEncrypted());
}
