#pragma once

#include "test_certificates.h"

#include "engine/value.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QSslServer;
class QSslSocket;

namespace fakes {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The signature check of the backend fake on one request.
enum class SignatureCheck { NotChecked, Absent, Valid, Invalid };

// One request as the fake received it.
struct FakeRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QString path;       // decoded path, without the query
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;
    int connection = 0;  // which connection (see FakeServer::bytesReceivedOn)
    SignatureCheck signature = SignatureCheck::NotChecked;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;  // first value, case-insensitive name; empty when absent
    engine::Value json() const;                       // the body decoded
};

// Holds back the replies given to it until the test releases them, so answers arrive in an order the test
// fixes instead of after timers.
class FakeHold {
public:
    // Sends every reply held so far, in arrival order; later replies given to it go out at once.
    void release();
    bool isReleased() const { return m_released; }
    int waiting() const { return int(m_waiting.size()); }
    void hold(std::function<void()> send);

private:
    bool m_released = false;
    QList<std::function<void()>> m_waiting;
};

// A body made as it is sent, for large files: `length` bytes from `offset` of a generated file.
struct FakeBodyStream {
    qint64 offset = 0;
    qint64 length = 0;
    std::function<QByteArray(qint64 offset, qint64 length)> bytes;
    bool announced = true;     // false: no Content-Length, the connection closes after the body
    qint64 closeAfter = -1;    // close the connection once this many body bytes are out (a drop or a short body)
    qint64 stallAfter = -1;    // send nothing more once this many body bytes are out, keeping the connection open
    qint64 bytesPerSecond = 0; // 0: as fast as the connection takes them
};

// A generated file that FakeReply::file serves: `size` bytes made from `seed`, with ranges and an ETag, an
// optional rate, and faults. Copies share their counters, so a route can hold one and count its answers.
struct FakeFile {
    qint64 size = 0;
    quint32 seed = 1;
    QByteArray contentType = "video/mp4";
    bool acceptRanges = true;
    QByteArray etag;             // empty: "\"<seed>-<size>\""; "-": none
    bool announceLength = true;  // false: no Content-Length, the body ends when the connection closes
    qint64 bytesPerSecond = 0;
    int serverErrors = 0;        // the first this many answers are 500
    qint64 dropAfter = -1;       // the first `drops` answers close the connection after this many bytes of the file
    int drops = 1;
    bool ignoreRange = false;    // answers every request with the whole file (200)
    qint64 shortBy = 0;          // every answer stops this many bytes before the end and closes the connection
    qint64 stallAfter = -1;      // the first `stalls` answers stop after this many bytes of the file, left open
    int stalls = 1;

    struct Counters {
        int answers = 0;
        int errorsSent = 0;
        int dropsSent = 0;
        int stallsSent = 0;
    };
    std::shared_ptr<Counters> counters = std::make_shared<Counters>();

    // `length` bytes of the file from `offset`: the same for the same seed wherever they are made.
    static QByteArray bytes(quint32 seed, qint64 offset, qint64 length);
    QByteArray bytes(qint64 offset, qint64 length) const { return bytes(seed, offset, length); }
    QByteArray effectiveEtag() const;
};

// What the fake does with a request.
struct FakeReply {
    enum class Action { Answer, Hang, Drop, CutOff };

    int status = 200;
    HeaderList headers;
    QByteArray body;
    Action action = Action::Answer;
    int delayMs = 0;
    std::shared_ptr<FakeHold> holdBy;
    std::shared_ptr<FakeBodyStream> stream;  // instead of `body`

    static FakeReply json(const QByteArray &json, int status = 200);
    static FakeReply json(const engine::Value &value, int status = 200);
    // A file under tests/fakes/fixtures/ (e.g. "movie_database/trending.json"); a missing file raises.
    static FakeReply fixture(const QString &relativePath, int status = 200);
    static FakeReply empty(int status);
    // A file from disk, honouring a single "Range: bytes=a-b" / "bytes=a-" of the request (206 with
    // Content-Range, 416 when it starts past the end); 404 when the file cannot be read.
    static FakeReply file(const QString &path, const FakeRequest &request,
                          const QByteArray &contentType = "application/octet-stream");
    // A generated file (see FakeFile), honouring "Range: bytes=a-" and "bytes=a-b" and "If-Range" with its ETag
    // (a stale one gets the whole file), with the file's faults.
    static FakeReply file(const FakeFile &file, const FakeRequest &request);
    // Never answers and keeps the connection open.
    static FakeReply hang();
    // Closes the connection without an answer.
    static FakeReply drop();
    // Sends the headers and half of `body` (announcing all of it), then closes the connection.
    static FakeReply cutOff(const QByteArray &body);

    FakeReply &header(const QByteArray &name, const QByteArray &value);
    FakeReply &maxAge(int seconds);  // Cache-Control: max-age=…
    FakeReply &etag(const QByteArray &tag);
    FakeReply &delayed(int ms);
    FakeReply &heldBy(std::shared_ptr<FakeHold> hold);
};

using FakeHandler = std::function<FakeReply(const FakeRequest &)>;
// Runs before the routes; an answer stops the request there (e.g. a signature check).
using FakeGate = std::function<std::optional<FakeReply>(FakeRequest &)>;

// A small HTTPS/1.1 server with keep-alive on one loopback address, answering from scripted routes.
class FakeServer : public QObject {
    Q_OBJECT
public:
    FakeServer(QString name, QHostAddress address, IssuedCertificate certificate, QObject *parent = nullptr);
    ~FakeServer() override;

    // Listens on the address, on the port given by setPort or else a free one (kept across stop and start);
    // raises std::runtime_error when it cannot.
    void start();
    // The port to listen on at the next start (0: a free one).
    void setPort(quint16 port) { m_port = port; }
    // Closes the listener and every connection; the address then refuses connections.
    void stop();

    QString name() const { return m_name; }
    QString host() const { return m_address.toString(); }
    quint16 port() const { return m_port; }
    QString origin() const;  // "https://host:port"
    QByteArray fingerprint() const;
    const IssuedCertificate &certificate() const { return m_certificate; }

    // Routes match the method ("" for any) and the decoded path exactly, or every path under a prefix when the
    // pattern ends in "/*". The route added last wins, so a test can override a service's defaults.
    void route(const QByteArray &method, const QString &pattern, FakeHandler handler);
    void route(const QByteArray &method, const QString &pattern, FakeReply reply);
    // Answers each request that matches no route (default: 404 with an empty JSON object).
    void setFallback(FakeHandler handler);
    void setGate(FakeGate gate);
    // Forgets scripted routes, the gate, the fallback and the log.
    void clearRoutes();
    // clearRoutes(), and closes every connection and forgets the connection statistics.
    void reset();

    QList<FakeRequest> requests() const { return m_requests; }
    QList<FakeRequest> requestsTo(const QString &path) const;
    void clearLog();
    int handshakeCount() const { return int(m_connections.size()); }  // TLS handshakes begun
    int connectionCount() const { return m_connectionCount; }          // TLS connections established
    int openConnectionCount() const;
    qint64 bytesReceived() const { return m_bytesReceived; }    // decrypted bytes of every connection
    // Per connection, numbered 1, 2, … in the order their handshakes began.
    qint64 bytesReceivedOn(int connection) const;
    bool isConnectionClosed(int connection) const;
    // Closes every open connection (clients must connect again).
    void closeConnections();

Q_SIGNALS:
    void requestReceived(const fakes::FakeRequest &request);

private:
    struct Connection;
    struct Route {
        QByteArray method;
        QString pattern;
        FakeHandler handler;
    };

    void registerConnection(QSslSocket *socket);
    void acceptPending();
    void readFrom(Connection *c);
    FakeReply dispatch(FakeRequest &request);
    void respond(Connection *c, const FakeReply &reply);
    static void pump(QSslSocket *socket, const std::shared_ptr<FakeBodyStream> &stream);

    QString m_name;
    QHostAddress m_address;
    IssuedCertificate m_certificate;
    std::unique_ptr<QSslServer> m_server;
    quint16 m_port = 0;
    QList<Route> m_routes;
    FakeHandler m_fallback;
    FakeGate m_gate;
    QList<FakeRequest> m_requests;
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_connectionCount = 0;
    qint64 m_bytesReceived = 0;
};

}  // namespace fakes
