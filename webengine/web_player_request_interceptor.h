#pragma once

#include <QSet>
#include <QString>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>

// Blocks the web player's ad requests (WebPlayerDefences::isAdRequest) before they reach the network, and every
// request for the program's own resources (qrc:). The
// engine cannot answer a request with a substitute response here, so an ad request fails in the page and the
// server never sees it. Installed on the web player's profile only.
class WebPlayerRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit WebPlayerRequestInterceptor(QSet<QString> adDomains, QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    // Copied at construction: requests may be intercepted off the main thread.
    const QSet<QString> m_adDomains;
};
