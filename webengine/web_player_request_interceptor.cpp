#include "webengine/web_player_request_interceptor.h"

#include "features/player/presentation/web_player_defences.h"

#include <QLoggingCategory>
#include <QtWebEngineCore/QWebEngineUrlRequestInfo>

Q_LOGGING_CATEGORY(lcWebPlayerRequests, "zentaphor.player.web.requests")

WebPlayerRequestInterceptor::WebPlayerRequestInterceptor(QSet<QString> adDomains, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_adDomains(std::move(adDomains)) {}

void WebPlayerRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info) {
    // The program's own resources are not for pages (the screen gives its scripts as text, not as addresses): a
    // page could run them or find out which files the program carries.
    if (info.requestUrl().scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0) {
        qCDebug(lcWebPlayerRequests).noquote() << "[WebPlayer] Blocked request for a program resource";
        info.block(true);
        return;
    }
    const QString address = info.requestUrl().toString(QUrl::FullyEncoded);
    if (!WebPlayerDefences::isAdRequest(address, m_adDomains)) return;
    qCDebug(lcWebPlayerRequests).noquote() << "[WebPlayer] Blocked ad request" << info.requestUrl().host();
    info.block(true);
}
