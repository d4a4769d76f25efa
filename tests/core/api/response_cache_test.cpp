// The response cache as the repositories use it: fresh hits, revalidation, fallback on failure, bypass, the
// end of keeping, and what is never stored.
#include "api_test_support.h"

#include <QTcpServer>

using namespace apitest;
using fakes::FakeReply;
using fakes::FakeRequest;
using Kind = ApiError::Kind;
using namespace std::chrono_literals;

namespace {

// Turns cache options into request options after resetting their store member; the tests use the
// result as a per-request set, whose keeping and fallback rules differ from client-wide requests.
ApiRequestOptions perRequest(CacheOptions cache) {
    ApiRequestOptions o;
    cache.store.reset();
    o.cache = std::move(cache);
    return o;
}

}  // namespace

class ResponseCacheTest : public ApiFixture {
protected:
    // The movie database's /3/movie/1 answers with what `next` holds, counting the requests.
    void SetUp() override {
        ApiFixture::SetUp();
        // The empty method matches any method, so the POST test also reaches this route. The
        // lambda returns next as it is when the request arrives, so a test changes the answer by
        // assigning next first.
        tmdb().route("", QStringLiteral("/3/movie/1"), [this](const FakeRequest &) { return next; });
        api = client();
    }
    QString movieUrl() { return tmdbUrl(QStringLiteral("/movie/1")); }
    Outcome getMovie(ApiRequestOptions options = {}) { return run(api->get(movieUrl(), {}, std::move(options))); }
    // Counts only what reached the server for this path, which is how the tests tell a cache hit
    // from a network trip.
    int served() { return int(tmdb().requestsTo(QStringLiteral("/3/movie/1")).size()); }
    // Stores the first answer ({"v":1}, cacheable for a minute) through a request with the given options.
    void prime(ApiRequestOptions options = {}) {
        // max-age 60 with an ETag makes the answer storable and fresh for 60 s from the current
        // fake time.
        next = FakeReply::json(QByteArray(R"({"v":1})")).maxAge(60).etag("\"e1\"");
        const Outcome o = getMovie(std::move(options));
        ASSERT_TRUE(o.response);
        ASSERT_EQ(o.response->statusCode, 200);
    }

    // The default answer carries no caching headers, so it is never stored.
    FakeReply next = FakeReply::json(QByteArray(R"({"v":1})"));
    std::unique_ptr<ApiClient> api;
};

// Within the minute, the second call never leaves the client: served stays 1, and the stored body
// comes back marked as from the cache with status 304.
TEST_F(ResponseCacheTest, AFreshStoredAnswerArrivesWithStatus304AndNoRequest) {
    prime();
    const Outcome o = getMovie();
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->statusCode, 304);
    EXPECT_TRUE(o.response->fromCache);
    EXPECT_EQ(o.response->data["v"].toInt(), 1);
    EXPECT_EQ(served(), 1);
}

TEST_F(ResponseCacheTest, AStaleAnswerIsRevalidatedAndA304RefreshesIt) {
    const struct {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray conditionName;
        QByteArray conditionValue;
    } cases[] = {
        {"entity tag", {{"ETag", "\"e1\""}, {"Last-Modified", "Sat, 04 Nov 2023 10:00:00 GMT"}}, "If-None-Match", "\"e1\""},
        {"last-modified", {{"Last-Modified", "Sat, 04 Nov 2023 10:00:00 GMT"}}, "If-Modified-Since",
         "Sat, 04 Nov 2023 10:00:00 GMT"},
        {"date only", {{"Date", "Tue, 14 Nov 2023 22:13:20 GMT"}}, "If-Modified-Since", "Tue, 14 Nov 2023 22:13:20 GMT"},
    };
    for (const auto &c : cases) {
        // The store and the request log are cleared, so each case starts uncached and counts its
        // requests from zero.
        store->clear();
        tmdb().clearLog();
        next = FakeReply::json(QByteArray(R"({"v":1})")).maxAge(60);
        // These headers decide which conditional header the revalidation sends: an ETag gives
        // If-None-Match, and otherwise the Last-Modified or Date value is sent as
        // If-Modified-Since.
        for (const auto &h : c.headers) next.header(h.first, h.second);
        ASSERT_TRUE(getMovie().response) << c.name;

        // 61 s is just past max-age 60, so the next call must revalidate.
        now += 61 * kSecond;
        // The 304's own max-age 60 restarts freshness, which is why a call 30 s later is answered
        // without a third request.
        next = FakeReply::empty(304).maxAge(60);
        const Outcome o = getMovie();
        ASSERT_TRUE(o.response) << c.name;
        EXPECT_EQ(o.response->statusCode, 304) << c.name;
        EXPECT_EQ(o.response->data["v"].toInt(), 1) << c.name;
        const auto received = tmdb().requestsTo(QStringLiteral("/3/movie/1"));
        ASSERT_EQ(received.size(), 2) << c.name;
        EXPECT_EQ(received[1].header(c.conditionName), c.conditionValue) << c.name;

        // Refreshed: fresh again for another minute.
        now += 30 * kSecond;
        EXPECT_EQ(getMovie().response->statusCode, 304) << c.name;
        EXPECT_EQ(served(), 2) << c.name;
    }
}

TEST_F(ResponseCacheTest, AStaleAnswerIsReplacedByANewFullAnswer) {
    prime();
    now += 61 * kSecond;
    next = FakeReply::json(QByteArray(R"({"v":2})")).maxAge(60).etag("\"e2\"");
    const Outcome o = getMovie();
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->statusCode, 200);
    EXPECT_EQ(o.response->data["v"].toInt(), 2);
    // At the same time, the new 200 is already stored and fresh, so the extra call adds no
    // request.
    EXPECT_EQ(getMovie().response->data["v"].toInt(), 2);
    EXPECT_EQ(served(), 2);
}

TEST_F(ResponseCacheTest, ClientWideRequestsFallBackToTheStoredAnswerExceptOnTheListedStatuses) {
    const struct {
        int status;
        bool fallsBack;
    } cases[] = {{404, true}, {400, true}, {429, true}, {500, false}, {502, false},
                 {503, false}, {504, false}, {401, false}, {403, false}};
    // The entry is primed once and stays stale, so every case goes out to the server. A case that
    // falls back returns the stored body with status 304, and any other case returns the server's
    // error body.
    prime();
    now += 61 * kSecond;  // stale, so the request goes out
    for (const auto &c : cases) {
        next = FakeReply::json(QByteArray(R"({"status_message":"failed"})"), c.status);
        const Outcome o = getMovie();
        if (c.fallsBack) {
            ASSERT_TRUE(o.response) << c.status;
            EXPECT_EQ(o.response->statusCode, 304) << c.status;
            EXPECT_EQ(o.response->data["v"].toInt(), 1) << c.status;
        } else {
            ASSERT_TRUE(o.error) << c.status;
            EXPECT_EQ(o.error->statusCode(), c.status);
            EXPECT_EQ(o.error->response()->data["status_message"].toString(), QStringLiteral("failed"));
        }
    }
}

TEST_F(ResponseCacheTest, ClientWideRequestsFallBackWhenNoAnswerArrives) {
    // An entry stored for an address where nothing listens any more.
    QTcpServer probe;
    // Listening and then closing yields a port on the movie database's address where nothing
    // listens any more.
    ASSERT_TRUE(probe.listen(QHostAddress(tmdb().host()), 0));
    const QString closed = QStringLiteral("https://%1:%2/3/movie/1").arg(tmdb().host()).arg(probe.serverPort());
    probe.close();
    CacheEntry entry;
    // The key uses the fully encoded address, the same form the later lookups use.
    entry.key = QUrl(closed).toString(QUrl::FullyEncoded);
    entry.headers = HttpHeaders{{"ETag", "\"old\""}};
    entry.body = R"({"v":"stored"})";
    // Stored now with only an ETag, the entry has no lifetime, so it is stale at once and the
    // request goes out, is refused, and falls back.
    entry.storedAtMs = now;
    store->put(entry);

    const Outcome refused = run(api->get(closed));
    ASSERT_TRUE(refused.response) << (refused.error ? refused.error->what() : "");
    EXPECT_EQ(refused.response->statusCode, 304);
    EXPECT_EQ(refused.response->data["v"].toString(), QStringLiteral("stored"));

    // A time-out and a rejected certificate fall back too.
    prime();
    now += 61 * kSecond;
    // hang never answers, and the 200 ms receive time-out then turns into an error that falls back
    // on the primed entry.
    next = FakeReply::hang();
    ApiRequestOptions quick;
    quick.timeouts.receive = 200ms;
    const Outcome timedOut = run(api->get(movieUrl(), {}, quick));
    ASSERT_TRUE(timedOut.response);
    EXPECT_EQ(timedOut.response->statusCode, 304);

    // Pinning the movie database to the backend's certificate makes the handshake check fail.
    loadEnv({{QStringLiteral("TMDB_FINGERPRINT"), QString::fromLatin1(backend().fingerprint())}});
    auto fresh = client();  // a new connection, so the handshake check runs
    const Outcome rejected = run(fresh->get(movieUrl()));
    ASSERT_TRUE(rejected.response);
    EXPECT_EQ(rejected.response->data["v"].toInt(), 1);
}

TEST_F(ResponseCacheTest, ACancelledRequestNeverFallsBack) {
    prime();
    now += 61 * kSecond;
    next = FakeReply::hang();
    ApiRequestOptions options;
    options.cancelToken = std::make_shared<ApiCancelToken>();
    auto pending = start(api->get(movieUrl(), {}, options));
    // Waiting until the server has counted the second request makes the cancel hit a request that
    // is in flight. The result is then Cancelled and not the stored answer.
    ASSERT_TRUE(testsupport::spinUntil([&] { return served() == 2; }));
    options.cancelToken->cancel();
    ASSERT_TRUE(finish(pending));
    ASSERT_TRUE(pending->error);
    EXPECT_EQ(pending->kind(), Kind::Cancelled);
}

TEST_F(ResponseCacheTest, PerRequestSetsNeverFallBack) {
    // Both per-request sets, with and without a maximum staleness of 24 h, get the 404 even though
    // a stored answer exists.
    const ApiRequestOptions sets[] = {perRequest(CacheOptions::revalidating(24h)), perRequest(CacheOptions::revalidating())};
    for (const auto &options : sets) {
        store->clear();
        prime(options);
        now += 61 * kSecond;
        next = FakeReply::json(QByteArray("{}"), 404);
        const Outcome o = getMovie(options);
        ASSERT_TRUE(o.error);
        EXPECT_EQ(o.error->statusCode(), 404);
    }
}

TEST_F(ResponseCacheTest, BypassNeverReadsAndRemovesTheStoredAnswer) {
    prime();  // fresh for a minute
    next = FakeReply::json(QByteArray(R"({"v":3})")).maxAge(60).etag("\"e3\"");
    // With bypass, the fresh primed entry is neither read nor kept. served reaches 2, the store no
    // longer has the key, and the new cacheable 200 is not stored either.
    const Outcome o = getMovie(perRequest(CacheOptions::bypass()));
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->statusCode, 200);
    EXPECT_EQ(o.response->data["v"].toInt(), 3);
    EXPECT_EQ(served(), 2);
    EXPECT_FALSE(store->get(QUrl(movieUrl()).toString(QUrl::FullyEncoded)).has_value());
    // Nothing was stored either: the next client-wide request goes out.
    getMovie();
    EXPECT_EQ(served(), 3);
}

TEST_F(ResponseCacheTest, ClientWideLookupDeletesAnEntryPastItsEndOfKeeping) {
    // A max-age of a year keeps the entry fresh throughout, so only the client-wide end of keeping
    // can remove it.
    next = FakeReply::json(QByteArray(R"({"v":1})")).maxAge(365 * 24 * 3600);
    ASSERT_TRUE(getMovie().response);
    // One second past 7 days, the lookup deletes the entry even though it is still fresh by
    // max-age.
    now += 7 * kDay + kSecond;  // past 7 days, though still fresh by max-age
    next = FakeReply::json(QByteArray("{}"), 404);
    const Outcome o = getMovie();
    ASSERT_TRUE(o.error) << "deleted, so there was nothing to fall back on";
    EXPECT_EQ(o.error->statusCode(), 404);
    EXPECT_EQ(store->size(), 0);
}

TEST_F(ResponseCacheTest, APerRequestMaximumStalenessKeepsAndExtendsTheEntry) {
    // revalidating(24h) sets keepUntilMs one day after storing; kT0 is the fake clock's start,
    // when this answer is stored.
    const ApiRequestOptions oneDay = perRequest(CacheOptions::revalidating(24h));
    next = FakeReply::json(QByteArray(R"({"v":1})")).maxAge(365 * 24 * 3600);
    ASSERT_TRUE(getMovie(oneDay).response);
    const QString key = QUrl(movieUrl()).toString(QUrl::FullyEncoded);
    EXPECT_EQ(store->get(key)->keepUntilMs, kT0 + kDay);

    now += 2 * kDay;  // past its end of keeping
    // Two days on, the entry is past its end of keeping but still fresh by max-age. It is answered
    // with 304 without a request, and its end moves to one day from now.
    const Outcome o = getMovie(oneDay);
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->statusCode, 304);
    EXPECT_EQ(served(), 1);
    EXPECT_EQ(store->get(key)->keepUntilMs, now + kDay);

    // Extended, so a client-wide lookup half a day later still finds it.
    now += kDay / 2;
    EXPECT_EQ(getMovie().response->statusCode, 304);
    EXPECT_EQ(served(), 1);

    // Past the extended end, the client-wide lookup deletes it.
    now += kDay;
    next = FakeReply::json(QByteArray(R"({"v":2})"));
    EXPECT_EQ(getMovie().response->data["v"].toInt(), 2);
    EXPECT_EQ(served(), 2);
}

TEST_F(ResponseCacheTest, APerRequestSetWithoutMaximumStalenessKeepsItsEntriesWithoutEnd) {
    prime(perRequest(CacheOptions::revalidating()));
    // Without a maximum staleness, no end of keeping is set, so the entry outlives the client-wide
    // limit.
    EXPECT_FALSE(store->get(QUrl(movieUrl()).toString(QUrl::FullyEncoded))->keepUntilMs.has_value());
    now += 30 * kDay;
    // After 30 days the entry is long stale by max-age, so a conditional request goes out, and the
    // 304 hands back the stored body.
    next = FakeReply::empty(304);
    const Outcome o = getMovie(perRequest(CacheOptions::revalidating()));
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->data["v"].toInt(), 1);
}

TEST_F(ResponseCacheTest, AnswersThatMayNotBeKeptAreNotStored) {
    const struct {
        const char *name;
        FakeReply reply;
    } cases[] = {
        {"no caching headers", FakeReply::json(QByteArray(R"({"v":1})"))},
        {"no-store", FakeReply::json(QByteArray(R"({"v":1})")).maxAge(60).etag("\"x\"").header("Cache-Control", "no-store")},
        {"max-age 0", FakeReply::json(QByteArray(R"({"v":1})")).maxAge(0)},
        {"attachment", FakeReply::json(QByteArray(R"({"v":1})")).maxAge(60).header("Content-Disposition", "attachment")},
    };
    // The store starts empty, and each case's answer must leave it empty.
    for (const auto &c : cases) {
        next = c.reply;
        ASSERT_TRUE(getMovie().response) << c.name;
        EXPECT_EQ(store->size(), 0) << c.name;
    }
}

// After the prime, served is 1. Both POSTs reach the server (2, then 3), and the last GET is
// answered by the still-fresh primed entry, so served stays at 3.
TEST_F(ResponseCacheTest, PostIsNeitherAnsweredFromNorStoredInTheCache) {
    prime();  // a fresh GET answer for the same address
    next = FakeReply::json(QByteArray(R"({"posted":true})")).maxAge(60).etag("\"p\"");
    const Outcome first = run(api->post(movieUrl(), engine::ValueMap{{QStringLiteral("a"), 1}}));
    ASSERT_TRUE(first.response);
    EXPECT_EQ(first.response->statusCode, 200);
    EXPECT_TRUE(first.response->data["posted"].toBool());
    EXPECT_EQ(served(), 2);
    // Its failure does not fall back either.
    next = FakeReply::json(QByteArray("{}"), 404);
    const Outcome failed = run(api->post(movieUrl(), engine::ValueMap{}));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->statusCode(), 404);
    // The stored GET answer is untouched.
    EXPECT_EQ(getMovie().response->data["v"].toInt(), 1);
    EXPECT_EQ(served(), 3);
}

TEST_F(ResponseCacheTest, TheCacheKeyIsTheFullAddressWithItsQuery) {
    // The reply echoes the query value, so a cache hit shows which key it came from.
    tmdb().route("GET", QStringLiteral("/3/search/multi"), [](const FakeRequest &r) {
        return FakeReply::json(engine::Value(engine::ValueMap{{QStringLiteral("q"), r.query.queryItemValue(QStringLiteral("query"))}})).maxAge(60);
    });
    auto search = [&](const char *q) {
        return run(api->get(tmdbUrl(QStringLiteral("/search/multi")), QueryParameters{{QStringLiteral("query"), q}}));
    };
    EXPECT_EQ(search("abc").response->statusCode, 200);
    EXPECT_EQ(search("abd").response->statusCode, 200);
    // A repeat of "abc" after "abd" is a hit carrying "abc", so the query is part of the key and
    // the second search did not overwrite the first.
    const Outcome again = search("abc");
    EXPECT_EQ(again.response->statusCode, 304);
    EXPECT_EQ(again.response->data["q"].toString(), QStringLiteral("abc"));
}
