/*
 * Builds the promotional share texts around the website address and hands one of them, with a
 * fixed subject, to ShareClient. The text is chosen before sharing, by an injected Pick or by the
 * global QRandomGenerator. Any exception from the share is captured and logged instead of reaching
 * the awaiting caller.
 */
#include "core/services/app_share_service.h"

#include "core/api/api_types.h"
#include "core/constants/api_constants.h"
#include "core/platform/share_client.h"

#include <QDebug>
#include <QRandomGenerator>

#include <exception>

namespace {

// bounded returns a value in [0, count) and needs a positive count, which the five-entry template
// list gives.
qsizetype pickUniformly(qsizetype count) { return qsizetype(QRandomGenerator::global()->bounded(qint64(count))); }

QString subject() { return QString::fromUtf8(AppShareService::kSubject); }

QString chooseText(const AppShareService::Pick &pick) {
    const QStringList texts = AppShareService::_shareTemplates(ApiConstants::productWebsite());
    const qsizetype index = pick ? pick(texts.size()) : pickUniformly(texts.size());
    // value() falls back to the first text when a custom Pick answers an index outside the list,
    // such as 7 or -1.
    return texts.value(index, texts.front());
}

}  // namespace

QStringList AppShareService::_shareTemplates(const QString &website) {
    return {
        QStringLiteral("Stop paying for multiple streaming apps! 🍿🎬 Watch all your favorite movies and TV shows in "
                       "one place on Zentaphor. Check it out here: ") +
            website,
        QStringLiteral("Your new favorite streaming destination is here! 🍿 Stream movies and shows seamlessly on "
                       "Zentaphor: ") +
            website + QStringLiteral(" ✨"),
        QStringLiteral("Tired of endless searching for good streaming links? \U0001F6CB\uFE0F Zentaphor gives you "
                       "high-quality entertainment with zero hassle. Dive in now: ") +
            website + QStringLiteral(" 🚀"),
        QStringLiteral("Binging tonight? 🍿 Grab your popcorn and stream top movies and TV series instantly on "
                       "Zentaphor: ") +
            website + QStringLiteral(" 🎬"),
        QStringLiteral("All your favorite cinema, right in your pocket. 🍿✨ Discover what everyone is watching on "
                       "Zentaphor: ") +
            website,
    };
}

QCoro::Task<void> AppShareService::shareApp(Pick pick) {
    const QString text = chooseText(pick);
    // The exception is stored as an exception_ptr, so describeFailure can be called after the
    // handler has ended rather than inside it.
    std::exception_ptr failure;
    try {
        co_await ShareClient::share(text, subject());
    } catch (...) {
        failure = std::current_exception();
    }
    // A warning, so that it shows in release builds too.
    if (failure) qWarning().noquote() << "[AppShareService] Error sharing app:" << describeFailure(failure);
}
