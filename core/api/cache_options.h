#pragma once

#include "core/api/cache_store.h"

#include <QList>

#include <chrono>
#include <memory>
#include <optional>

enum class CachePolicy {
    // Serve a fresh stored answer at once (status 304); revalidate a stale one with a conditional request;
    // store answers that carry caching headers.
    Revalidate,
    // Never read the cache; an answer from the network removes any stored one and is not stored.
    Bypass,
};

// A set of response-cache options. The client holds one for all its requests (the client-wide set); a
// request may bring its own set instead (a per-request set), which:
// - reuses the client's store unless it names one;
// - never answers a failed request from the cache;
// - with a maximum staleness, ignores the stored end of keeping and moves it on each time it serves an entry.
// The client-wide set answers a failed GET from the cache, except on the statuses it lists, and drops
// entries whose end of keeping has passed. POST requests are never cached.
struct CacheOptions {
    std::shared_ptr<CacheStore> store;  // null in a per-request set: the client's store
    CachePolicy policy = CachePolicy::Revalidate;
    std::optional<std::chrono::seconds> maxStale;
    // Used only as the client-wide set: statuses whose failure is never answered from the cache.
    QList<int> fallbackExceptStatuses;

    // A per-request set with the revalidating policy.
    static CacheOptions revalidating(std::optional<std::chrono::seconds> maxStale = std::nullopt);
    // A per-request set with the bypass policy.
    static CacheOptions bypass();
    // The client-wide values (revalidating, 7 days, no fallback on 500, 502, 503, 504, 401, 403) on a store.
    static CacheOptions clientWide(std::shared_ptr<CacheStore> store);
};

// The application's client-wide set, created on first use: its store is the box "dio_cache" in the
// application cache directory (the directories must be initialised first).
const CacheOptions &cacheOptions();
