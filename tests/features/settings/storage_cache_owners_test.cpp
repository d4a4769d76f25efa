// Clearing the app cache while its owners are in use: the response cache and the image cache keep working.
#include "features/settings/data/storage_service.h"

#include "core/api/api_test_support.h"
#include "core/api/box_cache_store.h"
#include "core/images/network_image_cache.h"
#include "core/services/box.h"
#include "support/storage_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;

// The fixture joins an API client, whose response cache is a BoxCacheStore in the cache folder,
// with a network image cache in a subfolder of that same folder. Clearing the cache therefore
// meets files that both owners still hold open.
class StorageCacheOwnersTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_root.isValid());
        folders = {m_root.filePath(QStringLiteral("tmp")), m_root.filePath(QStringLiteral("cache")),
                   m_root.filePath(QStringLiteral("docs")), m_root.filePath(QStringLiteral("docs/media"))};
        // mkpath on the media folder also creates its parent, the documents folder.
        for (const QString &folder : {folders.temp, folders.cache, folders.media}) QDir().mkpath(folder);
        // An answer that may be kept for an hour, with a tag; the conditional request for it gets 304.
        tmdb().route("", QStringLiteral("/3/trending/*"), [](const FakeRequest &r) {
            // A request that revalidates with the stored tag gets 304. A 304 later therefore
            // proves that the client sent the tag from a stored entry.
            if (r.header("If-None-Match") == "\"v1\"") return FakeReply::empty(304).maxAge(3600).etag("\"v1\"");
            return FakeReply::json(QByteArray(R"({"results":[]})")).maxAge(3600).etag("\"v1\"");
        });

        // The folder is passed as a callable and read whenever the store needs it.
        responses = std::make_shared<BoxCacheStore>([this] { return folders.cache; });
        ApiClientSettings s = settings();
        // clientWide routes every request of this client through the one shared store.
        s.cacheOptions = CacheOptions::clientWide(responses);
        api = std::make_unique<ApiClient>(s);

        NetworkImageCache::Settings imageSettings;
        imageSettings.directory = folders.cache + QStringLiteral("/network_images");
        imageSettings.extraCaCertificates = services().caCertificates();
        images = std::make_unique<NetworkImageCache>(std::move(imageSettings));
    }
    // The client, the store and the image cache are released before every box is closed, and only
    // then does the base fixture tear down.
    void TearDown() override {
        api.reset();
        responses.reset();
        images.reset();
        storagetest::run(Boxes::closeAll());
        ApiFixture::TearDown();
    }

    // The service gets a copy of the folders, plus hooks built from getters for the live image
    // cache and response store, so it reaches the current owners when a clear runs.
    StorageService service() {
        const StorageFolders f = folders;
        return StorageService([f] { return f; },
                              StorageService::cacheOwnerHooks([this] { return images.get(); },
                                                              [this]() -> std::shared_ptr<CacheStore> { return responses; }));
    }

    QString picture() { return tmdb().origin() + QStringLiteral("/t/p/w500/fx_p_3001.png"); }
    QString trending() { return tmdbUrl(QStringLiteral("/trending/all/day")); }

    StorageFolders folders;
    std::shared_ptr<BoxCacheStore> responses;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<NetworkImageCache> images;

private:
    QTemporaryDir m_root;
};

TEST_F(StorageCacheOwnersTest, AfterClearingTheResponseAndImageCachesStoreAndServeAgain) {
    // The first answer fills the store and the picture fills the image cache, so the measured
    // cache size below is above zero.
    ASSERT_EQ(apitest::run(api->get(trending())).response->statusCode, 200);
    ASSERT_TRUE(responses->isPersistent());
    ASSERT_FALSE(storagetest::run(images->file(picture())).isEmpty());
    const QString box = Boxes::box(QString::fromLatin1(BoxCacheStore::kBoxName))->path();
    // The lock file sits next to the response box, and the checks after clearing expect it to
    // survive.
    const QString lock = QDir(folders.cache).filePath(QStringLiteral("dio_cache.lock"));
    ASSERT_TRUE(QFileInfo::exists(lock));
    const StorageService storage = service();
    ASSERT_GT(storagetest::run(storage._calculateStorage()).cacheBytes, 0);

    const ClearOutcome outcome = storagetest::run(storage._clearCache());

    EXPECT_TRUE(outcome.succeeded());
    // Only a non-negative count is required. The checks that matter are the emptied owners and the
    // files that survive.
    EXPECT_GE(outcome.removed, 0);
    EXPECT_EQ(responses->entryCount(), 0);
    EXPECT_EQ(images->index().count(), 0);
    // The box, its lock and the image index stay for the owners that hold them open.
    EXPECT_TRUE(QFileInfo::exists(box));
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_TRUE(QFileInfo::exists(images->indexPath()));

    // The next answer is fetched and stored again, and the one after is served from the box.
    const qsizetype before = tmdb().requests().size();
    ASSERT_EQ(apitest::run(api->get(trending())).response->statusCode, 200);
    // Exactly one new request: the stored entry was gone, so the client fetched again.
    EXPECT_EQ(tmdb().requests().size(), before + 1);
    const apitest::Outcome again = apitest::run(api->get(trending()));
    ASSERT_TRUE(again.response);
    // A 304 shows that the client revalidated with the tag stored by the previous call, so the
    // store wrote into the box that survived the clear.
    EXPECT_EQ(again.response->statusCode, 304);
    EXPECT_EQ(responses->entryCount(), 1);

    // The picture is fetched anew and kept.
    const int fetches = images->fetchCount();
    const QString file = storagetest::run(images->file(picture()));
    EXPECT_TRUE(QFileInfo::exists(file));
    // One more fetch shows that the picture came from the network and not from a file left behind.
    EXPECT_EQ(images->fetchCount(), fetches + 1);
    EXPECT_EQ(images->index().count(), 1);
}

}  // namespace
