#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace fakes {

// One request the web-player page server received.
struct PageRequest {
    QString host;  // the Host header, without the port
    QString path;  // path and query as sent
};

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
    bool start();
    void stop();
    quint16 port() const { return m_server.serverPort(); }
    // "http://<address>:<port>"
    QString origin() const;
    QUrl url(const QString &path) const { return QUrl(origin() + path); }
    QString adHost() const { return m_options.adHost; }
    QString frameHost() const { return m_options.frameHost; }
    // The player page of a film.
    QUrl moviePage(qint64 id) const { return url(QStringLiteral("/embed/movie/%1").arg(id)); }

    QList<PageRequest> requests() const { return m_requests; }
    // Requests whose path or host a web player must have blocked.
    QList<PageRequest> adRequests() const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const fakes::PageRequest &request);

private:
    void serve(QTcpSocket *socket);
    QByteArray playerPage() const;

    Options m_options;
    QTcpServer m_server;
    QList<PageRequest> m_requests;
    QByteArray m_clip;
};

}  // namespace fakes
