/*
 * A plain-HTTP test server: bytes from each accepted socket are gathered until the request head is
 * complete. Then the request line's path and the Host and Authorization headers are logged and
 * signalled, and the reply is chosen by exact page, then handler, then fallback. Each reply is
 * written in one piece with its Content-Length, and the socket is then closed, so a connection
 * carries one request. Only the head is parsed; bytes after the blank line are dropped.
 */
#include "page_server.h"

#include <QTcpSocket>

namespace fakes {

PageReply PageReply::html(const QByteArray &body) { return of("text/html; charset=utf-8", body); }

PageReply PageReply::of(const QByteArray &contentType, const QByteArray &body) {
    PageReply reply;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

PageReply PageReply::attachment(const QByteArray &fileName, const QByteArray &bytes) {
    PageReply reply = of("application/octet-stream", bytes);
    reply.extraHeaders = "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n";
    return reply;
}

PageReply PageReply::notFound(const QByteArray &body, const QByteArray &contentType) {
    PageReply reply = of(contentType, body);
    reply.status = "404 Not Found";
    return reply;
}

PageServer::PageServer(QHostAddress address, quint16 port) : m_address(std::move(address)), m_port(port) {
    // One newConnection signal can stand for several queued sockets, so all of them are taken
    // here; each socket is a child of the TCP server and is freed once it disconnects.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // The socket is the context object, so this connection goes away with the socket and
            // serve never sees a deleted one.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

PageServer::~PageServer() { stop(); }

bool PageServer::start() {
    // A second start keeps the running listener and reports success instead of failing to bind
    // again.
    if (m_server.isListening()) return true;
    return m_server.listen(m_address, m_port);
}

void PageServer::stop() {
    if (m_server.isListening()) m_server.close();
}

// port() is the bound port, so with port 0 the origin shows the port the system picked, and only
// after start.
QString PageServer::origin() const { return QStringLiteral("http://%1:%2").arg(m_address.toString()).arg(port()); }

QStringList PageServer::paths() const {
    QStringList out;
    for (const PageRequest &request : m_requests) out.append(request.path);
    return out;
}

PageReply PageServer::answer(const PageRequest &request) const {
    // The query is cut off only for the page lookup: "/a?x=1" finds the page "/a", while the
    // handler and the request log keep "/a?x=1".
    const QString path = request.path.section(QLatin1Char('?'), 0, 0);
    if (const auto page = m_pages.constFind(path); page != m_pages.cend()) return *page;
    if (m_handler)
        if (std::optional<PageReply> reply = m_handler(request)) return *reply;
    return m_fallback;
}

void PageServer::serve(QTcpSocket *socket) {
    // The head may arrive in pieces: it is kept on the socket until its blank line.
    QByteArray buffer = socket->property("zenBuffer").toByteArray() + socket->readAll();
    // The head ends at the first blank line; until it comes, the bytes wait on the socket's
    // "zenBuffer" property between readyRead calls.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("zenBuffer", buffer);
        return;
    }
    // Emptied so that a later readyRead on this socket does not parse the same head again.
    socket->setProperty("zenBuffer", QByteArray());
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    PageRequest request;
    request.path = QString::fromLatin1(requestLine.value(1));
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("host:")) {
            request.host = QString::fromLatin1(line.mid(5).trimmed());
            const qsizetype colon = request.host.lastIndexOf(QLatin1Char(':'));
            if (colon > 0) request.host.truncate(colon);
        } else if (line.toLower().startsWith("authorization:")) {
            request.authorization = line.mid(14).trimmed();
        }
    }
    m_requests.append(request);
    emit requestReceived(request);

    const PageReply reply = answer(request);
    socket->write("HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                  QByteArray::number(reply.body.size()) + "\r\nCache-Control: no-store\r\n" + reply.extraHeaders +
                  "Connection: close\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}

}  // namespace fakes
