// The storage manager's state over temporary folders and a stand-in downloads holder: its figures, its texts,
// and the messages it gives only when they are true.
#include "features/settings/presentation/storage_manager_face.h"

#include "core/time/app_clock.h"
#include "features/downloads/data/downloads_repository.h"
#include "support/event_loop.h"
#include "support/storage_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Emits whenever the stand-in's list changes.
class Pulse : public StateHolder<int> {
public:
    Pulse() : StateHolder<int>(0) {}
    void beat(int value) { emit(value); }
};

// The downloads holder as the sheet sees it: deleting an item removes its record and file at once, unless the
// item is marked as stuck.
class FakeDownloads : public StorageDownloads {
public:
    QList<DownloadModel> list;
    QStringList running;  // absolute paths
    QStringList stuck;  // ids whose deletion does not take
    QStringList deleted;
    int reloads = 0;
    bool isList = true;

    QList<DownloadModel> items() const override { return list; }
    QStringList runningFiles() const override { return running; }
    void deleteItem(const DownloadModel &item) override {
        deleted.append(QString::number(item.id));
        if (stuck.contains(QString::number(item.id))) return;
        QFile::remove(item.filePath);
        list.removeIf([&](const DownloadModel &m) { return m.id == item.id; });
        pulse.beat(int(list.size()));
    }
    void reload() override {
        ++reloads;
        pulse.beat(int(list.size()));
    }
    Subscription listen(std::function<void(bool)> changed) override {
        return pulse.listen([this, changed](int) { changed(isList); });
    }

    Pulse pulse;
};

void writeFileOf(const QString &path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
}

class StorageManagerFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        folders = {m_root.filePath(QStringLiteral("tmp")), m_root.filePath(QStringLiteral("cache")),
                   m_root.filePath(QStringLiteral("docs")), m_root.filePath(QStringLiteral("docs/media"))};
        for (const QString &folder : {folders.temp, folders.cache, folders.media}) QDir().mkpath(folder);
        downloads = std::make_shared<FakeDownloads>();
    }
    void TearDown() override { AppClock::useSystemClock(); }

    DownloadModel finished(qint64 id, qint64 size) {
        DownloadModel m;
        m.id = id;
        m.title = QStringLiteral("Film %1").arg(id);
        m.filePath = folders.media + QStringLiteral("/Film_%1_1080p.mp4").arg(id);
        m.mediaType = QStringLiteral("movie");
        m.quality = QStringLiteral("1080p");
        writeFileOf(m.filePath, size);
        return m;
    }

    std::unique_ptr<StorageManagerFace> makeFace() {
        const StorageFolders f = folders;
        auto face = std::make_unique<StorageManagerFace>(std::make_shared<StorageService>([f] { return f; },
                                                                                          StorageService::Hooks{}),
                                                         downloads);
        settle(*face);
        return face;
    }

    static void settle(const StorageManagerFace &face) {
        // Measuring and clearing run on a worker: a loaded machine can take seconds.
        ASSERT_TRUE(testsupport::spinUntil([&] { return !face.calculating() && !face.clearingCache() &&
                                                        !face.clearingDownloads(); }, 30000));
    }

    StorageFolders folders;
    std::shared_ptr<FakeDownloads> downloads;

private:
    QTemporaryDir m_root;
};

TEST(StorageManagerTexts, TheDownloadsRowCountsItsItems) {
    const struct {
        int items;
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, 0, "0 items saved for offline playback."},
        {0, 10, "0 items saved (Contains incomplete/orphaned files)."},
        {1, 10, "1 item saved for offline playback."},
        {2, 10, "2 items saved for offline playback."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StorageManagerFace::describeDownloads(c.items, c.bytes), QLatin1String(c.text)) << c.items;
}

TEST_F(StorageManagerFaceTest, FinishedDownloadsAreMeasuredAndCanBeCleared) {
    downloads->list = {finished(1, 300), finished(2, 200)};
    const auto face = makeFace();
    EXPECT_EQ(face->downloadedText(), QStringLiteral("500.0 B"));
    EXPECT_EQ(face->downloadsDescription(), QStringLiteral("2 items saved for offline playback."));
    EXPECT_TRUE(face->canClearDownloads());
    // Empty temporary and cache folders.
    EXPECT_EQ(face->cacheText(), QStringLiteral("0 B"));
    EXPECT_FALSE(face->canClearCache());
}

TEST_F(StorageManagerFaceTest, DeleteAllRemovesRecordsAndOrphansButNotARunningDownload) {
    downloads->list = {finished(1, 300), finished(2, 200)};
    writeFileOf(folders.media + QStringLiteral("/Stray_720p.mp4"), 50);
    writeFileOf(folders.media + QStringLiteral("/Now_Running_720p.mp4.part"), 70);
    writeFileOf(folders.documents + QStringLiteral("/download_9/chunk"), 20);
    writeFileOf(folders.media + QStringLiteral("/Now_Running_720p_extended_1080p.mp4"), 30);
    downloads->running = {folders.media + QStringLiteral("/Now_Running_720p.mp4"),
                          folders.media + QStringLiteral("/Now_Running_720p.mp4.part")};
    const auto face = makeFace();
    QSignalSpy messages(face.get(), &StorageManagerFace::message);
    // The worker can finish before the face awaits it, and then the whole run ends within the call: what shows
    // the run is the state the face announced.
    bool announcedClearing = false;
    QObject::connect(face.get(), &StorageManagerFace::changed, face.get(),
                     [&] { announcedClearing = announcedClearing || face->clearingDownloads(); });

    face->clearDownloads();
    EXPECT_TRUE(announcedClearing);
    settle(*face);

    EXPECT_EQ(downloads->deleted, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_GE(downloads->reloads, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), StorageManagerFace::kDownloadsCleared);
    EXPECT_EQ(QDir(folders.media).entryList(QDir::Files), QStringList{QStringLiteral("Now_Running_720p.mp4.part")});
    EXPECT_FALSE(QFileInfo::exists(folders.documents + QStringLiteral("/download_9")));
    EXPECT_EQ(face->downloadedText(), QStringLiteral("70.0 B"));
}

TEST_F(StorageManagerFaceTest, ADownloadTheHolderKeepsListingIsNotReportedAsCleared) {
    AppClock::useManualClock(1'700'000'000'000);
    downloads->list = {finished(1, 300), finished(2, 200)};
    downloads->stuck = {QStringLiteral("2")};
    const auto face = makeFace();
    QSignalSpy messages(face.get(), &StorageManagerFace::message);

    face->clearDownloads();
    EXPECT_TRUE(face->clearingDownloads());
    AppClock::advance(StorageManagerFace::kSettleTimeoutMs);
    settle(*face);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), StorageManagerFace::kSomeFilesStayed);
    // The listed download and its file stay; the figures say so.
    EXPECT_TRUE(QFileInfo::exists(downloads->list.value(0).filePath));
    EXPECT_EQ(face->downloadedText(), QStringLiteral("200.0 B"));
}

// The user confirmed "Delete All": closing the sheet while the holder still lists a download does not keep the
// orphans and the "download_" folders.
TEST_F(StorageManagerFaceTest, ClosingTheSheetDuringDeleteAllStillClearsTheOrphans) {
    AppClock::useManualClock(1'700'000'000'000);
    downloads->list = {finished(1, 300), finished(2, 200)};
    downloads->stuck = {QStringLiteral("2")};
    const QString stray = folders.media + QStringLiteral("/Stray_720p.mp4");
    writeFileOf(stray, 50);
    writeFileOf(folders.documents + QStringLiteral("/download_9/chunk"), 20);
    auto face = makeFace();
    face->clearDownloads();
    face.reset();
    AppClock::advance(StorageManagerFace::kSettleTimeoutMs);

    ASSERT_TRUE(testsupport::spinUntil([&] {
        return !QFileInfo::exists(stray) && !QFileInfo::exists(folders.documents + QStringLiteral("/download_9"));
    }, 30000));
    // The download the holder still lists keeps its file.
    EXPECT_TRUE(QFileInfo::exists(downloads->list.value(0).filePath));
}

TEST_F(StorageManagerFaceTest, ClearingTheCacheSaysSoAndMeasuresAgain) {
    writeFileOf(folders.cache + QStringLiteral("/a/b.bin"), 2048);
    writeFileOf(folders.temp + QStringLiteral("/c.bin"), 1024);
    const auto face = makeFace();
    EXPECT_EQ(face->cacheText(), QStringLiteral("3.0 KB"));
    QSignalSpy messages(face.get(), &StorageManagerFace::message);

    face->clearCache();
    settle(*face);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), StorageManagerFace::kCacheCleared);
    EXPECT_EQ(face->cacheText(), QStringLiteral("0 B"));
    EXPECT_FALSE(face->canClearCache());
}

TEST_F(StorageManagerFaceTest, AResultArrivingAfterTheSheetHasGoneIsDropped) {
    writeFileOf(folders.cache + QStringLiteral("/a.bin"), 10);
    const StorageFolders f = folders;
    // Every request of the service reads the folders first: the face's measure after a clearing would too.
    auto asked = std::make_shared<int>(0);
    auto service = std::make_shared<StorageService>([f, asked] { ++*asked; return f; }, StorageService::Hooks{});
    {
        StorageManagerFace face(service, downloads);
        face.clearCache();
    }
    // The measure and the clearing are on the worker; the face has gone before either answers.
    ASSERT_EQ(*asked, 2);
    // The worker runs one job after the other and answers in that order: once this measure has answered, so
    // have the face's, and a face that took its clearing's result would have asked for its measure after it.
    EXPECT_EQ(storagetest::run(service->_calculateStorage()).cacheBytes, 0);
    EXPECT_EQ(*asked, 3);
}

}  // namespace
