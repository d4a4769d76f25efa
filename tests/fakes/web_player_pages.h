#pragma once

#include "page_server.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace fakes {

// A web player's page server on loopback, plain HTTP (the web engine trusts no test authority). Its player page
// (any path under /embed/) plays a 6-second clip in an HTML video and carries what such pages carry: window.open
// on load and on click, target=_blank and /popunder/ links, a frame from an ad host, a fetch and an image under
// ad paths, an "ad-banner" element added after a second, a /dl/movie/ link, an attachment link, a service-worker
// registration, a before-unload handler and a notification permission request. What the page observed is kept
// in its `window.zenResults`. The frame and ad hosts are names the web engine must map to loopback (a
// host-resolver rule); without one the frames simply fail.
class WebPlayerPageServer : public QObject {
    Q_OBJECT
public:
    struct Options {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0;
        QString adHost = QStringLiteral("ads.adnet.test");      // host of the ad frame
        QString frameHost = QStringLiteral("localhost");  // host of the cross-site frame
    };

    WebPlayerPageServer();
    explicit WebPlayerPageServer(Options options);
    ~WebPlayerPageServer() override;

    // False when the address or port cannot be listened on.
    bool start() { return m_pages.start(); }
    void stop() { m_pages.stop(); }
    quint16 port() const { return m_pages.port(); }
    // "http://<address>:<port>"
    QString origin() const { return m_pages.origin(); }
    QUrl url(const QString &path) const { return m_pages.url(path); }
    QString adHost() const { return m_options.adHost; }
    QString frameHost() const { return m_options.frameHost; }
    // The player page of a film.
    QUrl moviePage(qint64 id) const { return url(QStringLiteral("/embed/movie/%1").arg(id)); }

    QList<PageRequest> requests() const { return m_pages.requests(); }
    // Requests whose path or host a web player must have blocked.
    QList<PageRequest> adRequests() const;
    void clearRequests() { m_pages.clearRequests(); }

signals:
    void requestReceived(const fakes::PageRequest &request);

private:
    std::optional<PageReply> answer(const PageRequest &request) const;
    QByteArray playerPage() const;

    Options m_options;
    PageServer m_pages;
    QByteArray m_clip;
};

}  // namespace fakes
