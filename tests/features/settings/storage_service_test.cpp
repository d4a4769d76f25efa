// The storage service on temporary trees: what it measures, what it deletes, what it leaves, and what it says.
#include "features/settings/data/storage_service.h"

#include "support/storage_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using storagetest::run;

// Creates the parent folders, then writes size bytes of 'x'. An ASSERT inside a void helper
// returns only from the helper, so the calling test keeps running after a failed write.
void writeBytes(const QString &path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
}

// A private temporary, cache and documents folder (with its media folder) under one temporary root.
class StorageTree : public ::testing::Test {
protected:
    // The temp, cache and media folders are created; documents exists as the parent of media.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        folders.temp = path(QStringLiteral("tmp"));
        folders.cache = path(QStringLiteral("cache"));
        folders.documents = path(QStringLiteral("docs"));
        folders.media = folders.documents + QStringLiteral("/media");
        for (const QString &folder : {folders.temp, folders.cache, folders.media}) QDir().mkpath(folder);
    }

    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Each call copies the current folders, so a test that reassigns folders before calling gets
    // its own paths.
    StorageService service(StorageService::Hooks hooks = {}) const {
        const StorageFolders f = folders;
        return StorageService([f] { return f; }, std::move(hooks));
    }

    StorageFolders folders;

private:
    QTemporaryDir m_root;
};

TEST(StorageFormat, BytesReadInTheLargestUnitWithOneDecimal) {
    // The unit is chosen before rounding. So 1048575 bytes, which is 1023.999 KB, prints as 1024.0
    // KB and not as 1.0 MB. Zero and negative inputs print 0 B with no decimal.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {-5, "0 B"},
        {0, "0 B"},
        {1, "1.0 B"},
        {1023, "1023.0 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1280, "1.3 KB"},  // 1.25: the tie goes away from zero
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"},
        {1099511627776, "1.0 TB"},
        {qint64(1) << 60, "1048576.0 TB"},  // no unit beyond TB
    };
    // The byte count is streamed into the failure message, so a failing row names its input.
    for (const auto &c : cases) EXPECT_EQ(StorageService::_formatBytes(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST_F(StorageTree, SizesCountEveryFileOnceAndNeverFollowLinks) {
    writeBytes(folders.temp + QStringLiteral("/a.bin"), 100);
    writeBytes(folders.cache + QStringLiteral("/nested/deeper/b.bin"), 200);
    // A large folder outside, reached through a link in the cache, and a link to a file.
    writeBytes(path(QStringLiteral("outside/big.bin")), 5000);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), folders.cache + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/big.bin")), folders.cache + QStringLiteral("/big.lnk")));
    writeBytes(folders.documents + QStringLiteral("/download_1/part.bin"), 30);
    writeBytes(folders.documents + QStringLiteral("/notes/other.bin"), 7000);  // not a download folder
    writeBytes(folders.media + QStringLiteral("/Film_1080p.mp4"), 400);

    const StorageService storage = service();
    // Only b.bin's 200 bytes count: the linked folder's 5000 bytes and the link to big.bin add
    // nothing.
    EXPECT_EQ(run(storage._getDirSize(folders.cache)), 200);
    // A folder that does not exist measures zero instead of raising.
    EXPECT_EQ(run(storage._getDirSize(path(QStringLiteral("missing")))), 0);
    const StorageFigures figures = run(storage._calculateStorage());
    // The cache figure is 300: temp's 100 plus cache's 200.
    EXPECT_EQ(figures.cacheBytes, 300);
    // The download_1 folder's 30 bytes and the media file's 400 bytes count. The 7000 bytes under
    // notes are left out because that folder is not named as a download folder.
    EXPECT_EQ(figures.downloadedBytes, 30 + 400);
    EXPECT_TRUE(figures.complete);
    // The total is 730, the sum of both figures.
    EXPECT_EQ(run(storage._calculateTotalStorage()), 300 + 30 + 400);
}

TEST_F(StorageTree, ClearingTheCacheRemovesALinkButNotItsTarget) {
    writeBytes(folders.cache + QStringLiteral("/img/one.png"), 10);
    writeBytes(folders.temp + QStringLiteral("/scratch"), 10);
    writeBytes(path(QStringLiteral("outside/keep.bin")), 50);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), folders.cache + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/keep.bin")), folders.temp + QStringLiteral("/file.lnk")));

    int ownerClears = 0;
    StorageService::Hooks hooks;
    // The hook counts how many times the owners are asked to clear.
    hooks.clearOwnedCaches = [&] { ++ownerClears; };
    const ClearOutcome outcome = run(service(hooks)._clearCache());

    EXPECT_TRUE(outcome.succeeded());
    // The owners are asked exactly once per clear.
    EXPECT_EQ(ownerClears, 1);
    // isSymLink is checked because exists() is also false for a dangling link. Only this check
    // shows that the link itself was removed.
    EXPECT_FALSE(QFileInfo(folders.cache + QStringLiteral("/linked")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folders.cache + QStringLiteral("/linked")));
    EXPECT_FALSE(QFileInfo(folders.temp + QStringLiteral("/file.lnk")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folders.cache + QStringLiteral("/img/one.png")));
    EXPECT_FALSE(QFileInfo::exists(folders.temp + QStringLiteral("/scratch")));
    // The target and its contents are untouched; the cache's own folders stay.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("outside/keep.bin"))).size(), 50);
    // The folder is emptied but kept.
    EXPECT_TRUE(QFileInfo(folders.cache + QStringLiteral("/img")).isDir());
}

TEST_F(StorageTree, ClearingTheCacheLeavesTheFilesHeldOpen) {
    const QString box = folders.cache + QStringLiteral("/dio_cache.hive");
    const QString lock = folders.cache + QStringLiteral("/dio_cache.lock");
    const QString index = folders.cache + QStringLiteral("/network_images/index.sqlite");
    for (const QString &file : {box, lock, index}) writeBytes(file, 16);
    // This 64-character file is the only one here that is not on a kept list.
    writeBytes(folders.cache + QStringLiteral("/network_images/") + QString(64, u'a'), 16);
    // A web view's disk cache, which its profile empties itself.
    const QString webCache = folders.cache + QStringLiteral("/Zentaphor/QtWebEngine/webplayer");
    writeBytes(webCache + QStringLiteral("/Cache/index"), 16);

    StorageService::Hooks hooks;
    // The files named by this hook are left in place even though they lie in the cache folder.
    hooks.keptCacheFiles = [&] { return QStringList{box, lock, index}; };
    // The whole web cache folder is skipped, including its contents.
    hooks.keptCacheFolders = [&] { return QStringList{webCache}; };
    const ClearOutcome outcome = run(service(hooks)._clearCache());

    EXPECT_TRUE(outcome.succeeded());
    // One removal, the 64-character file; kept files and the kept folder's contents are not
    // touched or counted.
    EXPECT_EQ(outcome.removed, 1);
    for (const QString &file : {box, lock, index, webCache + QStringLiteral("/Cache/index")})
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
}

TEST_F(StorageTree, AnOwnerThatFailsToClearIsReportedAsAFailure) {
    StorageService::Hooks hooks;
    hooks.clearOwnedCaches = [] { throw std::runtime_error("index is locked"); };
    // The hook's exception does not escape the clear: it turns into an outcome that did not
    // succeed.
    EXPECT_FALSE(run(service(hooks)._clearCache()).succeeded());
}

// The documents folder itself lies under a path containing "download_": only its entries so named count.
TEST_F(StorageTree, DownloadFoldersAreMatchedByTheirOwnName) {
    // The documents path itself contains download_, so matching on the whole path would count
    // everything below it.
    folders.documents = path(QStringLiteral("home/download_user/docs"));
    folders.media = folders.documents + QStringLiteral("/media");
    writeBytes(folders.documents + QStringLiteral("/download_123/chunk.bin"), 64);
    writeBytes(folders.documents + QStringLiteral("/download_123/sub/more.bin"), 36);
    writeBytes(folders.documents + QStringLiteral("/settings_box.hive"), 1000);
    writeBytes(folders.documents + QStringLiteral("/library/record.bin"), 2000);
    writeBytes(folders.media + QStringLiteral("/Kept_720p.mp4"), 500);
    writeBytes(folders.media + QStringLiteral("/Orphan_720p.mp4"), 300);
    writeBytes(path(QStringLiteral("outside/keep.bin")), 70);
    // This link is named like a download folder but points outside the tree.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), folders.documents + QStringLiteral("/download_link")));

    const StorageService storage = service();
    // The total is 900: download_123's 100 plus both media files. The settings, library and linked
    // outside files are left out.
    EXPECT_EQ(run(storage._calculateStorage()).downloadedBytes, 100 + 500 + 300);

    MediaKeep keep;
    // Kept files are named by their full path.
    keep.files = {folders.media + QStringLiteral("/Kept_720p.mp4")};
    const ClearOutcome outcome = run(storage._clearDownloads(keep));

    EXPECT_TRUE(outcome.succeeded());
    EXPECT_FALSE(QFileInfo::exists(folders.documents + QStringLiteral("/download_123")));
    // The link itself is removed, while its target survives on the next line.
    EXPECT_FALSE(QFileInfo(folders.documents + QStringLiteral("/download_link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("outside/keep.bin"))));
    EXPECT_TRUE(QFileInfo::exists(folders.documents + QStringLiteral("/settings_box.hive")));
    EXPECT_TRUE(QFileInfo::exists(folders.documents + QStringLiteral("/library/record.bin")));
    EXPECT_TRUE(QFileInfo::exists(folders.media + QStringLiteral("/Kept_720p.mp4")));
    EXPECT_FALSE(QFileInfo::exists(folders.media + QStringLiteral("/Orphan_720p.mp4")));
    // The media folder stays even after its orphan is deleted.
    EXPECT_TRUE(QFileInfo(folders.media).isDir());
    // Only the kept 500-byte file is left to measure.
    EXPECT_EQ(run(storage._calculateStorage()).downloadedBytes, 500);
}

TEST_F(StorageTree, ARunningDownloadsFilesStayWhileLeftoversGo) {
    writeBytes(folders.media + QStringLiteral("/Running_Show_S1E2_720p.mp4.part"), 40);
    writeBytes(folders.media + QStringLiteral("/Old_Film_1080p.mkv.part"), 40);
    MediaKeep keep;
    // The .part file whose name begins with this prefix stays; the other leftover does not match
    // and is deleted.
    keep.namePrefixes = {QStringLiteral("Running_Show_S1E2_720p")};
    EXPECT_TRUE(run(service()._clearDownloads(keep)).succeeded());
    EXPECT_TRUE(QFileInfo::exists(folders.media + QStringLiteral("/Running_Show_S1E2_720p.mp4.part")));
    EXPECT_FALSE(QFileInfo::exists(folders.media + QStringLiteral("/Old_Film_1080p.mkv.part")));
}

TEST_F(StorageTree, MissingFoldersMeasureZeroAndClearWithoutFailure) {
    // None of these folders is created.
    folders = {path(QStringLiteral("no/tmp")), path(QStringLiteral("no/cache")), path(QStringLiteral("no/docs")),
               path(QStringLiteral("no/docs/media"))};
    const StorageService storage = service();
    const StorageFigures figures = run(storage._calculateStorage());
    EXPECT_EQ(figures.cacheBytes + figures.downloadedBytes, 0);
    EXPECT_TRUE(run(storage._clearCache()).succeeded());
    // Clearing folders that do not exist counts as success, with nothing kept.
    EXPECT_TRUE(run(storage._clearDownloads({})).succeeded());
}

TEST_F(StorageTree, FoldersThatCannotBeDeterminedRaise) {
    // The folders callable raises instead of returning paths.
    const StorageService storage([]() -> StorageFolders { throw std::runtime_error("no documents folder"); }, {});
    // The error reaches the caller and is not turned into a size of zero.
    EXPECT_THROW(run(storage._calculateTotalStorage()), std::runtime_error);
}

// A file on a read-only mount cannot be deleted, even by root. The mount lives in a private mount namespace:
// the test runs itself again under unshare, and the inner run does the clearing.
constexpr const char *kInnerVariable = "ZEN_STORAGE_READ_ONLY_TREE";

// The test runs in two modes. The outer run starts a copy of this binary in a private mount
// namespace where cache/locked is read-only, and that inner run performs the clear.
TEST(StorageReadOnly, AFileThatCannotBeDeletedIsNotReportedAsCleared) {
    const QByteArray inner = qgetenv(kInnerVariable);
    // The variable is set only for the inner run and holds the root prepared by the outer run.
    if (!inner.isEmpty()) {
        // Inside the namespace: <root>/cache/locked is mounted read-only.
        const QString root = QString::fromLocal8Bit(inner);
        StorageFolders folders{root + QStringLiteral("/tmp"), root + QStringLiteral("/cache"),
                               root + QStringLiteral("/docs"), root + QStringLiteral("/docs/media")};
        const StorageService storage([folders] { return folders; }, {});
        const ClearOutcome outcome = run(storage._clearCache());
        // One file that cannot be deleted makes the whole clear fail.
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_GE(outcome.failed, 1);
        EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/cache/locked/held.bin")));
        // The failure does not stop the rest: the writable file is still removed.
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/cache/loose.bin")));
        // held.bin is still there, so the cache still measures above zero.
        EXPECT_GT(run(storage._calculateStorage()).cacheBytes, 0);
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "unshare is not installed: no private mount namespace for the read-only mount";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeBytes(root.filePath(QStringLiteral("cache/locked/held.bin")), 32);
    writeBytes(root.filePath(QStringLiteral("cache/loose.bin")), 32);
    QDir().mkpath(root.filePath(QStringLiteral("tmp")));
    const QString locked = root.filePath(QStringLiteral("cache/locked"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kInnerVariable), root.path());
    process.setProcessEnvironment(env);
    QStringList namespaceArgs;
    // A non-root user needs a user namespace mapped to root in order to mount.
    if (::geteuid() != 0) namespaceArgs << QStringLiteral("--map-root-user");
    // In the sh script, $0 is the locked folder. The script bind-mounts the folder onto itself,
    // remounts it read-only, exits with 77 if either step fails, and otherwise execs this test
    // binary filtered to this one test.
    namespaceArgs << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
                  << QStringLiteral("sh") << QStringLiteral("-c")
                  << QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" || exit 77; exec \"$@\"")
                  << locked << QCoreApplication::applicationFilePath()
                  << QStringLiteral("--gtest_filter=StorageReadOnly.AFileThatCannotBeDeletedIsNotReportedAsCleared");
    process.start(QStringLiteral("unshare"), namespaceArgs);
    // The outer run waits up to 60 seconds for the inner run to finish.
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    // Exit code 77 or a permission message means this machine cannot provide the mount, so the
    // test is skipped.
    if (process.exitCode() == 77 || output.contains(QLatin1String("unshare failed")) ||
        output.contains(QLatin1String("Operation not permitted")))
        GTEST_SKIP() << "no private mount namespace with a read-only bind mount here: " << qPrintable(output);
    // A nonzero exit means an expectation failed in the inner run.
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(output);
    // The PASSED line shows that the filter matched and exactly this one test ran inside the
    // namespace.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << qPrintable(output);
    // Outside the namespace nothing was mounted: the file is still there and deletable.
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("cache/locked/held.bin"))));
}

}  // namespace
