#pragma once

#include "core/api/api_types.h"
#include "core/api/cache_options.h"

#include <QObject>
#include <QSslCertificate>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// Cancels the requests it was given to; each fails with ApiError::Kind::Cancelled and never falls back to
// the cache.
class ApiCancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void cancel();
    bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// Query parameters, sent in insertion order. Texts as they are, numbers in decimal, booleans as
// "true"/"false", a list as the key repeated per item; null values are left out.
using QueryParameters = engine::ValueMap;

struct ApiRequestOptions {
    // A per-request option set (see CacheOptions); none: the client-wide set.
    std::optional<CacheOptions> cache;
    // Replace the client's time-outs for this request.
    ApiTimeouts timeouts;
    HttpHeaders headers;
    std::shared_ptr<ApiCancelToken> cancelToken;
};

// Deployment values of a client; fromBuild() takes them from the build settings.
struct ApiClientSettings {
    QString signingHostMarker;   // fragment of the own backend's host name
    QString fallbackSigningKey;  // signs when BACKEND_SECRET_KEY is missing
    // Trusted in addition to the system's certificate authorities (tests add their throw-away CA here).
    QList<QSslCertificate> extraCaCertificates;
    // The client-wide cache option set; none: the application's cacheOptions().
    std::optional<CacheOptions> cacheOptions;
    ApiClock clock;  // none: the system clock
    // The client's time-outs; each one unset is the standard 15 seconds (sending: none).
    ApiTimeouts timeouts;
    // Hosts reached without a certificate pin (system trust and host-name validation still apply). Only for
    // measuring what the pin check costs; fromBuild() leaves it empty and the application never sets it.
    QStringList unpinnedHosts;

    static ApiClientSettings fromBuild();
};

// The web-service client. Every request goes through the response cache, the request signature and (in
// debug builds) the request log, in that order, over a transport that accepts only https addresses of the six
// configured hosts presenting their pinned certificates; system trust and host-name validation stay on.
// Answers with a status from 200 to 299 are returned (304 when served from the cache); anything else raises
// ApiError. Requests may be outstanding together; destroying the client cancels those still running.
class ApiClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{15000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{15000};

    // Reads the movie database's base address (TMDB_BASE_URL) from the configuration, which must be loaded.
    ApiClient();
    explicit ApiClient(ApiClientSettings settings);
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // `address`: a full address, or a path appended to the base address.
    QCoro::Task<ApiResponse> get(QString address, QueryParameters query = {}, ApiRequestOptions options = {});
    // Sends `body` as JSON; never cached.
    QCoro::Task<ApiResponse> post(QString address, engine::Value body = {}, ApiRequestOptions options = {});

    QString baseUrl() const;
    // The client-wide cache option set in use.
    const CacheOptions &clientCacheOptions() const;

private:
    struct Core;
    std::shared_ptr<Core> d;
};
