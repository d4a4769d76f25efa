#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// App side of the host's secure key store: one text under a name.
// Every failure of the key store raises PlatformError; only a name that holds nothing reads as nullopt.
class SecureStorageClient {
public:
    static constexpr const char *kChannel = "zentaphor/secure_storage";

    static QCoro::Task<std::optional<QString>> read(const QString &key);
    static QCoro::Task<void> write(const QString &key, const QString &value);
    static QCoro::Task<void> remove(const QString &key);
};
