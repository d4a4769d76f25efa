/*
 * Builds the preset option sets. The per-request revalidating and bypass sets leave store null,
 * while the client-wide set names its store, a 7-day maxStale and the statuses that never fall
 * back; cacheOptions holds one process-wide instance.
 */
#include "core/api/cache_options.h"

#include "core/api/box_cache_store.h"
#include "core/services/app_directory.h"

using namespace std::chrono_literals;

CacheOptions CacheOptions::revalidating(std::optional<std::chrono::seconds> maxStale) {
    CacheOptions o;
    o.policy = CachePolicy::Revalidate;
    o.maxStale = maxStale;
    return o;
}

CacheOptions CacheOptions::bypass() {
    CacheOptions o;
    o.policy = CachePolicy::Bypass;
    return o;
}

CacheOptions CacheOptions::clientWide(std::shared_ptr<CacheStore> store) {
    CacheOptions o;
    o.store = std::move(store);
    o.policy = CachePolicy::Revalidate;
    // 7 * 24h is 168 hours, which is 604,800 seconds.
    o.maxStale = std::chrono::seconds(7 * 24h);
    o.fallbackExceptStatuses = {500, 502, 503, 504, 401, 403};
    return o;
}

const CacheOptions &cacheOptions() {
    static const CacheOptions options =
        CacheOptions::clientWide(std::make_shared<BoxCacheStore>([] { return AppDirectory::cachePath(); }));
    return options;
}
