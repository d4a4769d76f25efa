/*
 * Takes AdCubit's enabled link urls, keeps the first one that parses as an http or https address,
 * and hands it to a replaceable page opener. The opener sits in a function-local static, so
 * setOpener affects every later show() call, while a show() already running keeps its own copy.
 */
#include "features/ad_manager/presentation/linux_ad_viewer.h"

#include "core/api/api_types.h"
#include "core/di/service_locator.h"
#include "features/ad_manager/presentation/ad_cubit.h"
#include "features/ad_manager/presentation/ad_window_opener.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcAdHelper, "zentaphor.ad_manager.helper")

namespace {

QCoro::Task<bool> openInAdWindow(QUrl url) { co_return AdWindowOpener::open(url); }

AdPageOpener &opener() {
    static AdPageOpener current = openInAdWindow;
    return current;
}

void logOpenerFailure(std::exception_ptr error) {
    qCDebug(lcAdHelper).noquote() << "[AdHelper] The advertisement page could not be opened:"
                                  << describeFailure(error);
}

}  // namespace

AdPageOpener LinuxAdViewer::setOpener(AdPageOpener replacement) {
    AdPageOpener previous = std::move(opener());
    // An empty replacement would leave nothing to call, so the default ad-window opener is put
    // back instead.
    opener() = replacement ? std::move(replacement) : AdPageOpener(openInAdWindow);
    return previous;
}

QList<QUrl> LinuxAdViewer::usableAddresses(const QStringList &urls) {
    QList<QUrl> usable;
    for (const QString &text : urls) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) continue;
        // StrictMode rejects malformed text instead of correcting it, so such entries fail isValid
        // and are skipped.
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid()) continue;
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) continue;
        if (url.host().isEmpty()) continue;
        usable.append(url);
    }
    return usable;
}

QCoro::Task<bool> LinuxAdViewer::show() {
    const std::shared_ptr<AdCubit> cubit = sl.get<AdCubit>();
    const QList<QUrl> usable = usableAddresses(cubit->getActiveAdUrls());
    // Having no usable address counts as success, so the gated action goes ahead without an ad.
    if (usable.isEmpty()) co_return true;
    // A copy: the opener may be replaced while it runs.
    const AdPageOpener open = opener();
    const QUrl first = usable.first();
    std::exception_ptr failure;
    try {
        const bool opened = co_await open(first);
        co_return opened;
    } catch (...) {
        failure = std::current_exception();
    }
    logOpenerFailure(failure);
    co_return false;
}
