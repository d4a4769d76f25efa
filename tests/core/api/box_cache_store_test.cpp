// The response cache kept in the "dio_cache" box.
#include "core/api/box_cache_store.h"
#include "core/services/box.h"

#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>

namespace {

void closeAllBoxes() {
    bool done = false;
    auto run = [](bool *flag) -> QCoro::Task<void> {
        co_await Boxes::closeAll();
        *flag = true;
    };
    run(&done);
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
}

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
    void TearDown() override { closeAllBoxes(); }
    QTemporaryDir dir;
};

TEST_F(BoxCacheStoreTest, EntriesPersistInTheBoxUnderAddressesOfAnyLength) {
    const QString longAddress = QStringLiteral("https://127.0.0.2/3/discover/movie?with_genres=") + QString(400, u'1');
    const QString shortAddress = QStringLiteral("https://127.0.0.2/3/movie/1");
    {
        BoxCacheStore store([&] { return dir.path(); });
        ASSERT_TRUE(store.isPersistent());
        store.put(entry(longAddress, R"({"a":1})"));
        store.put(entry(shortAddress, R"({"b":2})"));
        store.remove(shortAddress);
    }
    EXPECT_FALSE(QDir(dir.path()).entryList({QStringLiteral("dio_cache.*")}, QDir::Files).isEmpty());
    closeAllBoxes();

    BoxCacheStore reopened([&] { return dir.path(); });
    EXPECT_EQ(reopened.get(longAddress), entry(longAddress, R"({"a":1})"));
    EXPECT_FALSE(reopened.get(shortAddress).has_value());
    reopened.clear();
    EXPECT_FALSE(reopened.get(longAddress).has_value());
}

TEST_F(BoxCacheStoreTest, WithoutADirectoryTheEntriesAreKeptInMemory) {
    BoxCacheStore store([]() -> QString { throw std::logic_error("no cache directory yet"); });
    EXPECT_FALSE(store.isPersistent());
    store.put(entry(QStringLiteral("https://127.0.0.2/a"), "{}"));
    EXPECT_TRUE(store.get(QStringLiteral("https://127.0.0.2/a")).has_value());
}
