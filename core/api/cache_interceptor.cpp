/*
 * Serves GET requests from a response cache and keeps that cache current around network traffic.
 * onRequest answers a fresh stored entry directly. For a stale entry it adds a conditional header
 * and parks the entry in request.revalidating, which onError reads when the server answers 304.
 * onError also falls back to a stored entry on other failures, but only outside a per-request set.
 * onResponse stores answers that may be kept and removes the stored one otherwise, and decoded
 * bodies pass through a small most-recently-used memo.
 */
#include "core/api/cache_interceptor.h"

#include "core/api/http_caching.h"

// Entries are matched by buffer identity (same data pointer and size), not by content, so equal
// bodies in different buffers are decoded separately; a hit moves to the front, keeping the list
// ordered by last use.
engine::Value DecodedBodyMemo::decode(const QByteArray &body) {
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        const QByteArray &known = m_slots[i].body;
        if (known.constData() == body.constData() && known.size() == body.size()) {
            if (i > 0) m_slots.move(i, 0);
            return m_slots.front().value;
        }
    }
    engine::Value value = ApiResponse::decodeBody(body);
    // Empty bodies are never remembered, and a capacity of zero or less disables the memo.
    if (body.isEmpty() || m_capacity <= 0) return value;
    m_slots.prepend({body, value});
    // With capacity 16, the 17th distinct body evicts the least recently used one at the back.
    if (m_slots.size() > m_capacity) m_slots.removeLast();
    return value;
}

CacheInterceptor::CacheInterceptor(ApiClock clock) : m_clock(std::move(clock)) {}

bool CacheInterceptor::applies(const ApiRequest &request) {
    return request.method == "GET" && request.cache.store;
}

// A client-wide set has no perRequestCache flag, so its 7-day maxStale never extends keeping, and
// its stored end of keeping is honoured.
bool CacheInterceptor::extendsKeeping(const ApiRequest &request) {
    return request.perRequestCache && request.cache.maxStale.has_value();
}

// Example: maxStale of 7 days at now = 1,000 ms gives 1,000 + 604,800,000 = 604,801,000; no
// maxStale gives nullopt, meaning kept until replaced.
std::optional<qint64> CacheInterceptor::keepUntil(const ApiRequest &request, qint64 now) const {
    if (!request.cache.maxStale) return std::nullopt;
    return now + std::chrono::duration_cast<std::chrono::milliseconds>(*request.cache.maxStale).count();
}

// A cached answer carries status 304 and fromCache; onResponse checks fromCache and does not store
// it again.
ApiResponse CacheInterceptor::fromEntry(const CacheEntry &entry, const QUrl &url) {
    ApiResponse r;
    r.statusCode = 304;
    r.data = m_decoded.decode(entry.body);
    r.body = entry.body;
    r.headers = entry.headers;
    r.url = url;
    r.fromCache = true;
    return r;
}

std::optional<ApiResponse> CacheInterceptor::onRequest(ApiRequest &request) {
    if (!applies(request) || request.cache.policy == CachePolicy::Bypass) return std::nullopt;
    const QString key = request.cacheKey();
    std::optional<CacheEntry> entry = request.cache.store->get(key);
    if (!entry) return std::nullopt;
    const qint64 now = m_clock();
    // An entry past its end of keeping is removed and the request goes to the network, unless a
    // per-request set with maxStale is active; such a set skips this check.
    if (!extendsKeeping(request) && entry->keepUntilMs && *entry->keepUntilMs <= now) {
        request.cache.store->remove(key);
        return std::nullopt;
    }
    if (HttpCaching::isFresh(*entry, now)) {
        // A fresh hit under an extending set moves the end of keeping to now plus maxStale and
        // writes it back before serving.
        if (extendsKeeping(request)) {
            entry->keepUntilMs = keepUntil(request, now);
            request.cache.store->put(*entry);
        }
        return fromEntry(*entry, request.url);
    }
    // A stale entry is moved into request.revalidating; returning nullopt lets the conditional
    // request proceed to the server.
    const auto condition = HttpCaching::conditionalHeader(*entry);
    request.headers.set(condition.first, condition.second);
    request.revalidating = std::move(entry);
    return std::nullopt;
}

void CacheInterceptor::onResponse(const ApiRequest &request, ApiResponse &response) {
    if (!applies(request) || response.fromCache) return;
    const QString key = request.cacheKey();
    if (request.cache.policy == CachePolicy::Bypass || !HttpCaching::isStorable(response.statusCode, response.headers)) {
        // A newer answer that may not be kept also retires the stored one.
        request.cache.store->remove(key);
        return;
    }
    // Only the caching headers and Content-Type are kept, and storedAtMs comes from the
    // interceptor's clock, the same clock isFresh is later given.
    const qint64 now = m_clock();
    CacheEntry entry;
    entry.key = key;
    entry.statusCode = response.statusCode;
    entry.headers = HttpCaching::keptHeaders(response.headers);
    entry.body = response.body;
    entry.storedAtMs = now;
    entry.keepUntilMs = keepUntil(request, now);
    request.cache.store->put(entry);
}

std::optional<ApiResponse> CacheInterceptor::onError(const ApiRequest &request, const ApiError &error) {
    if (!applies(request)) return std::nullopt;
    const QString key = request.cacheKey();
    if (request.cache.policy == CachePolicy::Bypass) {
        // The stored entry is removed only when the error carries a server response; a failure
        // without a response leaves it in place.
        if (error.response()) request.cache.store->remove(key);
        return std::nullopt;
    }
    const qint64 now = m_clock();
    // The parked entry takes the 304's caching headers, a new storedAtMs (restarting its age) and
    // a new end of keeping, and is then stored and served.
    if (error.statusCode() == 304 && request.revalidating) {
        CacheEntry entry = *request.revalidating;
        entry.headers = HttpCaching::refreshedHeaders(entry.headers, error.response()->headers);
        entry.storedAtMs = now;
        entry.keepUntilMs = keepUntil(request, now);
        request.cache.store->put(entry);
        return fromEntry(entry, request.url);
    }
    // Falls back only outside a per-request set and never on cancellation. A response whose status
    // is listed, such as 503 under the default list, gets no stored answer, while a failure
    // without any response still falls back.
    if (request.perRequestCache || error.kind() == ApiError::Kind::Cancelled) return std::nullopt;
    if (error.response() && request.cache.fallbackExceptStatuses.contains(error.statusCode())) return std::nullopt;
    if (std::optional<CacheEntry> entry = request.cache.store->get(key)) return fromEntry(*entry, request.url);
    return std::nullopt;
}
