// The response cache kept in the "dio_cache" box.
#include "core/api/box_cache_store.h"
#include "core/services/box.h"

#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Boxes::closeAll is a coroutine. The helper spins the event loop until the flag is set, so a test
// can reopen a box from its files once this returns.
void closeAllBoxes() {
    bool done = false;
    auto run = [](bool *flag) -> QCoro::Task<void> {
        co_await Boxes::closeAll();
        *flag = true;
    };
    run(&done);
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
}

// The test builds the same entry each time so results can be compared by equality. keepUntilMs
// lies 604'800'000 ms, that is seven days, after storedAtMs.
CacheEntry entry(const QString &key, const QByteArray &body) {
    CacheEntry e;
    e.key = key;
    e.headers = HttpHeaders{{"ETag", "\"1\""}, {"Content-Type", "application/json"}};
    e.body = body;
    e.storedAtMs = 1'700'000'000'000;
    e.keepUntilMs = 1'700'604'800'000;
    return e;
}

}  // namespace

class BoxCacheStoreTest : public ::testing::Test {
protected:
    // Boxes are closed after each test, so the next test opens its box anew in its own temporary
    // directory.
    void TearDown() override { closeAllBoxes(); }
    QTemporaryDir dir;
};

TEST_F(BoxCacheStoreTest, EntriesPersistInTheBoxUnderAddressesOfAnyLength) {
    // The long address has over 400 characters, to show it is stored and found again just like the
    // short one.
    const QString longAddress = QStringLiteral("https://127.0.0.2/3/discover/movie?with_genres=") + QString(400, u'1');
    const QString shortAddress = QStringLiteral("https://127.0.0.2/3/movie/1");
    // The clock stays at storedAtMs, before keepUntilMs, so no entry has ended when the box is
    // reopened.
    const ApiClock clock = [] { return qint64(1'700'000'000'000); };  // while the entries are kept
    {
        BoxCacheStore store([&] { return dir.path(); }, QString::fromLatin1(BoxCacheStore::kBoxName), clock);
        ASSERT_TRUE(store.isPersistent());
        store.put(entry(longAddress, R"({"a":1})"));
        store.put(entry(shortAddress, R"({"b":2})"));
        // The removal must persist too: after reopening, the short address is absent.
        store.remove(shortAddress);
    }
    EXPECT_FALSE(QDir(dir.path()).entryList({QStringLiteral("dio_cache.*")}, QDir::Files).isEmpty());
    closeAllBoxes();

    // The box was closed, so this store reads the entries back from the files.
    BoxCacheStore reopened([&] { return dir.path(); }, QString::fromLatin1(BoxCacheStore::kBoxName), clock);
    EXPECT_EQ(reopened.get(longAddress), entry(longAddress, R"({"a":1})"));
    EXPECT_FALSE(reopened.get(shortAddress).has_value());
    reopened.clear();
    EXPECT_FALSE(reopened.get(longAddress).has_value());
}

TEST_F(BoxCacheStoreTest, WithoutADirectoryTheEntriesAreKeptInMemory) {
    // The directory provider throws, so the store is not persistent. Entries are then held in
    // memory and put/get still work.
    BoxCacheStore store([]() -> QString { throw std::logic_error("no cache directory yet"); });
    EXPECT_FALSE(store.isPersistent());
    store.put(entry(QStringLiteral("https://127.0.0.2/a"), "{}"));
    EXPECT_TRUE(store.get(QStringLiteral("https://127.0.0.2/a")).has_value());
}

class BoundedCacheStoreTest : public BoxCacheStoreTest {
protected:
    // Each store's clock reads the fixture's now, so a test moves time by adding to now.
    std::unique_ptr<BoxCacheStore> open(CacheLimits limits) {
        return std::make_unique<BoxCacheStore>([&] { return dir.path(); }, QString::fromLatin1(BoxCacheStore::kBoxName),
                                               [this] { return now; }, limits);
    }
    static QString address(char name) { return QStringLiteral("https://127.0.0.2/3/") + QLatin1Char(name); }
    // Each entry is stored at the current now and kept for seven days from it.
    CacheEntry stored(char name, qsizetype bodySize = 8) {
        CacheEntry e = entry(address(name), QByteArray(bodySize, 'x'));
        e.storedAtMs = now;
        e.keepUntilMs = now + 7 * kDayMs;
        return e;
    }
    // Every get counts as use, so this call changes which entries were used most recently.
    QString present(BoxCacheStore &store) {
        QString names;
        for (char c = 'a'; c <= 'f'; ++c)
            if (store.get(address(c))) names += QLatin1Char(c);
        return names;
    }

    static constexpr qint64 kDayMs = 24LL * 3600 * 1000;
    qint64 now = 1'700'000'000'000;
};

// With a cap of 3 entries, or 120 bytes with 40-byte bodies, three entries fit. Traced: a, b and c
// are stored 1 s apart, then a is read. Storing d evicts b, and storing e evicts c, leaving a, d
// and e.
TEST_F(BoundedCacheStoreTest, OverTheCapTheEntriesUsedLongestAgoGoFirst) {
    const struct {
        const char *name;
        CacheLimits limits;
        qsizetype bodySize;
    } cases[] = {
        {"entries", {3, 1 << 20, kDayMs}, 8},
        {"body bytes", {100, 3 * 40, kDayMs}, 40},
    };
    for (const auto &c : cases) {
        auto store = open(c.limits);
        // Every case uses the same directory and box, so leftovers from the previous case are
        // cleared first.
        store->clear();
        for (char name : {'a', 'b', 'c'}) {
            store->put(stored(name, c.bodySize));
            now += 1000;
        }
        // Reading "a" makes "b" the one used longest ago.
        ASSERT_TRUE(store->get(address('a'))) << c.name;
        now += 1000;
        store->put(stored('d', c.bodySize));
        now += 1000;
        store->put(stored('e', c.bodySize));
        EXPECT_EQ(store->entryCount(), 3) << c.name;
        EXPECT_LE(store->bodyBytes(), c.limits.maxBodyBytes) << c.name;
        // Checked without reading, which would count as use.
        store.reset();
        closeAllBoxes();
        auto reopened = open(c.limits);
        EXPECT_EQ(present(*reopened), QStringLiteral("ade")) << c.name;
        reopened->clear();
        reopened.reset();
        closeAllBoxes();
    }
}

// Entries a, b, c and d are stored 1 s apart, and then a is stored again, giving the order b, c,
// d, a by last storing. Reopening with a cap of 2 keeps the newest two: d and a.
TEST_F(BoundedCacheStoreTest, OpeningUnderSmallerLimitsEvictsByTheLastStoring) {
    {
        auto store = open({});
        for (char name : {'a', 'b', 'c', 'd'}) {
            store->put(stored(name));
            now += 1000;
        }
        store->put(stored('a'));  // stored again: now the newest
    }
    closeAllBoxes();
    auto store = open({2, 1 << 20, kDayMs});
    EXPECT_EQ(store->entryCount(), 2);
    EXPECT_EQ(present(*store), QStringLiteral("ad"));
}

// a is kept for an hour, b has no end of keeping, and c and d are kept seven days. Two hours later
// a has ended but remains, because the open sweep is under a day old. One more day and the next
// get sweeps it and compacts the box. Seven further days end c and d, which are swept at reopen,
// leaving b.
TEST_F(BoundedCacheStoreTest, EntriesPastTheirKeepingAreSweptAtOpenAndOnceADayThenCompacted) {
    auto store = open({});
    CacheEntry shortLived = stored('a');
    shortLived.keepUntilMs = now + 3600 * 1000;
    CacheEntry unlimited = stored('b');
    unlimited.keepUntilMs.reset();
    store->put(shortLived);
    store->put(unlimited);
    store->put(stored('c'));

    // Ended, but the last sweep (at open) is less than a day old: still there.
    now += 2 * 3600 * 1000;
    EXPECT_EQ(store->entryCount(), 3);
    store->put(stored('d'));
    EXPECT_EQ(store->entryCount(), 4);

    // A day after the open sweep, the next use sweeps.
    now += kDayMs;
    EXPECT_FALSE(store->get(address('a')).has_value());
    EXPECT_EQ(present(*store), QStringLiteral("bcd"));
    const auto box = Boxes::box(QString::fromLatin1(BoxCacheStore::kBoxName));
    EXPECT_EQ(box->obsoleteFrameCount(), 0);

    // At open, whatever time has passed.
    store.reset();
    closeAllBoxes();
    now += 7 * kDayMs;
    auto reopened = open({});
    EXPECT_EQ(reopened->entryCount(), 1);
    EXPECT_EQ(present(*reopened), QStringLiteral("b"));
}

// Two records are written straight into the box: one under "stray" that is not a cache entry, and
// one entry filed under another address's key. Reopening removes both, so only a remains in the
// store and in the box.
TEST_F(BoundedCacheStoreTest, RecordsThatAreNotAnswersAreRemovedAtOpen) {
    {
        auto store = open({});
        store->put(stored('a'));
        const auto box = Boxes::box(QString::fromLatin1(BoxCacheStore::kBoxName));
        bool done = false;
        const engine::Value notAnEntry = engine::ValueMap{{QStringLiteral("key"), 1}};
        // An entry filed under another address's key.
        const engine::Value moved = entry(QStringLiteral("https://127.0.0.2/3/z"), QByteArray("{}")).toValue();
        const QString movedKey = BoxCacheStore::boxKeyOf(QStringLiteral("https://127.0.0.2/3/y"));
        auto write = [](std::shared_ptr<Box> b, engine::Value stray, QString key, engine::Value value,
                        bool *flag) -> QCoro::Task<void> {
            co_await b->put(QStringLiteral("stray"), stray);
            co_await b->put(key, value);
            *flag = true;
        };
        write(box, notAnEntry, movedKey, moved, &done);
        ASSERT_TRUE(done);
    }
    closeAllBoxes();
    auto store = open({});
    EXPECT_EQ(store->entryCount(), 1);
    EXPECT_EQ(Boxes::box(QString::fromLatin1(BoxCacheStore::kBoxName))->length(), 1);
}
