// The box key in the real Secret Service key store (gnome-keyring on a private session bus).
#include "support/storage_test_support.h"

#include "core/constants/env.h"
#include "core/platform/engine_host.h"
#include "core/platform/secure_storage_client.h"
#include "core/services/box_cipher.h"
#include "core/services/secure_hive_service.h"
#include "engine/registry.h"
#include "services/secure_storage.h"

#include <QQmlEngine>
#include <QQuickWindow>

using namespace storagetest;
using engine::Value;

// Needs a Secret Service on the session bus. The real secure storage plugin is registered on a
// messenger that EngineHost then uses. The key name carries the process id, so parallel runs and
// leftover entries do not collide.
TEST(BoxKeyInKeyring, CreatedOnceAndReadBackAcrossOpens) {
    engine::Messenger messenger;
    QQmlEngine qml;
    QQuickWindow window;
    engine::ServiceRegistry registry(&messenger, &qml, &window);
    host::registerSecureStorage(registry.registrarForPlugin(QStringLiteral("secure_storage")));
    EngineHost::setMessengerForTesting(&messenger);

    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath(QStringLiteral("data"))));
    Boxes::init(tmp.filePath(QStringLiteral("boxes")));
    const QString keyName = QStringLiteral("zentaphor_box_key_test_%1").arg(QCoreApplication::applicationPid());
    Env::loadFromString(QStringLiteral("HIVE_KEY=") + keyName + QLatin1Char('\n'));
    SecureHiveService::resetForTesting();

    // No entry exists before the first open. Opening the box creates and stores the key, and the
    // stored text decodes to the key compared later.
    EXPECT_FALSE(run(SecureStorageClient::read(keyName)).has_value());
    auto box = run(SecureHiveService::openEncryptedBox(QStringLiteral("search_history"), BoxValueType::Text));
    run(box->add("dune"));
    const std::optional<QString> stored = run(SecureStorageClient::read(keyName));
    ASSERT_TRUE(stored.has_value());
    const QByteArray key = SecureHiveService::decodeKey(*stored);

    // A later open (as at the next start) reads the same key and finds the entry.
    run(Boxes::closeAll());
    box = run(SecureHiveService::openEncryptedBox(QStringLiteral("search_history"), BoxValueType::Text));
    EXPECT_EQ(box->get(0), Value("dune"));
    EXPECT_EQ(run(SecureStorageClient::read(keyName)), stored);
    // Must return the stored key rather than create a new one.
    EXPECT_EQ(run(SecureHiveService::_getOrCreateEncryptionKey()), key);

    // Removes the entry from the real store and undoes the environment and service state. This is
    // skipped if the ASSERT above failed.
    run(Boxes::closeAll());
    run(SecureStorageClient::remove(keyName));
    Env::reset();
    SecureHiveService::resetForTesting();
    EngineHost::setMessengerForTesting(nullptr);
    qunsetenv("XDG_DATA_HOME");
}
