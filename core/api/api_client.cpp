/*
 * An HTTPS JSON client over QNetworkAccessManager. get and post build an ApiRequest in
 * Core::prepare, and Core::send passes it forward through the interceptors, then through
 * transport, and back through them in reverse. Transport refuses non-https, hostless or pinless
 * addresses before connecting; a ReplyWatch then checks the certificate pin, runs per-phase
 * time-outs and follows the cancel token, while ReplyFinished resumes the coroutine from the event
 * loop. Core is held by shared_ptr in every running coroutine, so it outlives the client, whose
 * destructor cancels whatever is in inFlight. Failures, non-2xx statuses among them, are thrown as
 * ApiError unless an interceptor replaces them.
 */
#include "core/api/api_client.h"

#include "core/api/api_log.h"
#include "core/api/api_signature_interceptor.h"
#include "core/api/cache_interceptor.h"
#include "core/api/certificate_pins.h"
#include "core/api/logging_interceptor.h"
#include "core/constants/api_constants.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QTimer>

#include <coroutine>
#include <variant>

Q_LOGGING_CATEGORY(lcApi, "zentaphor.api")

void ApiCancelToken::cancel() {
    // The guard makes cancel idempotent: a second call emits nothing.
    if (m_cancelled) return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

// Only the signing marker and fallback key come from the build; the clock is left empty for the
// constructor to fill.
ApiClientSettings ApiClientSettings::fromBuild() {
    ApiClientSettings s;
    s.signingHostMarker = ApiConstants::signingHostMarker();
    s.fallbackSigningKey = ApiConstants::fallbackSigningKey();
    return s;
}

namespace {

using Kind = ApiError::Kind;
using std::chrono::milliseconds;

struct DeleteLater {
    void operator()(QObject *o) const {
        if (o) o->deleteLater();
    }
};
// A reply may be aborted inside its own signals; it is therefore only ever freed with deleteLater.
using ReplyPtr = std::unique_ptr<QNetworkReply, DeleteLater>;

// Watches one reply: checks the pin when the handshake completes (before the request goes out) and when the
// answer's headers arrive (a reused connection has no handshake), runs the time-outs of the current phase and
// follows the cancel token. A child of the reply, so its connections end with it.
class ReplyWatch : public QObject {
public:
    // `pin` is the normalised pin of the request's host; `accepted` and `unpinned` outlive the reply.
    ReplyWatch(QNetworkReply *reply, const ApiTimeouts &timeouts, ApiCancelToken *token, QByteArray pin,
               AcceptedCertificates *accepted, const QStringList *unpinned)
        : QObject(reply), m_reply(reply), m_timeouts(timeouts), m_host(reply->url().host()), m_pin(std::move(pin)),
          m_accepted(accepted), m_unpinned(unpinned) {
        // Single-shot: each enter() restarts it with the current phase's limit, and expiry aborts
        // with that phase's time-out kind.
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { abortWith(timeoutKind()); });
        // The pin is checked before the send limit starts, so a rejected certificate aborts before
        // the request body leaves.
        connect(reply, &QNetworkReply::encrypted, this, [this] {
            if (!checkPin()) return;
            enter(Phase::Sending);
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] { enter(Phase::Receiving); });
        // While sending, every upload step restarts the send limit, so the limit bounds the gap
        // between progress steps, not the whole upload; downloadProgress does the same for
        // receiving.
        connect(reply, &QNetworkReply::uploadProgress, this, [this] {
            if (m_phase == Phase::Sending) enter(Phase::Sending);
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (!checkPin()) return;
            enter(Phase::Receiving);
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { enter(Phase::Receiving); });
        connect(reply, &QNetworkReply::finished, this, [this] { m_timer.stop(); });
        if (token) connect(token, &ApiCancelToken::cancelled, this, [this] { abortWith(Kind::Cancelled); });
        // The connect limit runs from construction until the handshake or first answer moves the
        // phase on.
        enter(Phase::Connecting);
    }

    std::optional<Kind> abortReason() const { return m_reason; }

    // The first reason wins: a pin rejection followed by a cancel still reports BadCertificate.
    void abortWith(Kind reason) {
        if (!m_reason) m_reason = reason;
        m_timer.stop();
        if (!m_reply->isFinished()) m_reply->abort();
    }

private:
    enum class Phase { Connecting, Sending, Receiving };

    // Returns false once aborted. An unpinned host passes without a check. For a host other than
    // the original, a host with no pin is passed to accepts() as an empty pin.
    bool checkPin() {
        if (m_reason) return false;
        bool accepted = false;
        try {
            // A followed redirection may lead to another host, with a pin of its own.
            const QString host = m_reply->url().host();
            if (m_unpinned->contains(host)) return true;
            const QByteArray pin = host == m_host ? m_pin : CertificatePins::pinFor(host).value_or(QByteArray());
            accepted = m_accepted->accepts(host, pin, m_reply->sslConfiguration().peerCertificate());
        } catch (...) {
            accepted = false;  // nothing may leave a Qt signal; an unreadable configuration rejects
        }
        if (!accepted) abortWith(Kind::BadCertificate);
        return accepted;
    }

    // Once aborted or finished, late signals cannot restart the timer. The receive limit is the
    // default, and the send limit is used only when set. connect and receive are dereferenced
    // unchecked because prepare() always fills them.
    void enter(Phase phase) {
        if (m_reason || m_reply->isFinished()) return;
        m_phase = phase;
        milliseconds limit = *m_timeouts.receive;
        if (phase == Phase::Connecting) limit = *m_timeouts.connect;
        else if (phase == Phase::Sending && m_timeouts.send) limit = *m_timeouts.send;
        m_timer.start(limit);
    }

    Kind timeoutKind() const {
        switch (m_phase) {
        case Phase::Connecting: return Kind::ConnectionTimeout;
        case Phase::Sending: return Kind::SendTimeout;
        case Phase::Receiving: break;
        }
        return Kind::ReceiveTimeout;
    }

    QNetworkReply *m_reply;
    ApiTimeouts m_timeouts;
    QString m_host;
    QByteArray m_pin;
    AcceptedCertificates *m_accepted;
    const QStringList *m_unpinned;
    QTimer m_timer;
    Phase m_phase = Phase::Connecting;
    std::optional<Kind> m_reason;
};

// Resumes the awaiting coroutine from the event loop after the reply has finished, never inside the reply's
// own signal emission.
struct ReplyFinished {
    QNetworkReply *reply;
    QObject *context;

    // A reply that has already finished is not waited for, so a finished signal that has already
    // fired is never needed.
    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) const {
        QObject::connect(
            reply, &QNetworkReply::finished, context,
            [handle, ctx = context] { QMetaObject::invokeMethod(ctx, [handle] { handle.resume(); }, Qt::QueuedConnection); },
            Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}
};

// Qt's TimeoutError is read as a receive time-out; errors not listed map to Unknown.
Kind kindOfNetworkError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError: return Kind::BadCertificate;
    case QNetworkReply::TimeoutError: return Kind::ReceiveTimeout;
    case QNetworkReply::OperationCanceledError: return Kind::Cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProtocolFailure: return Kind::ConnectionError;
    default: break;
    }
    return Kind::Unknown;
}

QString messageOf(Kind kind) {
    switch (kind) {
    case Kind::BadResponse: break;
    case Kind::ConnectionTimeout: return QStringLiteral("The connection was not ready in time.");
    case Kind::SendTimeout: return QStringLiteral("The request could not be sent in time.");
    case Kind::ReceiveTimeout: return QStringLiteral("The answer did not arrive in time.");
    case Kind::BadCertificate: return QStringLiteral("The server's certificate was rejected.");
    case Kind::ConnectionError: return QStringLiteral("The connection failed.");
    case Kind::Cancelled: return QStringLiteral("The request was cancelled.");
    case Kind::Unknown: break;
    }
    return QStringLiteral("The request failed.");
}

// An empty message falls back to the kind's standard text.
ApiError failure(Kind kind, const QString &message = {}) {
    return ApiError(kind, message.isEmpty() ? messageOf(kind) : message);
}

QString queryText(const engine::Value &v) {
    switch (v.type()) {
    case engine::Value::Type::String: return v.toString();
    case engine::Value::Type::Int: return QString::number(v.toInt());
    // 17 significant digits make a double read back exactly; 0.1 is sent as 0.10000000000000001.
    case engine::Value::Type::Double: return QString::number(v.toDouble(), 'g', 17);
    case engine::Value::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: break;
    }
    // Other types, such as maps, are sent as their JSON text.
    return QString::fromUtf8(v.toJsonText());
}

// Appends to any existing encoded query and skips null values. A list repeats its key, so a "tag"
// of [a, b] gives tag=a&tag=b. Keys and values are percent-encoded.
QUrl withQuery(QUrl url, const QueryParameters &query) {
    QString text = url.query(QUrl::FullyEncoded);
    auto add = [&](const QString &key, const engine::Value &value) {
        if (!text.isEmpty()) text += u'&';
        text += QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'=' +
                QString::fromLatin1(QUrl::toPercentEncoding(queryText(value)));
    };
    for (const auto &[key, value] : query) {
        if (value.isNull()) continue;
        if (value.isList()) {
            for (const engine::Value &item : value.toList()) add(key, item);
        } else {
            add(key, value);
        }
    }
    if (!text.isEmpty()) url.setQuery(text, QUrl::TolerantMode);
    return url;
}

}  // namespace

struct ApiClient::Core {
    ApiClientSettings settings;
    QString baseUrl;
    CacheOptions clientCache;
    std::unique_ptr<QNetworkAccessManager> nam;
    QSslConfiguration tls;
    QList<std::shared_ptr<ApiInterceptor>> interceptors;
    // Watches of the replies still awaited; the destructor aborts them all.
    QSet<ReplyWatch *> inFlight;
    AcceptedCertificates acceptedCertificates;

    struct Outcome {
        // Stays 0 whenever failure is set.
        int status = 0;  // 0: no answer
        HttpHeaders headers;
        QByteArray body;
        QUrl url;
        std::optional<ApiError> failure;
    };

    ApiRequest prepare(QByteArray method, const QString &address, const QueryParameters &query,
                       ApiRequestOptions &options) const;
    static QCoro::Task<ApiResponse> send(std::shared_ptr<Core> d, ApiRequest request,
                                         std::shared_ptr<ApiCancelToken> token);
    static QCoro::Task<Outcome> transport(std::shared_ptr<Core> d, ApiRequest request,
                                          std::shared_ptr<ApiCancelToken> token);
};

ApiClient::ApiClient() : ApiClient(ApiClientSettings::fromBuild()) {}

// The interceptor order sets the call order: cache first, then signing, then logging (debug builds
// only). send() runs onRequest in this order and the answer handlers in reverse. Extra CA
// certificates are added to the system ones rather than replacing them.
ApiClient::ApiClient(ApiClientSettings settings) : d(std::make_shared<Core>()) {
    if (!settings.clock) settings.clock = systemApiClock();
    d->baseUrl = ApiConstants::baseUrl();
    d->clientCache = settings.cacheOptions ? *settings.cacheOptions : cacheOptions();
    d->nam = std::make_unique<QNetworkAccessManager>();
    d->tls = QSslConfiguration::defaultConfiguration();
    if (!settings.extraCaCertificates.isEmpty())
        d->tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + settings.extraCaCertificates);
    d->interceptors.append(std::make_shared<CacheInterceptor>(settings.clock));
    d->interceptors.append(std::make_shared<ApiSignatureInterceptor>(settings.signingHostMarker,
                                                                     settings.fallbackSigningKey, settings.clock));
#ifndef QT_NO_DEBUG
    d->interceptors.append(std::make_shared<LoggingInterceptor>(settings.clock));
#endif
    // Moved last because the lines above still read from `settings`.
    d->settings = std::move(settings);
}

ApiClient::~ApiClient() {
    // The running requests end as cancelled; their coroutines keep the core alive until they have finished.
    const auto running = d->inFlight;
    for (ReplyWatch *watch : running) watch->abortWith(Kind::Cancelled);
}

QString ApiClient::baseUrl() const { return d->baseUrl; }

const CacheOptions &ApiClient::clientCacheOptions() const { return d->clientCache; }

QCoro::Task<ApiResponse> ApiClient::get(QString address, QueryParameters query, ApiRequestOptions options) {
    ApiRequest request = d->prepare("GET", address, query, options);
    return Core::send(d, std::move(request), std::move(options.cancelToken));
}

QCoro::Task<ApiResponse> ApiClient::post(QString address, engine::Value body, ApiRequestOptions options) {
    ApiRequest request = d->prepare("POST", address, {}, options);
    request.body = body.toJsonText();
    return Core::send(d, std::move(request), std::move(options.cancelToken));
}

// An address without a scheme is appended to the base URL as plain text, so it must bring its own
// leading slash. Option headers are set after Content-Type, so they can override it. A per-request
// cache without a store inherits the client's store. Each timeout comes from the request options,
// then the client settings, then the constant; send can stay unset.
ApiRequest ApiClient::Core::prepare(QByteArray method, const QString &address, const QueryParameters &query,
                                    ApiRequestOptions &options) const {
    ApiRequest r;
    r.method = std::move(method);
    QUrl url(address, QUrl::TolerantMode);
    if (url.scheme().isEmpty()) url = QUrl(baseUrl + address, QUrl::TolerantMode);
    r.url = withQuery(url, query);
    r.headers.set("Content-Type", "application/json");
    for (const auto &f : options.headers.fields()) r.headers.set(f.first, f.second);
    if (options.cache) {
        r.cache = *options.cache;
        r.perRequestCache = true;
        if (!r.cache.store) r.cache.store = clientCache.store;
    } else {
        r.cache = clientCache;
    }
    r.timeouts.connect = options.timeouts.connect.value_or(settings.timeouts.connect.value_or(kConnectTimeout));
    r.timeouts.receive = options.timeouts.receive.value_or(settings.timeouts.receive.value_or(kReceiveTimeout));
    r.timeouts.send = options.timeouts.send ? options.timeouts.send : settings.timeouts.send;
    r.startedAtMs = settings.clock();
    return r;
}

// onRequest runs in order until one returns an answer, and `reached` counts the steps before it.
// With three steps where step 1 answers, reached is 1: transport is skipped and only step 0 gets
// onResponse; the answering step itself gets nothing back. When none answers, all three see the
// result, last first.
QCoro::Task<ApiResponse> ApiClient::Core::send(std::shared_ptr<Core> d, ApiRequest request,
                                               std::shared_ptr<ApiCancelToken> token) {
    const auto steps = d->interceptors;
    std::optional<ApiResponse> response;
    std::optional<ApiError> error;
    qsizetype reached = 0;
    for (; reached < steps.size(); ++reached) {
        if ((response = steps[reached]->onRequest(request))) break;
    }
    if (!response) {
        Outcome outcome = co_await transport(d, request, token);
        if (outcome.failure) {
            error = std::move(outcome.failure);
        } else {
            ApiResponse r;
            r.statusCode = outcome.status;
            r.body = std::move(outcome.body);
            r.data = ApiResponse::decodeBody(r.body);
            r.headers = std::move(outcome.headers);
            r.url = outcome.url;
            // Statuses outside 200..299 become BadResponse errors that still carry the decoded
            // response for the interceptors.
            if (r.statusCode >= 200 && r.statusCode <= 299)
                response = std::move(r);
            else
                error = ApiError(Kind::BadResponse, QStringLiteral("The server answered with status %1.").arg(r.statusCode),
                                 std::move(r));
        }
    }
    // Back through the steps that saw the request, last first.
    for (qsizetype i = reached - 1; i >= 0; --i) {
        if (response) {
            steps[i]->onResponse(request, *response);
        } else if (auto replacement = steps[i]->onError(request, *error)) {
            response = std::move(replacement);
            error.reset();
        }
    }
    if (error) throw *error;
    co_return std::move(*response);
}

QCoro::Task<ApiClient::Core::Outcome> ApiClient::Core::transport(std::shared_ptr<Core> d, ApiRequest request,
                                                                std::shared_ptr<ApiCancelToken> token) {
    Outcome out;
    out.url = request.url;
    // A token already cancelled skips the network entirely.
    if (token && token->isCancelled()) {
        out.failure = failure(Kind::Cancelled);
        co_return out;
    }
    const QString host = request.url.host();
    if (!request.url.isValid() || host.isEmpty()) {
        out.failure = failure(Kind::ConnectionError, QStringLiteral("The address has no host."));
        co_return out;
    }
    if (request.url.scheme() != QLatin1String("https")) {
        out.failure = failure(Kind::BadCertificate, QStringLiteral("Only encrypted addresses are allowed."));
        co_return out;
    }
    // Refused before connecting: a host that is not configured, or whose pin is missing, is never reached.
    const bool pinned = !d->settings.unpinnedHosts.contains(host);
    // An unpinned host gets an empty but present pin. A pinned host missing from the table gets
    // nullopt and is refused.
    const std::optional<QByteArray> pin = pinned ? CertificatePins::pinFor(host) : QByteArray();
    if (!pin) {
        out.failure = failure(Kind::BadCertificate, QStringLiteral("The host has no certificate pin."));
        co_return out;
    }

    QNetworkRequest nr(request.url);
    for (const auto &f : request.headers.fields()) nr.setRawHeader(f.first, f.second);
    nr.setSslConfiguration(d->tls);
    // HTTP/2, automatic cookies and Qt's own network cache are switched off for every request.
    nr.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    nr.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    nr.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    nr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    // Only POST sends a body; every other method goes out as GET.
    ReplyPtr reply(request.method == "POST" ? d->nam->post(nr, request.body) : d->nam->get(nr));
    // The watch is a child of the reply, so it is freed with the reply when `reply` goes out of
    // scope.
    auto *watch = new ReplyWatch(reply.get(), request.timeouts, token.get(), *pin, &d->acceptedCertificates,
                                 &d->settings.unpinnedHosts);
    d->inFlight.insert(watch);
    co_await ReplyFinished{reply.get(), d->nam.get()};
    d->inFlight.remove(watch);

    out.url = reply->url();
    // A recorded abort reason takes precedence over Qt's error, which after abort() would only say
    // the operation was cancelled.
    if (const auto reason = watch->abortReason()) {
        out.failure = failure(*reason);
        co_return out;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the transport's (an answer cut off after its headers among them), as is a
    // malformed answer; the others only restate the status.
    const QNetworkReply::NetworkError error = reply->error();
    // Qt numbers connection-level errors below 200; codes from 200 up restate the HTTP status. A
    // 404 gives ContentNotFoundError with status 404, so it passes here, and send() turns it into
    // BadResponse.
    const bool transportFailed = (error != QNetworkReply::NoError && int(error) < 200) ||
                                 error == QNetworkReply::ProtocolFailure;
    if (!status.isValid() || status.toInt() <= 0 || transportFailed) {
        out.failure = failure(kindOfNetworkError(error));
        co_return out;
    }
    out.status = status.toInt();
    // Headers and the full body are read only after the reply has finished.
    out.headers = HttpHeaders(reply->rawHeaderPairs());
    out.body = reply->readAll();
    co_return out;
}
