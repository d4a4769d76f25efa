/*
 * Asks the host's connectivity service for the current connection kinds and listens for later
 * reports. Both paths turn each answer into a QStringList through one shared check.
 */
#include "core/platform/connectivity_client.h"

#include "service_call.h"

#include <optional>

namespace {

// A report whose entries are not all texts is malformed.
std::optional<QStringList> kindsFrom(const engine::Value &v) {
    // Anything that is not a list of texts gives none. An empty list is still a valid report.
    if (!v.isList()) return std::nullopt;
    QStringList kinds;
    for (const engine::Value &k : v.toList()) {
        if (!k.isString()) return std::nullopt;
        kinds.append(k.toString());
    }
    return kinds;
}

}  // namespace

QCoro::Task<QStringList> ConnectivityClient::check() {
    const engine::Value answer =
        co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("check"));
    const auto kinds = kindsFrom(answer);
    // A malformed answer to check fails with the code "bad-answer".
    if (!kinds) throw PlatformError(QStringLiteral("The connectivity answer is not a list of kinds."), QStringLiteral("bad-answer"));
    co_return *kinds;
}

engine::Subscription ConnectivityClient::subscribe(std::function<void(const QStringList &)> onReport,
                                                   std::function<void(const PlatformError &)> onError) {
    return platform::listenService(
        QString::fromLatin1(kEventChannel),
        [onReport = std::move(onReport)](const engine::Value &data) {
            // A malformed pushed report is dropped silently rather than passed to onError, and an
            // empty onReport is never called.
            if (const auto kinds = kindsFrom(data); kinds && onReport) onReport(*kinds);
        },
        std::move(onError));
}
