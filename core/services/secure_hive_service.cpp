#include "core/services/secure_hive_service.h"

#include "box_cipher.h"
#include "serial_gate.h"

#include "core/constants/env.h"
#include "core/platform/platform_directories.h"
#include "core/platform/platform_error.h"
#include "core/platform/secure_storage_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <openssl/rand.h>

#include <optional>

Q_LOGGING_CATEGORY(lcSecureHive, "zentaphor.services.secure_hive")

namespace {

std::optional<QString> &keyNameCache() {
    static std::optional<QString> name;
    return name;
}

// The box key, once read (or created) for this process.
std::optional<QByteArray> &keyCache() {
    static std::optional<QByteArray> key;
    return key;
}

SerialGate &openGate() {
    static SerialGate gate;
    return gate;
}

bool isBase64UrlChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}

}  // namespace

QString SecureHiveService::_keyName() {
    if (!keyNameCache()) {
        const std::optional<QString> configured = Env::maybeGet(EnvKey::HiveKey);
        // An empty entry (as in a copied example file) names no key.
        keyNameCache() = configured && !configured->trimmed().isEmpty() ? configured->trimmed()
                                                                         : QString::fromLatin1(kDefaultKeyName);
    }
    return *keyNameCache();
}

void SecureHiveService::resetForTesting() {
    keyNameCache().reset();
    keyCache().reset();
}

QByteArray SecureHiveService::decodeKey(const QString &text) {
    const QString t = text.trimmed();
    qsizetype body = t.size();
    while (body > 0 && t[body - 1] == QLatin1Char('=')) --body;
    const qsizetype padding = t.size() - body;
    if (body == 0 || padding > 2 || (padding > 0 && t.size() % 4 != 0) || body % 4 == 1) throw InvalidBoxKeyError();
    for (qsizetype i = 0; i < body; ++i)
        if (!isBase64UrlChar(t[i])) throw InvalidBoxKeyError();
    const auto decoded = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::Base64UrlEncoding |
                                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != BoxCipher::kKeySize) throw InvalidBoxKeyError();
    return decoded.decoded;
}

QString SecureHiveService::encodeKey(const QByteArray &key) {
    return QString::fromLatin1(key.toBase64(QByteArray::Base64UrlEncoding));
}

QString SecureHiveService::legacyKeyFilePath() {
    const QString name = _keyName();
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(0)))
        return {};
    return QDir(PlatformDirectories::applicationSupportPath()).filePath(QStringLiteral("Zentaphor/") + name + QStringLiteral(".key"));
}

QCoro::Task<QByteArray> SecureHiveService::_getOrCreateEncryptionKey() {
    const QString name = _keyName();

    // A failing key store raises here; only a name that holds nothing goes on to the file or a new key.
    const std::optional<QString> stored = co_await SecureStorageClient::read(name);
    if (stored) co_return decodeKey(*stored);

    const QString legacyPath = legacyKeyFilePath();
    if (!legacyPath.isEmpty() && QFileInfo::exists(legacyPath)) {
        QFile file(legacyPath);
        if (!file.open(QIODevice::ReadOnly))
            throw PlatformError(QStringLiteral("The key file of an earlier installation cannot be read: ") + file.errorString(),
                                QStringLiteral("failed"));
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        file.close();
        const QByteArray key = decodeKey(text);
        co_await SecureStorageClient::write(name, text);
        // Delete the file only once the key store gives the same key back.
        const std::optional<QString> check = co_await SecureStorageClient::read(name);
        if (check && check->trimmed() == text) {
            if (!QFile::remove(legacyPath))
                qCWarning(lcSecureHive) << "[SecureHiveService] The key file of an earlier installation could not be deleted.";
        } else {
            qCWarning(lcSecureHive) << "[SecureHiveService] The key store did not keep the key; the key file stays.";
        }
        co_return key;
    }

    QByteArray key(BoxCipher::kKeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), int(key.size())) != 1)
        throw PlatformError(QStringLiteral("The secure random source failed."), QStringLiteral("failed"));
    co_await SecureStorageClient::write(name, encodeKey(key));
    qCDebug(lcSecureHive) << "[SecureHiveService] Created the box key.";
    co_return key;
}

QCoro::Task<std::shared_ptr<Box>> SecureHiveService::openEncryptedBox(QString name, BoxValueType valueType) {
    // One open at a time: a second open of the same box then finds it open, and two first-start opens never
    // each create a key.
    const SerialGate::Pass pass = co_await openGate().enter();
    // The key store is asked once per process; a failure is not kept, so the next open asks again.
    if (!keyCache()) {
        QByteArray read = co_await _getOrCreateEncryptionKey();
        keyCache() = std::move(read);
    }
    const QByteArray key = *keyCache();
    BoxOpenOptions options;
    options.cipher = std::make_shared<BoxCipher>(key);
    options.valueType = valueType;
    co_return co_await Boxes::open(std::move(name), std::move(options));
}
