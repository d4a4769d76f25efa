#include "webengine/web_player_request_interceptor.h"

#include "features/player/presentation/web_player_defences.h"

#include <QLoggingCategory>
#include <QtWebEngineCore/QWebEngineUrlRequestInfo>

Q_LOGGING_CATEGORY(lcWebPlayerRequests, "zentaphor.player.web.requests")

WebPlayerRequestInterceptor::WebPlayerRequestInterceptor(QSet<QString> adDomains, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_adDomains(std::move(adDomains)) {}

void WebPlayerRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info) {
    const QString address = info.requestUrl().toString(QUrl::FullyEncoded);
    if (!WebPlayerDefences::isAdRequest(address, m_adDomains)) return;
    qCDebug(lcWebPlayerRequests).noquote() << "[WebPlayer] Blocked ad request" << info.requestUrl().host();
    info.block(true);
}
