// The caching rules of answers: what may be stored, when a stored answer is fresh, and how it is revalidated.
#include "core/api/http_caching.h"

#include <gtest/gtest.h>

using namespace HttpCaching;

namespace {

// A fixed instant in milliseconds, the unit parseHttpDate returns (see the date test below), so
// ages are exact offsets from it.
constexpr qint64 kNow = 1'700'000'000'000;
constexpr qint64 kSec = 1000;

// The key is fixed because the rules under test never look at it; storedAt defaults to kNow, so a
// case's age counts from storing.
CacheEntry entryWith(HttpHeaders headers, qint64 storedAt = kNow) {
    CacheEntry e;
    e.key = QStringLiteral("https://example.invalid/x");
    e.headers = std::move(headers);
    e.storedAtMs = storedAt;
    return e;
}

}  // namespace

// A success status with at least one usable caching header is storable. A 206 or a 404 is refused
// even with max-age, and so is an answer sent as an attachment. no-store refuses regardless of
// other headers and is matched case-insensitively in both name and value. max-age=0 alone and an
// unparseable Expires do not count. no-cache still allows storing, because it only forces
// revalidation (see the freshness cases).
TEST(HttpCachingTest, StorableAnswersNeedACachingHeaderAndNoProhibition) {
    struct Case {
        const char *name;
        int status;
        HttpHeaders headers;
        bool storable;
    } cases[] = {
        {"max-age above 0", 200, {{"Cache-Control", "max-age=60"}}, true},
        {"entity tag only", 200, {{"ETag", "\"v1\""}}, true},
        {"last-modified only", 200, {{"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}}, true},
        {"expiry date", 200, {{"Expires", "Sun, 06 Nov 2044 08:49:37 GMT"}}, true},
        {"no caching header", 200, {{"Content-Type", "application/json"}}, false},
        {"max-age 0 alone", 200, {{"Cache-Control", "max-age=0"}}, false},
        {"invalid expiry alone", 200, {{"Expires", "0"}}, false},
        {"no-store wins over max-age", 200, {{"Cache-Control", "max-age=60, no-store"}, {"ETag", "\"v\""}}, false},
        {"no-store in capitals", 200, {{"cache-control", "NO-STORE"}, {"ETag", "\"v\""}}, false},
        {"attachment", 200, {{"Cache-Control", "max-age=60"}, {"Content-Disposition", "attachment; filename=a.json"}}, false},
        {"partial answer", 206, {{"Cache-Control", "max-age=60"}}, false},
        {"error status", 404, {{"Cache-Control", "max-age=60"}}, false},
        {"no-cache with entity tag", 200, {{"Cache-Control", "no-cache"}, {"ETag", "\"v\""}}, true},
    };
    for (const auto &c : cases) EXPECT_EQ(isStorable(c.status, c.headers), c.storable) << c.name;
}

// An answer is fresh only while its age is strictly below its lifetime, so an age of exactly 60 s
// against max-age=60 is stale. An Age header adds to the stored time: 50 s plus 20 s gives 70 s,
// which is past 60. With Expires one hour after Date, the lifetime is 3600 s, so 3599 s is fresh.
// An ETag alone gives no lifetime.
TEST(HttpCachingTest, FreshnessFollowsTheAnswersOwnHeaders) {
    struct Case {
        const char *name;
        HttpHeaders headers;
        qint64 age;  // since storing
        bool fresh;
    } cases[] = {
        {"within max-age", {{"Cache-Control", "max-age=60"}}, 59 * kSec, true},
        {"at max-age", {{"Cache-Control", "max-age=60"}}, 60 * kSec, false},
        {"quoted max-age", {{"Cache-Control", "max-age=\"60\""}}, 30 * kSec, true},
        {"Age header counts", {{"Cache-Control", "max-age=60"}, {"Age", "50"}}, 20 * kSec, false},
        {"no-cache always revalidates", {{"Cache-Control", "max-age=600, no-cache"}}, 0, false},
        {"max-age wins over Expires",
         {{"Cache-Control", "max-age=10"}, {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Sun, 06 Nov 1994 09:49:37 GMT"}},
         20 * kSec, false},
        {"Expires minus Date", {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Sun, 06 Nov 1994 09:49:37 GMT"}},
         3599 * kSec, true},
        {"past Expires minus Date", {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Sun, 06 Nov 1994 09:49:37 GMT"}},
         3600 * kSec, false},
        {"invalid Expires", {{"Expires", "-1"}}, 0, false},
        {"entity tag only", {{"ETag", "\"v\""}}, 0, false},
    };
    for (const auto &c : cases) EXPECT_EQ(isFresh(entryWith(c.headers), kNow + c.age), c.fresh) << c.name;
}

TEST(HttpCachingTest, ExpiresWithoutDateCountsFromTheStoringTime) {
    // Without a Date header, the lifetime is Expires minus the storing time, here 60 s, so 59 s is
    // fresh and 60 s is not.
    const qint64 stored = *parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    const CacheEntry e = entryWith({{"Expires", "Sun, 06 Nov 1994 08:50:37 GMT"}}, stored);
    EXPECT_TRUE(isFresh(e, stored + 59 * kSec));
    EXPECT_FALSE(isFresh(e, stored + 60 * kSec));
}

// An ETag wins over Last-Modified, and Last-Modified wins over Date. With none of them, the
// storing time is formatted as an HTTP date; since undated was stored at the parsed date, that
// formats back to the same text.
TEST(HttpCachingTest, ConditionalRequestPrefersTheEntityTagThenLastModifiedThenTheDate) {
    const QByteArray lastModified = "Sat, 05 Nov 1994 08:00:00 GMT";
    const QByteArray date = "Sun, 06 Nov 1994 08:49:37 GMT";
    EXPECT_EQ(conditionalHeader(entryWith({{"ETag", "\"abc\""}, {"Last-Modified", lastModified}})),
              HttpHeaders::Field("If-None-Match", "\"abc\""));
    EXPECT_EQ(conditionalHeader(entryWith({{"Last-Modified", lastModified}, {"Date", date}})),
              HttpHeaders::Field("If-Modified-Since", lastModified));
    EXPECT_EQ(conditionalHeader(entryWith({{"Date", date}})), HttpHeaders::Field("If-Modified-Since", date));
    const CacheEntry undated = entryWith({{"Cache-Control", "max-age=1"}}, *parseHttpDate(date));
    EXPECT_EQ(conditionalHeader(undated), HttpHeaders::Field("If-Modified-Since", date));
}

// Only the fixed GMT form is read; bare numbers, ISO timestamps and numeric zone offsets give no
// value.
TEST(HttpCachingTest, HttpDatesRoundTripAndRejectOtherForms) {
    const QByteArray text = "Tue, 14 Nov 2023 22:13:20 GMT";
    const auto ms = parseHttpDate(text);
    ASSERT_TRUE(ms.has_value());
    EXPECT_EQ(*ms, 1'700'000'000'000);
    EXPECT_EQ(formatHttpDate(*ms), text);
    EXPECT_FALSE(parseHttpDate("0").has_value());
    EXPECT_FALSE(parseHttpDate("2023-11-14T22:13:20Z").has_value());
    EXPECT_FALSE(parseHttpDate("Tue, 14 Nov 2023 22:13:20 +0100").has_value());
}

// The 304's ETag and Cache-Control replace the stored ones, Content-Type is kept, and the stored
// Age is dropped.
TEST(HttpCachingTest, RevalidationRefreshesCachingHeadersAndKeepsTheRest) {
    const HttpHeaders stored{{"Content-Type", "application/json"}, {"ETag", "\"v1\""}, {"Cache-Control", "max-age=60"},
                             {"Age", "30"}};
    const HttpHeaders notModified{{"ETag", "\"v2\""}, {"Cache-Control", "max-age=120"}};
    const HttpHeaders out = refreshedHeaders(stored, notModified);
    EXPECT_EQ(out.value("Content-Type"), "application/json");
    EXPECT_EQ(out.value("ETag"), "\"v2\"");
    EXPECT_EQ(out.value("Cache-Control"), "max-age=120");
    EXPECT_FALSE(out.contains("Age"));
}

// The round trip must keep every field, including the uncommon status 203 and keepUntilMs both set
// and unset. A value that is not a map, or a body of the wrong type, yields no entry.
TEST(HttpCachingTest, StoredEntriesRoundTripThroughTheBoxRecord) {
    CacheEntry e = entryWith({{"ETag", "\"v1\""}, {"Content-Type", "application/json"}});
    e.body = R"({"a":[1,2]})";
    e.statusCode = 203;
    e.keepUntilMs = kNow + 5;
    EXPECT_EQ(CacheEntry::fromValue(e.toValue()), e);
    e.keepUntilMs.reset();
    EXPECT_EQ(CacheEntry::fromValue(e.toValue()), e);
    EXPECT_FALSE(CacheEntry::fromValue(engine::Value(QStringLiteral("not an entry"))).has_value());
    engine::ValueMap broken = e.toValue().toMap();
    broken.insert(QStringLiteral("body"), QStringLiteral("text instead of bytes"));
    EXPECT_FALSE(CacheEntry::fromValue(broken).has_value());
}
