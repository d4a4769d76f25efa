/*
 * Opens the host's share dialog and maps its text answer to an Outcome.
 */
#include "core/platform/share_client.h"

#include "platform_error.h"
#include "service_call.h"

QCoro::Task<ShareClient::Outcome> ShareClient::share(QString text, QString subject) {
    engine::ValueMap args{{QStringLiteral("text"), text}};
    // The subject is sent only when non-empty, so an empty subject and no subject reach the host
    // the same way.
    if (!subject.isEmpty()) args.insert(QStringLiteral("subject"), subject);
    const engine::Value answer = co_await platform::callService(QString::fromLatin1(kChannel),
                                                                QStringLiteral("share"), args);
    const QString outcome = answer.toString();
    if (outcome == QLatin1String("copied")) co_return Outcome::Copied;
    if (outcome == QLatin1String("email")) co_return Outcome::Email;
    if (outcome == QLatin1String("dismissed")) co_return Outcome::Dismissed;
    // Any answer other than the three known words ends here with "bad-answer".
    throw PlatformError(QStringLiteral("The share dialog answered an unknown outcome."), QStringLiteral("bad-answer"));
}
