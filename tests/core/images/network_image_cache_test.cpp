/*
 * Tests NetworkImageCache and NetworkImageProvider against the fake TMDB server from ApiFixture.
 * Each test gets a cache in a fresh temporary folder, using the fixture's CA certificates and a
 * clock that reads the fixture's clock member, so a test can move time forward. load runs the
 * cache's asynchronous file lookup to its end and maps failure to an empty string, while fetchesOf
 * counts the requests the fake server logged for a path, which separates answers from disk from
 * real fetches. Later tests drive the provider the way the QML engine does and run the cache on a
 * thread of its own.
 */
#include "core/images/network_image_cache.h"
#include "core/images/network_image_provider.h"

#include "core/api/api_test_support.h"
#include "support/storage_test_support.h"

#include <QDir>
#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace {

using fakes::FakeReply;

// Paths on the fake server; url() puts its origin in front. The fx_p fragment is later checked to
// be absent from cached file names.
const QString kPosterPath = QStringLiteral("/t/p/w500/fx_p_2001.png");
const QString kBackdropPath = QStringLiteral("/t/p/original/fx_b_2001.png");

class NetworkImageCacheTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        cache = makeCache();
    }

    // Calling it again builds a second cache over the same folder and index, as a later run of the
    // application would.
    std::unique_ptr<NetworkImageCache> makeCache() {
        NetworkImageCache::Settings settings;
        settings.directory = m_dir.filePath(QStringLiteral("images"));
        settings.extraCaCertificates = services().caCertificates();
        // Captures this rather than the current value, so a test that changes clock also moves the
        // cache's time.
        settings.clock = [this] { return clock; };
        return std::make_unique<NetworkImageCache>(std::move(settings));
    }

    QString url(const QString &path) { return tmdb().origin() + path; }
    int fetchesOf(const QString &path) { return int(tmdb().requestsTo(path).size()); }

    // The file, or "" when the request failed.
    QString load(const QString &address) {
        try {
            // The lookup's failure arrives as std::runtime_error from run, which is turned into an
            // empty result here.
            return storagetest::run(cache->file(address));
        } catch (const std::runtime_error &) {
            return {};
        }
    }

    // Picture files in the cache folder (the index database aside).
    QStringList pictureFiles() const {
        QStringList names = QDir(cache->directory()).entryList(QDir::Files);
        // startsWith also drops files whose names carry a suffix after index.sqlite.
        names.removeIf([](const QString &n) { return n.startsWith(QLatin1String("index.sqlite")); });
        return names;
    }

    // In milliseconds, as the expiry test shows by adding 31 days as 31 * 24 * 3600 * 1000.
    qint64 clock = apitest::kT0;
    std::unique_ptr<NetworkImageCache> cache;

private:
    QTemporaryDir m_dir;
};

TEST_F(NetworkImageCacheTest, ACachedPosterIsServedWithoutANetworkRequest) {
    const QString first = load(url(kPosterPath));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(QImage(first).isNull());
    EXPECT_EQ(fetchesOf(kPosterPath), 1);

    EXPECT_EQ(load(url(kPosterPath)), first);
    EXPECT_EQ(fetchesOf(kPosterPath), 1);

    // A later run finds it on disk through the index.
    cache = makeCache();
    EXPECT_EQ(load(url(kPosterPath)), first);
    EXPECT_EQ(fetchesOf(kPosterPath), 1);
    const auto entry = cache->index().find(url(kPosterPath));
    ASSERT_TRUE(entry);
    EXPECT_GT(entry->size, 0);
    // validUntil lies after the current clock, which gives the entry a lifetime the next test runs
    // past.
    EXPECT_GT(entry->validUntil, clock);
    // The file name is derived from a digest, never from the address.
    EXPECT_FALSE(entry->file.contains(QLatin1Char('/')));
    EXPECT_FALSE(entry->file.contains(QLatin1String("fx_p")));
}

TEST_F(NetworkImageCacheTest, AnExpiredEntryIsFetchedAgain) {
    ASSERT_FALSE(load(url(kPosterPath)).isEmpty());
    // Moving 31 days ahead puts the entry past its validUntil, so the next load fetches again and
    // the count becomes 2.
    clock += 31LL * 24 * 3600 * 1000;
    ASSERT_FALSE(load(url(kPosterPath)).isEmpty());
    EXPECT_EQ(fetchesOf(kPosterPath), 2);
}

TEST_F(NetworkImageCacheTest, FailedPicturesReportFailureAndAreNotKept) {
    // Four failure modes: a 404 with a JSON body, an empty 500, a 200 whose body is JSON instead
    // of a picture, and a dropped connection.
    const struct {
        const char *name;
        FakeReply reply;
    } cases[] = {
        {"not found", FakeReply::json(QByteArray(R"({"status_message":"missing"})"), 404)},
        {"server error", FakeReply::empty(500)},
        {"not a picture", FakeReply::json(QByteArray(R"({"poster":true})"))},
        {"dropped", FakeReply::drop()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes fetchesOf count only this case; route replaces the previous
        // case's reply for the same path.
        tmdb().clearLog();
        tmdb().route("GET", kPosterPath, c.reply);
        EXPECT_TRUE(load(url(kPosterPath)).isEmpty());
        const int afterFirst = fetchesOf(kPosterPath);
        EXPECT_TRUE(load(url(kPosterPath)).isEmpty());
        EXPECT_GT(fetchesOf(kPosterPath), afterFirst);  // a failure is not cached (the network layer may retry a drop)
        // Nothing from a failed answer is stored, neither an index entry nor a picture file.
        EXPECT_EQ(cache->index().count(), 0);
        EXPECT_TRUE(pictureFiles().isEmpty());
    }
}

TEST_F(NetworkImageCacheTest, OnlyHttpAndHttpsAddressesWithAHostAreFetched) {
    // Refused: an empty string, non-web schemes, an https address with no host, a bare path and a
    // qrc resource.
    const QString refused[] = {
        QString(),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("ftp://127.0.0.2/t/p/w500/a.png"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
        QStringLiteral("https:///t/p/w500/a.png"),
        QStringLiteral("/t/p/w500/fx_p_2001.png"),
        QStringLiteral("qrc:/qt/qml/Zentaphor/app/ZentaphorApp.qml"),
    };
    for (const QString &address : refused) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE(NetworkImageCache::isFetchable(address));
        EXPECT_TRUE(load(address).isEmpty());
    }
    // The cache counted no fetch and the fake server saw no request, so refusal happens before any
    // network access.
    EXPECT_EQ(cache->fetchCount(), 0);
    EXPECT_TRUE(tmdb().requests().isEmpty());
    EXPECT_TRUE(NetworkImageCache::isFetchable(url(kPosterPath)));
    // The scheme check ignores case.
    EXPECT_TRUE(NetworkImageCache::isFetchable(QStringLiteral("HTTP://example.test/a.png")));
}

TEST_F(NetworkImageCacheTest, ConcurrentRequestsForOneAddressShareOneFetch) {
    // The 200 ms delay keeps the first fetch in flight while the other two requests for the same
    // address arrive.
    tmdb().route("GET", kPosterPath, [](const fakes::FakeRequest &) {
        FakeReply r;
        r.body = fakes::generatedPng(20, 30, 0x336699);
        return r.delayed(200);
    });
    QStringList files;
    for (int i = 0; i < 3; ++i)
        cache->request(url(kPosterPath), [&](const NetworkImageCache::Result &r) { files.append(r.file); });
    ASSERT_TRUE(testsupport::spinUntil([&] { return files.size() == 3; }, 10000));
    EXPECT_EQ(fetchesOf(kPosterPath), 1);
    EXPECT_EQ(cache->fetchCount(), 1);
    EXPECT_FALSE(files.first().isEmpty());
    // Every waiting caller is handed the same file.
    EXPECT_EQ(files.count(files.first()), 3);
}

TEST_F(NetworkImageCacheTest, ClearAllEmptiesFilesAndIndex) {
    ASSERT_FALSE(load(url(kPosterPath)).isEmpty());
    ASSERT_FALSE(load(url(kBackdropPath)).isEmpty());
    ASSERT_EQ(cache->index().count(), 2);
    ASSERT_EQ(pictureFiles().size(), 2);

    cache->clearAll();
    EXPECT_EQ(cache->index().count(), 0);
    EXPECT_EQ(cache->index().totalSize(), 0);
    EXPECT_TRUE(pictureFiles().isEmpty());

    ASSERT_FALSE(load(url(kPosterPath)).isEmpty());
    EXPECT_EQ(fetchesOf(kPosterPath), 2);
}

TEST_F(NetworkImageCacheTest, ClearAllDuringAFetchKeepsNothingOfIt) {
    tmdb().route("GET", kPosterPath, [](const fakes::FakeRequest &) {
        FakeReply r;
        r.body = fakes::generatedPng(20, 30, 0x993366);
        return r.delayed(200);
    });
    bool done = false;
    QString file;
    cache->request(url(kPosterPath), [&](const NetworkImageCache::Result &r) {
        file = r.file;
        done = true;
    });
    cache->clearAll();
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }, 10000));
    EXPECT_FALSE(file.isEmpty());  // the waiting view still gets its picture
    // Once clearAll has run, the finished fetch is not recorded in the index.
    EXPECT_EQ(cache->index().count(), 0);
    // A second clearAll after the fetch has ended; the folder is checked only after it.
    cache->clearAll();
    EXPECT_TRUE(pictureFiles().isEmpty());
}

// --- the image provider that the views load through ---

struct ProviderAnswer {
    QString error;
    QImage image;
};

ProviderAnswer ask(NetworkImageProvider &provider, const QString &address, QSize size = {}) {
    const QString id = NetworkImageProvider::sourceFor(address).mid(QStringLiteral("image://netimage/").size());
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    EXPECT_TRUE(testsupport::spinUntil([&] { return finished.count() > 0; }, 10000));
    ProviderAnswer answer{response->errorString(), {}};
    if (answer.error.isEmpty()) {
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        answer.image = factory->image();
    }
    return answer;
}

TEST_F(NetworkImageCacheTest, ProviderDecodesAtTheRequestedWidthOrReportsAnError) {
    NetworkImageProvider provider(cache.get());

    const ProviderAnswer full = ask(provider, url(kBackdropPath));
    EXPECT_TRUE(full.error.isEmpty());
    // The fake backdrop's own size, used when no size is requested.
    EXPECT_EQ(full.image.size(), QSize(640, 360));

    const ProviderAnswer narrow = ask(provider, url(kBackdropPath), QSize(160, 0));
    // A width of 160 with height 0 keeps the aspect ratio: 640:360 scales to 160:90.
    EXPECT_EQ(narrow.image.size(), QSize(160, 90));
    // The narrow decode reuses the cached file, so the server still saw only one request.
    EXPECT_EQ(fetchesOf(kBackdropPath), 1);

    tmdb().route("GET", kPosterPath, FakeReply::empty(404));
    EXPECT_FALSE(ask(provider, url(kPosterPath)).error.isEmpty());
    // An address the cache refuses also ends in an error, not an empty picture.
    EXPECT_FALSE(ask(provider, QStringLiteral("file:///etc/hostname")).error.isEmpty());
}

// The application's cache works on a thread of its own: the provider's requests reach it there, and the storage
// page clears it from the GUI thread.
TEST_F(NetworkImageCacheTest, ACacheOnItsOwnThreadServesTheProviderAndIsClearedFromTheGuiThread) {
    // The fixture's cache is dropped so that only one cache works on the folder and index.
    cache.reset();
    // Released to a raw pointer so it can be deleted by hand only after its thread has stopped.
    NetworkImageCache *own = makeCache().release();
    // After this the cache belongs to a different, running thread, as the next two assertions
    // check.
    NetworkImageCache::runOnOwnThread(own);
    QThread *worker = own->thread();
    ASSERT_NE(worker, QThread::currentThread());
    ASSERT_TRUE(worker->isRunning());
    NetworkImageProvider provider(own);

    EXPECT_EQ(ask(provider, url(kBackdropPath)).image.size(), QSize(640, 360));
    EXPECT_EQ(ask(provider, url(kPosterPath), QSize(20, 0)).image.width(), 20);
    EXPECT_EQ(own->index().count(), 2);

    QThread *answeredOn = nullptr;
    // The functor is queued to the cache's thread, so request is called there and its callback
    // runs on that thread too.
    QMetaObject::invokeMethod(own, [&] {
        own->request(url(kPosterPath), [&](const NetworkImageCache::Result &) { answeredOn = QThread::currentThread(); });
    });
    ASSERT_TRUE(testsupport::spinUntil([&] { return answeredOn != nullptr; }, 10000));
    EXPECT_EQ(answeredOn, worker);

    own->clearAll();  // waits for the cache's thread
    EXPECT_EQ(own->index().count(), 0);
    // Picture files have hexadecimal digest names, which this pattern matches while the index
    // files do not.
    EXPECT_TRUE(QDir(own->directory()).entryList({QStringLiteral("[0-9a-f]*")}, QDir::Files).isEmpty());
    EXPECT_EQ(ask(provider, url(kBackdropPath)).image.size(), QSize(640, 360));
    // The cleared picture had to be fetched again, making two requests for the backdrop.
    EXPECT_EQ(fetchesOf(kBackdropPath), 2);

    // The thread is stopped and joined before the cache it hosts is deleted, and the thread object
    // is deleted last.
    worker->quit();
    worker->wait();
    delete own;
    delete worker;
}

// The whole address is percent-encoded into one id without slashes, so spaces, the query and the
// fragment come back unchanged; an empty address gives an empty source.
TEST(NetworkImageSource, AddressesAreEncodedIntoOneProviderId) {
    EXPECT_EQ(NetworkImageProvider::sourceFor(QString()), QString());
    const QString source = NetworkImageProvider::sourceFor(QStringLiteral("https://img.test/t/p/w500/a b.png?x=1#y"));
    EXPECT_TRUE(source.startsWith(QLatin1String("image://netimage/")));
    const QString id = source.mid(QStringLiteral("image://netimage/").size());
    EXPECT_FALSE(id.contains(QLatin1Char('/')));
    EXPECT_EQ(QUrl::fromPercentEncoding(id.toUtf8()), QStringLiteral("https://img.test/t/p/w500/a b.png?x=1#y"));
}

}  // namespace
