#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// App side of the host's secure key store: one text under a name.
// Every failure of the key store raises PlatformError; only a name that holds nothing reads as nullopt.
// A call the store has not answered within the time-out raises PlatformError with the code "timeout"; its late
// answer is dropped. A locked desktop keyring asks the user, so the time-out leaves time to type a password.
class SecureStorageClient {
public:
    static constexpr const char *kChannel = "zentaphor/secure_storage";
    static constexpr std::chrono::milliseconds kDefaultTimeout{60000};

    // For the calls started from now on, for the rest of the process.
    static void setTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds timeout();
    // "60 s", or "250 ms" below a second.
    static QString describeTimeout(std::chrono::milliseconds timeout);

    static QCoro::Task<std::optional<QString>> read(const QString &key);
    static QCoro::Task<void> write(const QString &key, const QString &value);
    static QCoro::Task<void> remove(const QString &key);
};
