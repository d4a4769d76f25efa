/*
 * Serves scripted HTTPS/1.1 answers to tests over a TLS listener. Each socket gets a Connection
 * record when its handshake starts. readFrom buffers decrypted bytes and splits out complete
 * requests using the header end and Content-Length. It hands each request to dispatch, which tries
 * the gate, then the routes from newest to oldest, then the fallback. The chosen FakeReply decides
 * whether the connection hangs, drops, waits on a hold or delay, or is answered. respond writes
 * the status line and headers, then either the whole body or a BodyPump that streams generated
 * bytes as the socket drains.
 */
#include "fake_server.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QLocale>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

#ifndef ZEN_FAKES_FIXTURES_DIR
// Empty when the build defines no fixtures directory, so fixture paths then start at the root "/".
#define ZEN_FAKES_FIXTURES_DIR ""
#endif

namespace fakes {

namespace {

// Any status missing from the table still gets a non-empty reason phrase, so the status line stays
// well formed.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: break;
    }
    return "Status";
}

// Names compare case-insensitively. respond uses this to skip its own Date when the reply already
// sets one.
bool hasHeader(const HeaderList &headers, const QByteArray &name) {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The C locale keeps day and month names in English whatever the machine's locale, giving the
// fixed HTTP date form in UTC.
QByteArray httpDateNow() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " GMT";
}

}  // namespace

bool FakeRequest::hasHeader(const QByteArray &name) const { return fakes::hasHeader(headers, name); }

// Only the first matching header counts; later values of a repeated header are ignored.
QByteArray FakeRequest::header(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

engine::Value FakeRequest::json() const { return engine::Value::fromJsonText(body); }

// The body is passed through unchecked, so whatever text is given is served under a JSON
// Content-Type.
FakeReply FakeReply::json(const QByteArray &json, int status) {
    FakeReply r;
    r.status = status;
    r.body = json;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return r;
}

FakeReply FakeReply::json(const engine::Value &value, int status) { return json(value.toJsonText(), status); }

// The file is read now, when the reply is built, so later edits to it do not change a route that
// already holds this reply.
FakeReply FakeReply::fixture(const QString &relativePath, int status) {
    QFile file(QStringLiteral(ZEN_FAKES_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture: " + relativePath.toStdString());
    return json(file.readAll(), status);
}

// Carries no body and no headers; respond still adds Date, Connection and, except for 204 and 304,
// a Content-Length of 0.
FakeReply FakeReply::empty(int status) {
    FakeReply r;
    r.status = status;
    return r;
}

FakeReply FakeReply::file(const QString &path, const FakeRequest &request, const QByteArray &contentType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return json(QByteArray(R"({"error":"Not found"})"), 404);
    const QByteArray all = file.readAll();
    const qint64 size = all.size();
    FakeReply r;
    r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    r.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray range = request.header("Range").trimmed();
    static const QRegularExpression form(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(range));
    if (range.isEmpty() || !m.hasMatch()) {
        r.body = all;
        return r;
    }
    const qint64 first = m.captured(1).toLongLong();
    qint64 last = m.captured(2).isEmpty() ? size - 1 : std::min(m.captured(2).toLongLong(), size - 1);
    if (first >= size || last < first) {
        r.status = 416;
        r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)));
        return r;
    }
    r.status = 206;
    r.body = all.mid(first, last - first + 1);
    r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                               QByteArray::number(last) + '/' +
                                                               QByteArray::number(size)));
    return r;
}

// Each 8-byte group of absolute positions comes from one mixed word, so a request starting
// mid-group skips the bytes it does not need. Example: offset 10, length 3 uses word 1 and emits
// its bytes 2, 3 and 4. A negative length gives an empty array.
QByteArray FakeFile::bytes(quint32 seed, qint64 offset, qint64 length) {
    // Byte i is the low byte of a 64-bit mix of (seed, i / 8) shifted by i % 8: any range is made on its own.
    QByteArray out(qsizetype(qMax<qint64>(length, 0)), Qt::Uninitialized);
    char *p = out.data();
    for (qint64 i = 0; i < length;) {
        const quint64 word = (offset + i) / 8;
        quint64 x = word * 0x9E3779B97F4A7C15ull ^ (quint64(seed) << 32 | seed);
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        x ^= x >> 31;
        for (int b = int((offset + i) % 8); b < 8 && i < length; ++b, ++i) p[i] = char((x >> (8 * b)) & 0xff);
    }
    return out;
}

// The default tag depends only on seed and size, so two FakeFiles with the same seed and size
// accept each other's If-Range.
QByteArray FakeFile::effectiveEtag() const {
    if (etag == "-") return {};
    if (!etag.isEmpty()) return etag;
    return '"' + QByteArray::number(seed) + '-' + QByteArray::number(size) + '"';
}

// Every call counts one answer, and the first serverErrors calls return 500 before any range logic
// runs. The body is not built here: the stream's generator captures only the seed, so the FakeFile
// need not outlive the reply.
FakeReply FakeReply::file(const FakeFile &file, const FakeRequest &request) {
    FakeFile::Counters &counters = *file.counters;
    ++counters.answers;
    if (counters.errorsSent < file.serverErrors) {
        ++counters.errorsSent;
        return json(QByteArray(R"({"error":"Server error"})"), 500);
    }
    FakeReply r;
    r.headers.append(qMakePair(QByteArray("Content-Type"), file.contentType));
    if (file.acceptRanges) r.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray tag = file.effectiveEtag();
    if (!tag.isEmpty()) r.headers.append(qMakePair(QByteArray("ETag"), tag));

    // By default the window is the whole file, [0, size-1]. For size 0, last is -1 and the stream
    // length becomes 0.
    qint64 first = 0;
    qint64 last = file.size - 1;
    const QByteArray range = request.header("Range").trimmed();
    const QByteArray ifRange = request.header("If-Range").trimmed();
    static const QRegularExpression form(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(range));
    // A range is used only if the file accepts ranges, does not ignore them, the header has the
    // simple form, and If-Range is absent or equals the current tag. Otherwise the whole file goes
    // out with 200.
    const bool useRange = file.acceptRanges && !file.ignoreRange && m.hasMatch() && (ifRange.isEmpty() || ifRange == tag);
    if (useRange) {
        first = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty()) last = std::min(m.captured(2).toLongLong(), file.size - 1);
        if (first >= file.size || last < first) {
            r.status = 416;
            r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(file.size)));
            return r;
        }
        r.status = 206;
        r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                                   QByteArray::number(last) + '/' +
                                                                   QByteArray::number(file.size)));
    }
    auto stream = std::make_shared<FakeBodyStream>();
    stream->offset = first;
    stream->length = last - first + 1;
    const quint32 seed = file.seed;
    stream->bytes = [seed](qint64 offset, qint64 length) { return FakeFile::bytes(seed, offset, length); };
    stream->announced = file.announceLength;
    stream->bytesPerSecond = file.bytesPerSecond;
    // closeAfter counts from the start of this answer's body, so the file-relative short end is
    // shifted by first. Example: size 1000, shortBy 100 and a range from 850 give closeAfter 50,
    // so bytes 850 to 899 go out. A range from 900 or later gives 0.
    if (file.shortBy > 0) stream->closeAfter = std::max<qint64>(0, file.size - file.shortBy - first);
    // A drop counts only when dropAfter lies inside this answer's window, so a resumed request
    // starting past it neither sees it nor uses one up. Example: dropAfter 500 with first 200 cuts
    // the body after 300 bytes. A smaller closeAfter from shortBy still wins.
    if (file.dropAfter >= 0 && counters.dropsSent < file.drops && file.dropAfter >= first &&
        file.dropAfter < last + 1) {
        ++counters.dropsSent;
        const qint64 cut = file.dropAfter - first;
        stream->closeAfter = stream->closeAfter < 0 ? cut : std::min(stream->closeAfter, cut);
    }
    // Stalls follow the same window rule as drops. stallAfter becomes body-relative, and BodyPump
    // stops there without closing.
    if (file.stallAfter >= 0 && counters.stallsSent < file.stalls && file.stallAfter >= first &&
        file.stallAfter < last + 1) {
        ++counters.stallsSent;
        stream->stallAfter = file.stallAfter - first;
    }
    r.stream = std::move(stream);
    return r;
}

FakeReply FakeReply::hang() {
    FakeReply r;
    r.action = Action::Hang;
    return r;
}

FakeReply FakeReply::drop() {
    FakeReply r;
    r.action = Action::Drop;
    return r;
}

// Built through json(), so Content-Length announces the full body while respond writes only its
// first half.
FakeReply FakeReply::cutOff(const QByteArray &body) {
    FakeReply r = json(body);
    r.action = Action::CutOff;
    return r;
}

// Every existing header of that name is replaced, case-insensitively. This lets chained setters
// such as etag() override an earlier value instead of sending it twice.
FakeReply &FakeReply::header(const QByteArray &name, const QByteArray &value) {
    headers.removeIf([&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append(qMakePair(name, value));
    return *this;
}

FakeReply &FakeReply::maxAge(int seconds) { return header("Cache-Control", "max-age=" + QByteArray::number(seconds)); }

FakeReply &FakeReply::etag(const QByteArray &tag) { return header("ETag", tag); }

// Has no effect when holdBy is set, because readFrom checks the hold first.
FakeReply &FakeReply::delayed(int ms) {
    delayMs = ms;
    return *this;
}

FakeReply &FakeReply::heldBy(std::shared_ptr<FakeHold> hold) {
    holdBy = std::move(hold);
    return *this;
}

// Once released, the send runs at once inside the caller; before that, it is queued.
void FakeHold::hold(std::function<void()> send) {
    if (m_released) return send();
    m_waiting.append(std::move(send));
}

// m_released is set before any send runs, so a send that reaches hold again runs at once rather
// than joining the list being drained. The exchange empties m_waiting first.
void FakeHold::release() {
    m_released = true;
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &send : waiting) send();
}

// socket is a QPointer, so it reads null once Qt deletes the socket. buffer holds decrypted bytes
// not yet parsed. bytes counts every byte read, even while hung. closed is set on disconnect, on
// destruction or by closeConnections, and is never cleared.
struct FakeServer::Connection {
    int id = 0;
    QPointer<QSslSocket> socket;
    QByteArray buffer;
    qint64 bytes = 0;
    bool hung = false;
    bool closed = false;
};

FakeServer::FakeServer(QString name, QHostAddress address, IssuedCertificate certificate, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_address(std::move(address)), m_certificate(std::move(certificate)) {}

// Stopping here aborts the sockets and detaches their slots before the Connection records their
// lambdas point to are destroyed.
FakeServer::~FakeServer() { stop(); }

// Each start builds a new QSslServer and asks for the earlier or preset port again, so stop then
// start keeps the origin clients were given. Clients present no certificate, so peer verification
// is off. The handshake signal wires up a socket before it becomes pending.
void FakeServer::start() {
    m_server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate.certificate);
    tls.setPrivateKey(m_certificate.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(tls);
    connect(m_server.get(), &QSslServer::startedEncryptionHandshake, this, &FakeServer::registerConnection);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeServer::acceptPending);
    if (!m_server->listen(m_address, m_port))
        throw std::runtime_error("fake " + m_name.toStdString() + " cannot listen: " +
                                 m_server->errorString().toStdString());
    // Records the port actually bound, which differs from the requested one only when that was 0.
    m_port = m_server->serverPort();
}

// Connection records survive stop so their statistics stay readable; only reset forgets them.
void FakeServer::stop() {
    closeConnections();
    if (m_server) m_server->close();
    m_server.reset();
}

QString FakeServer::origin() const { return QStringLiteral("https://%1:%2").arg(host()).arg(m_port); }

QByteArray FakeServer::fingerprint() const { return TestCertificateAuthority::fingerprintOf(m_certificate.certificate); }

void FakeServer::route(const QByteArray &method, const QString &pattern, FakeHandler handler) {
    m_routes.append({method, pattern, std::move(handler)});
}

// The reply is copied into the handler, so every matching request gets the same value, including
// the same shared hold.
void FakeServer::route(const QByteArray &method, const QString &pattern, FakeReply reply) {
    route(method, pattern, [reply](const FakeRequest &) { return reply; });
}

void FakeServer::setFallback(FakeHandler handler) { m_fallback = std::move(handler); }

void FakeServer::setGate(FakeGate gate) { m_gate = std::move(gate); }

// Open connections and their statistics are kept; reset also clears those.
void FakeServer::clearRoutes() {
    m_routes.clear();
    m_fallback = nullptr;
    m_gate = nullptr;
    clearLog();
}

// Connection ids come from the list size, so numbering restarts at 1 after this.
void FakeServer::reset() {
    clearRoutes();
    closeConnections();
    m_connections.clear();
    m_connectionCount = 0;
    m_bytesReceived = 0;
}

// Matches the decoded path without the query, so requests that differ only in their query all
// match.
QList<FakeRequest> FakeServer::requestsTo(const QString &path) const {
    QList<FakeRequest> out;
    for (const auto &r : m_requests)
        if (r.path == path) out.append(r);
    return out;
}

void FakeServer::clearLog() { m_requests.clear(); }

int FakeServer::openConnectionCount() const {
    int n = 0;
    for (const auto &c : m_connections)
        if (!c->closed) ++n;
    return n;
}

// An unknown id gives 0, the same as a connection that sent nothing.
qint64 FakeServer::bytesReceivedOn(int connection) const {
    for (const auto &c : m_connections)
        if (c->id == connection) return c->bytes;
    return 0;
}

// An unknown id reports the connection as not closed.
bool FakeServer::isConnectionClosed(int connection) const {
    for (const auto &c : m_connections)
        if (c->id == connection) return c->closed;
    return false;
}

// The server's slots are detached before abort, so the disconnected handler does not run. closed
// is set even for sockets already gone. The records stay in m_connections, so handshakeCount and
// per-connection lookups keep working.
void FakeServer::closeConnections() {
    for (const auto &c : m_connections) {
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
            c->socket->deleteLater();
        }
        c->closed = true;
    }
}

// Runs when the TLS handshake starts, before the socket is pending. The lambdas capture the raw
// record pointer. Records are removed only by reset, after closeConnections has detached their
// sockets from this server.
void FakeServer::registerConnection(QSslSocket *socket) {
    auto conn = std::make_unique<Connection>();
    conn->id = int(m_connections.size()) + 1;
    conn->socket = socket;
    Connection *c = conn.get();
    m_connections.push_back(std::move(conn));
    connect(socket, &QSslSocket::readyRead, this, [this, c] { readFrom(c); });
    connect(socket, &QSslSocket::disconnected, this, [c] {
        c->closed = true;
        if (c->socket) c->socket->deleteLater();
    });
    connect(socket, &QObject::destroyed, this, [c] { c->closed = true; });
}

// Only sockets whose handshake finished become pending, and only these are counted. Decrypted
// bytes already waiting at acceptance are read at once rather than left for a later readyRead.
void FakeServer::acceptPending() {
    while (m_server && m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket) continue;
        ++m_connectionCount;
        for (const auto &c : m_connections)
            if (c->socket == socket && socket->bytesAvailable() > 0) readFrom(c.get());
    }
}

// Bytes are counted even on a hung connection but then discarded, so a test can see a client keep
// sending. The loop serves several pipelined requests from one read, and partial data stays in
// buffer until complete. Example: headerEnd 116 plus Content-Length 10 needs 130 buffered bytes.
void FakeServer::readFrom(Connection *c) {
    if (!c->socket) return;
    const QByteArray data = c->socket->readAll();
    c->bytes += data.size();
    m_bytesReceived += data.size();
    if (c->hung) return;
    c->buffer += data;
    for (;;) {
        const qsizetype headerEnd = c->buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        // Splitting on LF and then trimming removes each line's CR. Lines with no colon, or
        // starting with one, are skipped.
        const QList<QByteArray> lines = c->buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        FakeRequest req;
        req.method = requestLine.value(0);
        req.target = requestLine.value(1);
        req.connection = c->id;
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            req.headers.append(qMakePair(name, value));
            // Only Content-Length delimits a body, and a later duplicate overrides an earlier one.
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) contentLength = value.toLongLong();
        }
        const qsizetype total = headerEnd + 4 + contentLength;
        if (c->buffer.size() < total) return;
        req.body = c->buffer.mid(headerEnd + 4, contentLength);
        c->buffer.remove(0, total);
        // The path is fully decoded for route matching, while the query stays encoded for
        // QUrlQuery to parse.
        const QUrl url(QString::fromLatin1(req.target), QUrl::StrictMode);
        req.path = url.path(QUrl::FullyDecoded);
        req.query = QUrlQuery(url.query(QUrl::FullyEncoded));

        // The gate may change req by setting its signature result, so the request is logged only
        // after dispatch to carry it.
        FakeReply reply = dispatch(req);
        m_requests.append(req);
        Q_EMIT requestReceived(req);
        // From here the socket stays open, but all later input is ignored, including pipelined
        // requests already buffered.
        if (reply.action == FakeReply::Action::Hang) {
            c->hung = true;
            return;
        }
        if (reply.action == FakeReply::Action::Drop) {
            c->socket->abort();
            return;
        }
        // Held and delayed replies keep the connection by pointer and the socket by QPointer, and
        // the send is skipped if the socket is gone by then. The loop continues at once, so a
        // later pipelined request can be answered before the held one.
        if (reply.holdBy) {
            QPointer<FakeServer> self = this;
            QPointer<QSslSocket> socket = c->socket;
            reply.holdBy->hold([self, c, socket, reply] {
                if (self && socket) self->respond(c, reply);
            });
        } else if (reply.delayMs > 0) {
            QPointer<QSslSocket> socket = c->socket;
            QTimer::singleShot(reply.delayMs, this, [this, c, socket, reply] {
                if (socket) respond(c, reply);
            });
        } else {
            respond(c, reply);
        }
        // Stops parsing once the socket pointer has been cleared.
        if (!c->socket) return;
    }
}

FakeReply FakeServer::dispatch(FakeRequest &request) {
    if (m_gate) {
        if (auto answer = m_gate(request)) return *answer;
    }
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        const Route &r = m_routes[i];
        if (!r.method.isEmpty() && r.method != request.method) continue;
        const bool prefix = r.pattern.endsWith(QLatin1String("/*"));
        const bool match = prefix ? request.path.startsWith(r.pattern.chopped(1)) : request.path == r.pattern;
        if (match) return r.handler(request);
    }
    if (m_fallback) return m_fallback(request);
    return FakeReply::json(QByteArray("{}"), 404);
}

// Content-Length comes from the stream when announced, otherwise from the body, and is left out
// for 204, 304 and 1xx. An unannounced stream sends Connection: close, and its end is marked by
// closing. Reply headers are appended after these, so a header of the same name is sent in
// addition.
void FakeServer::respond(Connection *c, const FakeReply &reply) {
    if (!c->socket) return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!hasHeader(reply.headers, "Date")) out += "Date: " + httpDateNow() + "\r\n";
    const bool noBody = reply.status == 204 || reply.status == 304 || reply.status < 200;
    const FakeBodyStream *stream = reply.stream.get();
    if (stream && !noBody) {
        if (stream->announced) out += "Content-Length: " + QByteArray::number(stream->length) + "\r\n";
    } else if (!noBody) {
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    }
    out += (stream && !stream->announced) ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    for (const auto &h : reply.headers) out += h.first + ": " + h.second + "\r\n";
    out += "\r\n";
    // The headers announce the full length, but only half the body, rounded down, is written (e.g.
    // 5 of 11 bytes), and then the connection closes.
    if (reply.action == FakeReply::Action::CutOff) {
        c->socket->write(out + reply.body.left(reply.body.size() / 2));
        c->socket->disconnectFromHost();
        return;
    }
    // The header block goes out first, and BodyPump then writes the body after it on the same
    // socket.
    if (stream && !noBody) {
        c->socket->write(out);
        pump(c->socket, reply.stream);
        return;
    }
    if (!noBody) out += reply.body;
    c->socket->write(out);
}

namespace {

// Sends a streamed body in pieces as the socket drains, at most at the stream's rate.
class BodyPump : public QObject {
public:
    // The pump is parented to the socket, so it is deleted with it. The end is the smallest of
    // length, closeAfter and stallAfter, and a stall applies only if it comes first. Example:
    // length 1000, closeAfter 600 and stallAfter 300 give end 300 with a stall. With a rate set, a
    // 5 ms tick keeps polling, because the limit can hold bytes back even when the queue is empty.
    BodyPump(QSslSocket *socket, std::shared_ptr<FakeBodyStream> stream)
        : QObject(socket), m_socket(socket), m_stream(std::move(stream)) {
        m_end = m_stream->closeAfter >= 0 ? std::min(m_stream->closeAfter, m_stream->length) : m_stream->length;
        m_stalls = m_stream->stallAfter >= 0 && m_stream->stallAfter < m_end;
        if (m_stalls) m_end = m_stream->stallAfter;
        connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] { fill(); });
        m_clock.start();
        if (m_stream->bytesPerSecond > 0) {
            m_tick.setInterval(5);
            connect(&m_tick, &QTimer::timeout, this, [this] { fill(); });
            m_tick.start();
        }
        fill();
    }

private:
    // Keeps under 2 MiB queued across plain and encrypted buffers, writing pieces of up to 256
    // KiB. With a rate, the total sent stays within rate times elapsed time. Example: 100000 bytes
    // per second after 250 ms allows 25000, so with 20000 sent the next piece is 5000.
    void fill() {
        if (!m_socket || m_done) return;
        constexpr qint64 kPiece = 256 * 1024;
        constexpr qint64 kQueued = 2 * 1024 * 1024;
        while (m_sent < m_end && m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() < kQueued) {
            qint64 piece = std::min(kPiece, m_end - m_sent);
            if (m_stream->bytesPerSecond > 0) {
                const qint64 allowed = m_stream->bytesPerSecond * m_clock.elapsed() / 1000 - m_sent;
                if (allowed <= 0) return;
                piece = std::min(piece, allowed);
            }
            m_socket->write(m_stream->bytes(m_stream->offset + m_sent, piece));
            m_sent += piece;
        }
        if (m_sent < m_end) return;
        m_done = true;
        m_tick.stop();
        if (m_stalls) return;  // not another byte, and the connection stays open
        // Closes when the body was cut short or has no Content-Length, since the client then
        // learns the end only from the close. A full, announced body leaves the keep-alive
        // connection open.
        if (m_end < m_stream->length || !m_stream->announced) m_socket->disconnectFromHost();
    }

    QPointer<QSslSocket> m_socket;
    std::shared_ptr<FakeBodyStream> m_stream;
    qint64 m_end = 0;
    qint64 m_sent = 0;
    bool m_done = false;
    bool m_stalls = false;
    QElapsedTimer m_clock;
    QTimer m_tick;
};

}  // namespace

// The pump is owned through its socket parent, so nothing here keeps the pointer.
void FakeServer::pump(QSslSocket *socket, const std::shared_ptr<FakeBodyStream> &stream) {
    new BodyPump(socket, stream);
}

}  // namespace fakes
