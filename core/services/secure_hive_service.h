#pragma once

#include "box.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>

// The stored box key is not the base64url text of 32 bytes. Nothing stored is changed.
class InvalidBoxKeyError : public std::runtime_error {
public:
    InvalidBoxKeyError() : std::runtime_error("Zentaphor Hive encryption key is invalid or corrupted.") {}
};

// Opens boxes encrypted with the installation's box key, creating the key at the first start.
// The key lives in the host's secure key store under the key name; a key file of earlier installations is moved
// there once. A key-store failure raises PlatformError and is never taken for "no key".
class SecureHiveService {
public:
    static constexpr const char *kDefaultKeyName = "zentaphor_hive_key";
    static constexpr const char *kInvalidKeyMessage = "Zentaphor Hive encryption key is invalid or corrupted.";

    // Obtains the box key and opens the box with it (or answers the box when it is open already).
    // Opens run one after another, so concurrent opens never create two keys. The key is read from the key
    // store at the first open that succeeds in reading it, and kept for the process.
    static QCoro::Task<std::shared_ptr<Box>> openEncryptedBox(QString name, BoxValueType valueType = BoxValueType::Any);

    // The 32-byte box key, created when none exists yet.
    static QCoro::Task<QByteArray> _getOrCreateEncryptionKey();
    // HIVE_KEY of the configuration, else "zentaphor_hive_key"; read once and kept for the process.
    // Raises NotInitializedError before the configuration is loaded.
    static QString _keyName();

    // The 32 bytes of a stored key text (surrounding white space allowed); raises InvalidBoxKeyError.
    static QByteArray decodeKey(const QString &text);
    // The base64url text (with its padding) under which a key is stored.
    static QString encodeKey(const QByteArray &key);
    // Path of the key file of earlier installations, or empty when the key name is no plain file name.
    static QString legacyKeyFilePath();

    // Forgets the key name and the kept key (tests).
    static void resetForTesting();
};
