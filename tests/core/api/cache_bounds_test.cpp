// The response cache stays bounded under daily use: addresses with today's date pile up no more than a day,
// and what is still kept answers exactly as before.
#include "api_test_support.h"

#include "core/api/box_cache_store.h"
#include "core/constants/api_constants.h"
#include "core/services/box.h"

#include <QDateTime>
#include <QTemporaryDir>

using namespace apitest;
using fakes::FakeReply;
using fakes::FakeRequest;
using namespace std::chrono_literals;

namespace {

void closeCacheBoxes() {
    bool done = false;
    auto run = [](bool *flag) -> QCoro::Task<void> {
        co_await Boxes::closeAll();
        *flag = true;
    };
    run(&done);
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
}

ApiRequestOptions homeRowOptions() {
    ApiRequestOptions o;
    o.cache = CacheOptions::revalidating(24h);
    return o;
}

}  // namespace

class CacheBoundsTest : public ApiFixture {
protected:
    // Every movie-database address answers a body naming it, fresh for an hour and with an entity tag; a
    // conditional request for it is answered 304.
    void SetUp() override {
        ApiFixture::SetUp();
        tmdb().route("", QStringLiteral("/3/*"), [](const FakeRequest &r) {
            const QByteArray tag = "\"" + QByteArray::number(qHash(r.target)) + "\"";
            if (r.header("If-None-Match") == tag) return FakeReply::empty(304).maxAge(3600).etag(tag);
            return FakeReply::json(QByteArray(R"({"results":[],"address":")") + r.target + "\"}").maxAge(3600).etag(tag);
        });
        ApiConstants::setClock([this] { return QDateTime::fromMSecsSinceEpoch(now); });
    }
    void TearDown() override {
        api.reset();
        boxStore.reset();
        closeCacheBoxes();
        ApiConstants::setClock({});
        ApiFixture::TearDown();
    }

    // A new process: a store opened anew on the same folder, and a client on it.
    void restart() {
        api.reset();
        boxStore.reset();
        closeCacheBoxes();
        boxStore = std::make_shared<BoxCacheStore>([this] { return dir.path(); },
                                                   QString::fromLatin1(BoxCacheStore::kBoxName), [this] { return now; });
        ApiClientSettings s = settings();
        s.cacheOptions = CacheOptions::clientWide(boxStore);
        api = std::make_unique<ApiClient>(s);
        ASSERT_TRUE(boxStore->isPersistent());
    }

    // One visit of the home page (the four rows) and a title page.
    void useHome(int day) {
        for (const QString &address : {ApiConstants::trending(), ApiConstants::popularMovies(),
                                       ApiConstants::popularSeries(), ApiConstants::indiaTopMovies()}) {
            const Outcome o = run(api->get(address, {}, homeRowOptions()));
            ASSERT_TRUE(o.response) << address.toStdString();
        }
        ASSERT_TRUE(run(api->get(ApiConstants::movieDetails(100 + day % 4))).response);
    }

    // Every stored record: its address and end of keeping.
    QList<CacheEntry> storedEntries() {
        QList<CacheEntry> entries;
        for (const engine::Value &v : Boxes::box(QString::fromLatin1(BoxCacheStore::kBoxName))->values())
            if (auto e = CacheEntry::fromValue(v)) entries.append(*e);
        return entries;
    }

    QTemporaryDir dir;
    std::shared_ptr<BoxCacheStore> boxStore;
    std::unique_ptr<ApiClient> api;
};

TEST_F(CacheBoundsTest, FortyDaysOfHomeUseKeepOnlyLiveEntries) {
    restart();
    QSet<QString> addresses;
    int most = 0;
    for (int day = 0; day < 40; ++day) {
        // Morning and evening visits; every third day the program is started anew in the morning.
        if (day % 3 == 0) restart();
        useHome(day);
        now += 10 * 3600 * kSecond;
        useHome(day);
        for (const CacheEntry &e : storedEntries()) addresses.insert(e.key);
        most = std::max(most, boxStore->entryCount());
        now += 14 * 3600 * kSecond;
    }
    // Three home addresses change every day: 120 of them were stored over the period.
    EXPECT_GE(addresses.size(), 120);
    // Entries stay for a day past their last use at most: two days of home rows and the details.
    EXPECT_LE(most, 2 * 4 + 4 + 4);

    restart();
    const QList<CacheEntry> kept = storedEntries();
    EXPECT_EQ(kept.size(), boxStore->entryCount());
    for (const CacheEntry &e : kept) {
        ASSERT_TRUE(e.keepUntilMs.has_value()) << e.key.toStdString();
        EXPECT_GT(*e.keepUntilMs, now) << e.key.toStdString();
    }
    EXPECT_EQ(Boxes::box(QString::fromLatin1(BoxCacheStore::kBoxName))->obsoleteFrameCount(), 0);
}

TEST_F(CacheBoundsTest, ALiveEntryStillAnswers304WithItsBody) {
    restart();
    const QString trending = ApiConstants::trending();
    const Outcome first = run(api->get(trending, {}, homeRowOptions()));
    ASSERT_TRUE(first.response);
    ASSERT_EQ(first.response->statusCode, 200);
    const QByteArray body = first.response->body;
    const auto served = [&] { return tmdb().requests().size(); };

    // Fresh after a restart (swept at open): answered from the box without a request.
    now += 30 * 60 * kSecond;
    restart();
    const qsizetype before = served();
    const Outcome fresh = run(api->get(trending, {}, homeRowOptions()));
    ASSERT_TRUE(fresh.response);
    EXPECT_EQ(fresh.response->statusCode, 304);
    EXPECT_EQ(fresh.response->body, body);
    EXPECT_EQ(served(), before);

    // Stale but still kept: revalidated, and the server's 304 serves the stored body.
    now += 2 * 3600 * kSecond;
    const Outcome revalidated = run(api->get(trending, {}, homeRowOptions()));
    ASSERT_TRUE(revalidated.response);
    EXPECT_EQ(revalidated.response->statusCode, 304);
    EXPECT_EQ(revalidated.response->body, body);
    EXPECT_EQ(revalidated.response->data["address"].toString(), first.response->data["address"].toString());
    EXPECT_EQ(served(), before + 1);
    EXPECT_TRUE(tmdb().requests().last().hasHeader("If-None-Match"));
}
