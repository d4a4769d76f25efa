#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpSocket;

namespace fakes {

// One request a page server received.
struct PageRequest {
    QString host;  // the Host header, without the port
    QString path;  // path and query as sent
    QByteArray authorization;  // the Authorization header's value, empty without one
};

// One answer of a page server; every answer closes its connection and is not to be cached.
struct PageReply {
    QByteArray status = "200 OK";
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QByteArray extraHeaders;  // whole lines, each ending in "\r\n"

    static PageReply html(const QByteArray &body);
    static PageReply of(const QByteArray &contentType, const QByteArray &body);
    // A download: `bytes` with Content-Disposition: attachment; filename="<fileName>".
    static PageReply attachment(const QByteArray &fileName, const QByteArray &bytes);
    static PageReply notFound(const QByteArray &body = "not found", const QByteArray &contentType = "text/plain");
};

// A plain-HTTP page server on a loopback address for tests of the web engine (which trusts no test authority):
// pages by exact path (the query aside), a handler for the rest, and a log of what was asked.
class PageServer : public QObject {
    Q_OBJECT
public:
    // Answers a request no page matches, or none to fall through to the fallback.
    using Handler = std::function<std::optional<PageReply>(const PageRequest &request)>;

    explicit PageServer(QHostAddress address = QHostAddress::LocalHost, quint16 port = 0);
    ~PageServer() override;

    // False when the address or port cannot be listened on.
    bool start();
    void stop();
    quint16 port() const { return m_server.serverPort(); }
    // "http://<address>:<port>"
    QString origin() const;
    QUrl url(const QString &path) const { return QUrl(origin() + path); }

    void page(const QString &path, PageReply reply) { m_pages.insert(path, std::move(reply)); }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // What a request that nothing else answers gets (default: PageReply::notFound()).
    void setFallback(PageReply reply) { m_fallback = std::move(reply); }

    QList<PageRequest> requests() const { return m_requests; }
    // The paths (with their queries) asked for, in order.
    QStringList paths() const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const fakes::PageRequest &request);

private:
    void serve(QTcpSocket *socket);
    PageReply answer(const PageRequest &request) const;

    QHostAddress m_address;
    quint16 m_port;
    QTcpServer m_server;
    QHash<QString, PageReply> m_pages;
    Handler m_handler;
    PageReply m_fallback = PageReply::notFound();
    QList<PageRequest> m_requests;
};

}  // namespace fakes
