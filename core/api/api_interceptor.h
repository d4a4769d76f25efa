#pragma once

#include "core/api/api_types.h"
#include "core/api/cache_options.h"

#include <optional>

// One request on its way through the client's interceptors.
struct ApiRequest {
    QByteArray method;          // "GET" or "POST"
    QUrl url;                   // full address with its query
    HttpHeaders headers;
    QByteArray body;
    CacheOptions cache;         // the set in force, with its store resolved
    bool perRequestCache = false;  // whether `cache` came with the request rather than from the client
    ApiTimeouts timeouts;       // resolved: every value set
    qint64 startedAtMs = 0;
    // The stored answer being revalidated by this request, set by the cache step.
    std::optional<CacheEntry> revalidating;

    QString cacheKey() const { return url.toString(QUrl::FullyEncoded); }
};

// A step of the client's chain. Requests pass the steps in order; answers and errors come back through them
// in reverse order, so the first step sees the final outcome.
class ApiInterceptor {
public:
    virtual ~ApiInterceptor() = default;
    // May answer the request itself; the later steps and the network are then skipped.
    virtual std::optional<ApiResponse> onRequest(ApiRequest &request) {
        (void)request;
        return std::nullopt;
    }
    // An answer with a status from 200 to 299.
    virtual void onResponse(const ApiRequest &request, ApiResponse &response) {
        (void)request;
        (void)response;
    }
    // May replace the error by an answer; the earlier steps then see that answer in onResponse.
    virtual std::optional<ApiResponse> onError(const ApiRequest &request, const ApiError &error) {
        (void)request;
        (void)error;
        return std::nullopt;
    }
};
