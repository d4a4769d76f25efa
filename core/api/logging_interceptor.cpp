/*
 * Writes one debug line per request, per answer and per failure to the API logging category. It
 * names the service by matching the host against the certificate-pin rules instead of printing the
 * host. The describe functions build the lines, and the hooks log them without answering or
 * changing the request. Elapsed times are the clock minus request.startedAtMs.
 */
#include "core/api/logging_interceptor.h"

#include "core/api/api_log.h"
#include "core/api/certificate_pins.h"

namespace {

// Built by concatenation: a percent-encoded path must not meet QString::arg placeholders.
QString target(const ApiRequest &request) {
    QString service = QStringLiteral("unlisted host");
    try {
        // A host that matches no rule is logged as "unlisted host"; an exception thrown by the
        // lookup gives "unknown host" instead.
        if (const auto rule = CertificatePins::ruleFor(request.url.host())) service = QString::fromLatin1(rule->service);
    } catch (const std::exception &) {
        service = QStringLiteral("unknown host");  // the log never fails a request
    }
    // Only the path is written, in its encoded form; the host name and the query string never
    // appear.
    return QString::fromLatin1(request.method) + u' ' + service + u' ' + request.url.path(QUrl::FullyEncoded);
}

}  // namespace

LoggingInterceptor::LoggingInterceptor(ApiClock clock) : m_clock(std::move(clock)) {}

QString LoggingInterceptor::describeRequest(const ApiRequest &request) {
    return QStringLiteral("[ApiClient] -> ") + target(request) +
           (request.revalidating ? QStringLiteral(" (revalidating)") : QString());
}

QString LoggingInterceptor::describeResponse(const ApiRequest &request, const ApiResponse &response, qint64 elapsedMs) {
    return QStringLiteral("[ApiClient] <- ") + QString::number(response.statusCode) + u' ' + target(request) +
           QStringLiteral(" (") + QString::number(elapsedMs) + QStringLiteral(" ms, ") +
           QString::number(response.body.size()) + QStringLiteral(" bytes)");
}

QString LoggingInterceptor::describeError(const ApiRequest &request, const ApiError &error, qint64 elapsedMs) {
    // A 304 to a revalidating request arrives as an error but is logged as an ordinary
    // not-modified answer; a 304 without a parked entry falls through to the failure line.
    if (request.revalidating && error.statusCode() == 304)
        return QStringLiteral("[ApiClient] <- 304 ") + target(request) + QStringLiteral(" (not modified, ") +
               QString::number(elapsedMs) + QStringLiteral(" ms)");
    // The status appears only when the error carries a response, e.g. "failed: <kind> 503 (120
    // ms)"; without one, only the kind is shown.
    const QString status = error.response() ? u' ' + QString::number(error.statusCode()) : QString();
    return QStringLiteral("[ApiClient] <- ") + target(request) + QStringLiteral(" failed: ") +
           QString::fromLatin1(ApiError::kindName(error.kind())) + status + QStringLiteral(" (") +
           QString::number(elapsedMs) + QStringLiteral(" ms)");
}

std::optional<ApiResponse> LoggingInterceptor::onRequest(ApiRequest &request) {
    qCDebug(lcApi).noquote() << describeRequest(request);
    return std::nullopt;
}

void LoggingInterceptor::onResponse(const ApiRequest &request, ApiResponse &response) {
    qCDebug(lcApi).noquote() << describeResponse(request, response, m_clock() - request.startedAtMs);
}

std::optional<ApiResponse> LoggingInterceptor::onError(const ApiRequest &request, const ApiError &error) {
    qCDebug(lcApi).noquote() << describeError(request, error, m_clock() - request.startedAtMs);
    return std::nullopt;
}
