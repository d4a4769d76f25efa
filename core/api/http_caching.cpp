/*
 * Implements the HTTP caching decisions the response cache needs. It parses Cache-Control and
 * IMF-fixdate values and decides whether an answer may be stored and whether a stored one is still
 * fresh. It also builds the conditional header and the header sets to keep or refresh. None of the
 * functions keeps state; they read only HttpHeaders and CacheEntry values.
 */
#include "core/api/http_caching.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace HttpCaching {

namespace {

const QByteArray kCachingHeaders[] = {"Cache-Control", "ETag", "Last-Modified", "Expires", "Date", "Age",
                                      "Content-Type"};
// The refreshed set lacks Content-Type, so a 304 never changes the stored content type.
const QByteArray kRefreshedHeaders[] = {"Cache-Control", "ETag", "Last-Modified", "Expires", "Date", "Age"};

// Accepts only digits, optionally wrapped in double quotes: "60" and "\"60\"" give 60, while "-5",
// "1.5" and "" give nullopt.
std::optional<qint64> parseSeconds(QByteArray text) {
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) text = text.mid(1, text.size() - 2);
    if (text.isEmpty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // Values too large to hold mean "a very long time".
    return ok ? v : std::numeric_limits<qint32>::max();
}

}  // namespace

CacheControl parseCacheControl(const QByteArray &value) {
    CacheControl cc;
    // Directives are split on commas and their names matched case-insensitively. Only the first
    // max-age that parses counts: "max-age=x, max-age=60" gives 60, and "max-age=60, max-age=0"
    // also gives 60.
    for (const QByteArray &raw : value.split(',')) {
        const QByteArray part = raw.trimmed();
        const qsizetype eq = part.indexOf('=');
        const QByteArray name = (eq < 0 ? part : part.left(eq)).trimmed().toLower();
        if (name == "no-store") {
            cc.noStore = true;
        } else if (name == "no-cache") {
            cc.noCache = true;
        } else if (name == "max-age" && eq > 0) {
            if (auto s = parseSeconds(part.mid(eq + 1)); s && !cc.maxAgeSeconds) cc.maxAgeSeconds = s;
        }
    }
    return cc;
}

std::optional<qint64> parseHttpDate(const QByteArray &value) {
    const QString text = QString::fromLatin1(value.trimmed());
    // Only the GMT form is accepted. The suffix is cut and the rest parsed in the C locale, so
    // English day and month names parse whatever the system locale is; setTimeZone then reads the
    // parsed wall time as UTC.
    if (!text.endsWith(QLatin1String(" GMT"))) return std::nullopt;
    QDateTime dt = QLocale::c().toDateTime(text.left(text.size() - 4), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!dt.isValid()) return std::nullopt;
    dt.setTimeZone(QTimeZone::utc());
    return dt.toMSecsSinceEpoch();
}

QByteArray formatHttpDate(qint64 msSinceEpoch) {
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, QTimeZone::utc());
    return QLocale::c().toString(dt, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " GMT";
}

bool isStorable(int statusCode, const HttpHeaders &headers) {
    // 206 is excluded as partial content. Every other 2xx needs at least one validator or
    // lifetime, so a bare 200 is not stored, and "max-age=0" alone does not count.
    if (statusCode < 200 || statusCode > 299 || statusCode == 206) return false;
    if (headers.value("Content-Disposition").trimmed().toLower().startsWith("attachment")) return false;
    const CacheControl cc = parseCacheControl(headers.value("Cache-Control"));
    if (cc.noStore) return false;
    return headers.contains("ETag") || headers.contains("Last-Modified") ||
           parseHttpDate(headers.value("Expires")).has_value() || cc.maxAgeSeconds.value_or(0) > 0;
}

bool isFresh(const CacheEntry &entry, qint64 nowMs) {
    const CacheControl cc = parseCacheControl(entry.headers.value("Cache-Control"));
    if (cc.noCache) return false;
    qint64 lifetimeMs = 0;
    if (cc.maxAgeSeconds) {
        lifetimeMs = *cc.maxAgeSeconds * 1000;
    } else if (entry.headers.contains("Expires")) {
        const auto expires = parseHttpDate(entry.headers.value("Expires"));
        if (!expires) return false;  // an invalid expiry date means already expired
        // The Expires lifetime is measured from the server's Date when it parses, else from the
        // storing time; for example, Date 12:00:00 and Expires 12:10:00 give 600,000 ms.
        const qint64 base = parseHttpDate(entry.headers.value("Date")).value_or(entry.storedAtMs);
        lifetimeMs = *expires - base;
    }
    // A negative elapsed time counts as zero. Example: stored 30 s ago with Age 20 and max-age 60
    // gives an age of 50,000 < 60,000, so the entry is fresh; at 40 s it is stale. Without max-age
    // or Expires the lifetime stays 0, so the entry is never fresh.
    const qint64 ageMs = std::max<qint64>(0, nowMs - entry.storedAtMs) +
                         parseSeconds(entry.headers.value("Age")).value_or(0) * 1000;
    return ageMs < lifetimeMs;
}

HttpHeaders::Field conditionalHeader(const CacheEntry &entry) {
    if (entry.headers.contains("ETag")) return {"If-None-Match", entry.headers.value("ETag")};
    if (entry.headers.contains("Last-Modified")) return {"If-Modified-Since", entry.headers.value("Last-Modified")};
    if (parseHttpDate(entry.headers.value("Date"))) return {"If-Modified-Since", entry.headers.value("Date")};
    // When no validator or parseable Date is kept, the storing time, formatted as an HTTP date,
    // stands in.
    return {"If-Modified-Since", formatHttpDate(entry.storedAtMs)};
}

HttpHeaders keptHeaders(const HttpHeaders &answerHeaders) {
    HttpHeaders kept;
    for (const QByteArray &name : kCachingHeaders)
        if (answerHeaders.contains(name)) kept.set(name, answerHeaders.value(name));
    return kept;
}

HttpHeaders refreshedHeaders(const HttpHeaders &stored, const HttpHeaders &notModified) {
    HttpHeaders out = stored;
    for (const QByteArray &name : kRefreshedHeaders) {
        // Headers present in the 304 replace the stored ones; absent ones are kept, except Age.
        if (notModified.contains(name)) out.set(name, notModified.value(name));
        else if (name == "Age") out.remove(name);  // the stored Age belonged to the earlier answer
    }
    return out;
}

}  // namespace HttpCaching
