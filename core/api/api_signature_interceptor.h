#pragma once

#include "core/api/api_interceptor.h"

// Signs requests to the own backend: "X-Timestamp" (ms since the epoch) and "X-Signature", the HMAC-SHA256
// of path + ":" + timestamp in lower-case hexadecimal. The key is BACKEND_SECRET_KEY, else the fallback
// signing key of the build. Requests to other hosts pass unchanged.
class ApiSignatureInterceptor : public ApiInterceptor {
public:
    // `hostMarker`: a fragment of the backend's host name; an empty marker signs nothing.
    ApiSignatureInterceptor(QString hostMarker, QString fallbackKey, ApiClock clock);

    std::optional<ApiResponse> onRequest(ApiRequest &request) override;

    static QByteArray signature(const QByteArray &key, const QByteArray &path, const QByteArray &timestamp);

private:
    QByteArray signingKey() const;

    QString m_hostMarker;
    QString m_fallbackKey;
    ApiClock m_clock;
};
