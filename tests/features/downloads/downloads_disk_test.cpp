// Downloads on a full and on a read-only media folder: a 4 MB tmpfs as the documents folder, mounted in a private
// mount namespace (see with_private_mounts), the holder with the real file service and manager, and the
// notifications on a recording channel.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/downloads/background_download_manager.h"
#include "core/platform/platform_directories.h"
#include "core/services/box.h"
#include "core/services/media_folder.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "notification_channel.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"

#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

using fakes::FakeFile;
using fakes::FakeReply;
using fakes::FakeRequest;
using storagetest::run;

// One mebibyte, used for file sizes below.
constexpr qint64 kMiB = 1024 * 1024;

// Runs the command through sh -c with its output forwarded, waiting up to 30 s. It returns true
// only on a normal exit with code 0.
bool sh(const QString &command) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class DownloadsOnAFullDisk : public apitest::ApiFixture {
protected:
    void SetUp() override {
        // Mounting the tmpfs needs the private mount namespace that the environment flag signals.
        // Without it the whole fixture is skipped.
        if (qgetenv("ZEN_PRIVATE_MOUNTS") != "1")
            GTEST_SKIP() << "No private mount namespace here (unshare --mount is not permitted): the full and "
                            "read-only media folder cases need one to mount a small tmpfs.";
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_data = m_home.dataPath();
        QDir().mkpath(m_data);
        // The 4 MiB tmpfs covers the data path, so the media folder and the store both sit on the
        // small disk. m_mounted is set only after the mount succeeds.
        ASSERT_TRUE(sh(QStringLiteral("mount -t tmpfs -o size=4m tmpfs '%1'").arg(m_data)));
        m_mounted = true;
        m_home.useAsDataHome();
        // Boxes live under the documents path on the tmpfs, so the store shares the full disk with
        // the downloads.
        m_home.openBoxesIn(PlatformDirectories::documentsPath());
        media = MediaFolder::path();
        notifications = std::make_unique<NotificationChannel>();
        BackgroundDownloadManager::Settings settings;
        // The manager is given the fake services' CA certificates so it can fetch from them. Its
        // short retry delay keeps failing tasks from stretching the test.
        settings.extraCaCertificates = services().caCertificates();
        settings.retryDelay = std::chrono::milliseconds(5);
        manager = std::make_unique<BackgroundDownloadManager>(settings);
        DownloadsBloc::Parts parts;
        parts.manager = manager.get();
        // The real file service on the real manager, unlike the scripted one in the bloc tests.
        parts.downloader = std::make_shared<DirectFileDownloaderService>(manager.get(), QString());
        repository = std::make_shared<DownloadsRepository>();
        bloc = std::make_shared<DownloadsBloc>(repository, parts);
        recorder = std::make_unique<StateRecorder<DownloadsBloc>>(*bloc);
    }
    void TearDown() override {
        // Nothing was mounted if SetUp skipped or stopped before the mount, so there is nothing to
        // undo.
        if (!m_mounted) return;
        recorder.reset();
        bloc->close();
        bloc.reset();
        manager.reset();
        notifications.reset();
        m_home.leave();
        // Unmounts recursively after everything using the folder is released, so the read-only
        // bind from the last test comes off with the tmpfs.
        sh(QStringLiteral("umount -R '%1'").arg(m_data));
        ApiFixture::TearDown();
    }

    // Serves the fake file at /media/<name> on the MovieBox fake and returns its full address.
    QString serve(const QString &name, const FakeFile &file) {
        services().movieBox().route("GET", QStringLiteral("/media/") + name,
                                    [file](const FakeRequest &request) { return FakeReply::file(file, request); });
        return services().movieBox().origin() + QStringLiteral("/media/") + name;
    }
    void load() {
        bloc->add(DownloadsLoadRequested{});
        ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) { return std::holds_alternative<DownloadsLoaded>(s); }));
    }
    // std::get throws unless the state is DownloadsLoaded, so tests call load() first.
    const DownloadsLoaded &loaded() const { return std::get<DownloadsLoaded>(bloc->state()); }
    // A finished small download, stored before the trouble starts.
    void storeOne() {
        // A 1000-byte file with its record, id 1. Later checks expect this to survive the failed
        // download untouched.
        const QString path = QDir(media).filePath(QStringLiteral("Small_480p.mp4"));
        storagetest::writeFile(path, QByteArray(1000, 's'));
        run(repository->saveCompletedDownload(1, QStringLiteral("Small"), std::nullopt, path, QStringLiteral("movie"),
                                              QStringLiteral("480p"), std::nullopt, std::nullopt));
    }
    // Requests the download of `url` and waits until it has left the running map; answers the failure notice.
    QString failedNotice(qint64 id, const QString &url) {
        // The key is "<id>_1080p_0_0". The wait allows up to 30 s for the first "Download Failed"
        // notice, and that notice's body is returned, or an empty string if none came.
        bloc->add(DownloadMovieRequested{id, QStringLiteral("Big Film"), std::nullopt, QStringLiteral("movie"), url,
                                         QStringLiteral("1080p"), std::nullopt, std::nullopt});
        const QString key = QStringLiteral("%1_1080p_0_0").arg(id);
        EXPECT_TRUE(testsupport::spinUntil([&] {
            for (const engine::Value &n : notifications->shown())
                if (n["title"].toString() == QLatin1String("Download Failed")) return true;
            return false;
        }, 30000));
        EXPECT_FALSE(loaded().activeDownloads.contains(key));
        for (const engine::Value &n : notifications->shown())
            if (n["title"].toString() == QLatin1String("Download Failed")) return n["body"].toString();
        return {};
    }
    // Hidden files are listed too, so a leftover partial file whose name starts with a dot would
    // still show up.
    QStringList mediaFiles() const { return QDir(media).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString media;
    std::unique_ptr<NotificationChannel> notifications;
    std::unique_ptr<BackgroundDownloadManager> manager;
    std::shared_ptr<DownloadsRepository> repository;
    std::shared_ptr<DownloadsBloc> bloc;
    std::unique_ptr<StateRecorder<DownloadsBloc>> recorder;

private:
    testsupport::TestHome m_home;

protected:
    QString m_data;

private:
    bool m_mounted = false;
};

// A 16 MiB length announced against a 4 MiB disk fails before any byte is written: no file is
// left, and the store still has one record.
TEST_F(DownloadsOnAFullDisk, AnAnnouncedSizeThatDoesNotFitFailsBeforeWriting) {
    storeOne();
    load();
    FakeFile file;
    file.size = 16 * kMiB;
    const QString body = failedNotice(2, serve(QStringLiteral("big.mp4"), file));
    EXPECT_EQ(body, QStringLiteral("Big Film (1080p): not enough disk space"));
    EXPECT_EQ(mediaFiles(), QStringList{QStringLiteral("Small_480p.mp4")});
    EXPECT_EQ(run(repository->fetchDownloads()).size(), 1);
}

// Without an announced length, the failure comes only when a write hits the full disk. The stored
// file, its listing and the store itself must come through unchanged.
TEST_F(DownloadsOnAFullDisk, AnUnannouncedBodyFailsAtTheFullDiskAndLeavesEverythingElseAsItWas) {
    storeOne();
    load();
    const QByteArray small = storagetest::readFile(QDir(media).filePath(QStringLiteral("Small_480p.mp4")));
    FakeFile file;
    file.size = 16 * kMiB;
    file.announceLength = false;
    const QString body = failedNotice(3, serve(QStringLiteral("endless.mp4"), file));
    EXPECT_EQ(body, QStringLiteral("Big Film (1080p): not enough disk space"));
    EXPECT_EQ(mediaFiles(), QStringList{QStringLiteral("Small_480p.mp4")});
    EXPECT_EQ(storagetest::readFile(QDir(media).filePath(QStringLiteral("Small_480p.mp4"))), small);
    // The finished download stored before stays listed.
    ASSERT_EQ(loaded().items.size(), 1);
    EXPECT_EQ(loaded().items.first().title, QStringLiteral("Small"));

    // The box is whole, and takes a record again now that the space is free.
    const QList<DownloadModel> stored = run(repository->fetchDownloads());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().title, QStringLiteral("Small"));
    const QString path = QDir(media).filePath(QStringLiteral("Another_480p.mp4"));
    storagetest::writeFile(path, QByteArray(100, 'a'));
    run(repository->saveCompletedDownload(4, QStringLiteral("Another"), std::nullopt, path, QStringLiteral("movie"),
                                          QStringLiteral("480p"), std::nullopt, std::nullopt));
    // After all boxes are closed, the fetch reads the records back from disk: both are there.
    run(Boxes::closeAll());
    EXPECT_EQ(run(repository->fetchDownloads()).size(), 2);
}

// A body without a length that arrives whole (below the 1 MB the manager writes in pieces) and is about 0.5 MB
// larger than the space left: the one write at the end of the answer fails, and ends the task there.
TEST_F(DownloadsOnAFullDisk, TheLastPieceOfAnUnannouncedBodyFailingToWriteEndsTheTask) {
    storeOne();
    load();
    // About 96 KiB is left free on the tmpfs.
    constexpr qint64 kLeft = 96 * 1024;
    QStorageInfo disk(media);
    // The filler takes all but kLeft of the free space. The next check allows 8 KiB more for the
    // file system's own rounding.
    const qint64 filler = disk.bytesAvailable() - kLeft;
    ASSERT_GT(filler, 0);
    storagetest::writeFile(QDir(m_data).filePath(QStringLiteral("filler")), QByteArray(filler, 'f'));
    disk.refresh();
    ASSERT_LE(disk.bytesAvailable(), kLeft + 8192);
    FakeFile file;
    // The body is the remaining space plus 512 KiB, still under 1 MiB, so it arrives as the single
    // piece described above.
    file.size = disk.bytesAvailable() + 512 * 1024;
    ASSERT_LT(file.size, kMiB);
    file.announceLength = false;
    const QString body = failedNotice(6, serve(QStringLiteral("last_piece.mp4"), file));
    EXPECT_EQ(body, QStringLiteral("Big Film (1080p): not enough disk space"));
    EXPECT_EQ(mediaFiles(), QStringList{QStringLiteral("Small_480p.mp4")});
    // The manager holds the task under "file_" plus the key, and marks it failed.
    EXPECT_EQ(manager->status(QStringLiteral("file_6_1080p_0_0")), std::optional<TaskStatus>(TaskStatus::failed));
}

TEST_F(DownloadsOnAFullDisk, AReadOnlyMediaFolderSaysSo) {
    load();
    // A bind mount of the media folder onto itself, remounted read-only, makes only that folder
    // unwritable.
    ASSERT_TRUE(sh(QStringLiteral("mount --bind '%1' '%1' && mount -o remount,ro,bind '%1'").arg(media)));
    FakeFile file;
    file.size = 64 * 1024;
    const QString body = failedNotice(5, serve(QStringLiteral("small.mp4"), file));
    // Writing to a read-only folder gets its own reason, distinct from running out of space, and
    // leaves no file behind.
    EXPECT_EQ(body, QStringLiteral("Big Film (1080p): the media folder cannot be written"));
    EXPECT_TRUE(mediaFiles().isEmpty());
}

}  // namespace
