/*
 * Each call sends one named method on kChannel through platform::callService, with the URL and
 * mode packed in a map. Both canLaunch and launch pass the answer to platform::requireBool to get
 * their result.
 */
#include "core/platform/url_launcher_client.h"

#include "service_call.h"

QCoro::Task<bool> UrlLauncherClient::canLaunch(QString url) {
    const engine::ValueMap args{{QStringLiteral("url"), url}};
    const engine::Value answer =
        co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("canLaunch"), args);
    co_return platform::requireBool(answer);
}

QCoro::Task<bool> UrlLauncherClient::launch(QString url, Mode mode) {
    // Only InAppWebView is sent as "inAppWebView"; External, and any other value, goes as
    // "external".
    const QString modeName = mode == Mode::InAppWebView ? QStringLiteral("inAppWebView") : QStringLiteral("external");
    const engine::ValueMap args{{QStringLiteral("url"), url}, {QStringLiteral("mode"), modeName}};
    const engine::Value answer =
        co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("launch"), args);
    co_return platform::requireBool(answer);
}

QCoro::Task<void> UrlLauncherClient::closeInAppWebView() {
    co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("closeInAppWebView"));
}
