/*
 * Signs requests whose host contains the configured marker by adding a timestamp header taken from
 * the injected clock and an HMAC-SHA256 signature header. onRequest only edits headers and always
 * returns no answer, so the chain always goes on to the later steps and the network.
 */
#include "core/api/api_signature_interceptor.h"

#include "core/api/api_log.h"
#include "core/constants/env.h"

#include <QMessageAuthenticationCode>

ApiSignatureInterceptor::ApiSignatureInterceptor(QString hostMarker, QString fallbackKey, ApiClock clock)
    : m_hostMarker(std::move(hostMarker)), m_fallbackKey(std::move(fallbackKey)), m_clock(std::move(clock)) {}

QByteArray ApiSignatureInterceptor::signature(const QByteArray &key, const QByteArray &path,
                                              const QByteArray &timestamp) {
    // The signed message joins the encoded path and the decimal timestamp with a colon: path
    // "/a/b" at 1000 signs "/a/b:1000"; the query is not part of it.
    return QMessageAuthenticationCode::hash(path + ':' + timestamp, key, QCryptographicHash::Sha256).toHex();
}

QByteArray ApiSignatureInterceptor::signingKey() const {
    // The key is looked up on every signed request, so a configured value takes precedence over
    // the fallback whenever it is present.
    const QString configured = Env::get(EnvKey::BackendSecretKey);
    if (!configured.isEmpty()) return configured.toUtf8();
    if (m_fallbackKey.isEmpty())
        qCDebug(lcApi) << "[ApiSignatureInterceptor] No signing key is configured; signing with an empty key";
    return m_fallbackKey.toUtf8();
}

std::optional<ApiResponse> ApiSignatureInterceptor::onRequest(ApiRequest &request) {
    // The marker is matched against the host alone, anywhere inside it.
    if (m_hostMarker.isEmpty() || !request.url.host().contains(m_hostMarker)) return std::nullopt;
    const QByteArray timestamp = QByteArray::number(m_clock());
    const QByteArray path = request.url.path(QUrl::FullyEncoded).toUtf8();
    // set() replaces any caller-supplied field of either name, whatever its case.
    request.headers.set("X-Timestamp", timestamp);
    request.headers.set("X-Signature", signature(signingKey(), path, timestamp));
    return std::nullopt;
}
