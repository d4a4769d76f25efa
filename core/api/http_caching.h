#pragma once

#include "core/api/cache_store.h"

#include <optional>

// The caching rules of HTTP answers, as the response cache applies them (a private cache: s-maxage and
// heuristic freshness are not used).
namespace HttpCaching {

struct CacheControl {
    bool noStore = false;
    bool noCache = false;
    std::optional<qint64> maxAgeSeconds;
};

CacheControl parseCacheControl(const QByteArray &value);

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") in ms since the epoch; nullopt when it is not one.
std::optional<qint64> parseHttpDate(const QByteArray &value);
QByteArray formatHttpDate(qint64 msSinceEpoch);

// Whether an answer may be stored: a success other than a partial answer, not an attachment, not no-store,
// and carrying a caching header (entity tag, last-modified, expiry date, or a maximum age above 0).
bool isStorable(int statusCode, const HttpHeaders &headers);

// Whether a stored answer may be served without asking the server: no no-cache, and its age (time since it
// was stored plus the Age it arrived with) below its lifetime (max-age, else Expires minus Date or the
// storing time).
bool isFresh(const CacheEntry &entry, qint64 nowMs);

// The header of a conditional request for a stale entry: If-None-Match with its entity tag, else
// If-Modified-Since with its last-modified date, else with its date.
HttpHeaders::Field conditionalHeader(const CacheEntry &entry);

// The headers kept with a stored answer.
HttpHeaders keptHeaders(const HttpHeaders &answerHeaders);

// The stored headers refreshed by those of a 304 answer.
HttpHeaders refreshedHeaders(const HttpHeaders &stored, const HttpHeaders &notModified);

}  // namespace HttpCaching
