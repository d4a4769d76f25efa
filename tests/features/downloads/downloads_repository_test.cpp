// The finished-downloads store over a real plain box and real files in a private documents folder.
#include "features/downloads/data/downloads_repository.h"

#include "core/constants/env.h"
#include "app/injection.h"
#include "core/di/service_locator.h"
#include "core/services/media_folder.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using storagetest::run;

// One mebibyte, 1024 × 1024 bytes. Multiples of it give whole megabyte values in the size texts
// below, since those texts divide by powers of 1024.
constexpr qint64 kMiB = 1048576;

// Per-file text: below 1024 MiB the size is whole MiB rounded, so 700.5 MiB gives "701 MB". From
// 1024 MiB it is GiB with one decimal, so 1280 MiB (1.25 GiB) gives "1.3 GB". The 1023.6 MiB case
// expects "1024 MB", not "1.0 GB", which shows the unit is picked on the unrounded value.
TEST(DownloadSizeTexts, OneFileInWholeMegabytesOrGigabytesWithOneDecimal) {
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 MB"},
        {1, "0 MB"},
        {700 * kMiB, "700 MB"},
        {700 * kMiB + kMiB * 4 / 10, "700 MB"},
        {700 * kMiB + kMiB / 2, "701 MB"},  // a tie rounds away from zero
        {qint64(1023.6 * kMiB), "1024 MB"},
        {1024 * kMiB, "1.0 GB"},
        {1536 * kMiB, "1.5 GB"},
        {1280 * kMiB, "1.3 GB"},  // 1.25 GB, a tie
    };
    // The byte count is streamed into the failure message so that a failing case names its input.
    for (const auto &c : cases) EXPECT_EQ(DownloadsRepository::fileSizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

// Totals take the largest of B, KB, MB, GB and TB whose value is at least 1, with one decimal;
// zero alone reads "0 MB". 1048575 bytes is just under 1 MiB, so it stays "1024.0 KB". There is
// nothing above TB, so 6 PiB = 6 × 1024 TiB reads "6144.0 TB".
TEST(DownloadSizeTexts, TotalsInTheLargestUnitUpToTerabytes) {
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 MB"},
        {1, "1.0 B"},
        {512, "512.0 B"},
        {1023, "1023.0 B"},
        {1024, "1.0 KB"},
        {1280, "1.3 KB"},  // 1.25, a tie
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {700 * kMiB, "700.0 MB"},
        {1073741824, "1.0 GB"},
        {1099511627776, "1.0 TB"},
        {6 * 1125899906842624, "6144.0 TB"},  // 6 PiB: no unit above TB
    };
    for (const auto &c : cases)
        EXPECT_EQ(DownloadsRepository::storageUsageText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

// The TestHome gives each test a private data home, so MediaFolder::path() and the downloads box
// resolve inside it.
class DownloadsStore : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        // Stops the test before anything is written when the private home could not be made.
        ASSERT_TRUE(m_home.isValid());
        m_home.useAsDataHome();
        // Read after the home is switched, so the path lies inside the test's folder.
        media = MediaFolder::path();
    }
    void TearDown() override {
        // The base is torn down before the home is left, the reverse of SetUp's order.
        BoxTestBase::TearDown();
        m_home.leave();
    }

    // A file of `bytes` bytes (sparse) in `folder`, default the media folder.
    QString file(const QString &name, qint64 bytes, QString folder = {}) {
        // An empty folder means the media folder. mkpath creates the folder, with its parents, if
        // it does not exist yet.
        if (folder.isEmpty()) folder = media;
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // resize sets the length without writing content, so even a 1024 MiB file is cheap to
        // make.
        EXPECT_TRUE(f.resize(bytes));
        return path;
    }
    // Stores a completed download titled "Title <id>" with no poster. A season makes the media
    // type "tv", otherwise "movie". run waits for the task and returns the stored model.
    DownloadModel save(qint64 id, const QString &path, const QString &quality = QStringLiteral("720p"),
                       std::optional<qint64> season = std::nullopt, std::optional<qint64> episode = std::nullopt) {
        return run(repository.saveCompletedDownload(id, QStringLiteral("Title %1").arg(id), std::nullopt, path,
                                                    season ? QStringLiteral("tv") : QStringLiteral("movie"), quality,
                                                    season, episode));
    }
    // Looked up by the repository's own box name, so the tests read exactly what the repository
    // wrote.
    std::shared_ptr<Box> downloadsBox() { return Boxes::box(QString::fromLatin1(DownloadsRepository::kBoxName)); }
    // The box's keys as text, in the box's order. The tests compare them as ordered lists.
    QStringList keys() {
        QStringList out;
        for (const BoxKey &k : downloadsBox()->keys()) out.append(k.toText());
        return out;
    }

    QString media;
    DownloadsRepository repository;

private:
    testsupport::TestHome m_home;
};

TEST_F(DownloadsStore, AnEmptyBoxGivesNoDownloadsAndZeroMegabytes) {
    EXPECT_TRUE(run(repository.fetchDownloads()).isEmpty());
    // Nothing stored totals "0 MB", while one byte reads "1.0 B": zero is a case of its own, not
    // the unit rule.
    EXPECT_EQ(run(repository.getStorageUsage()), QStringLiteral("0 MB"));
    EXPECT_FALSE(downloadsBox()->isEncrypted());

    save(1, file(QStringLiteral("tiny.mp4"), 1));
    EXPECT_EQ(run(repository.getStorageUsage()), QStringLiteral("1.0 B"));
}

TEST_F(DownloadsStore, SavingStoresTheRecordUnderItsKeyWithTheFileSize) {
    const DownloadModel film = save(11, file(QStringLiteral("Film_720p.mp4"), 700 * kMiB));
    EXPECT_EQ(film.fileSize, QStringLiteral("700 MB"));
    EXPECT_EQ(run(repository.getStorageUsage()), QStringLiteral("700.0 MB"));

    // A path with no file behind it still saves, and its size reads "0 MB".
    const DownloadModel missing = save(12, QDir(media).filePath(QStringLiteral("not_yet.mp4")));
    EXPECT_EQ(missing.fileSize, QStringLiteral("0 MB"));
    const DownloadModel episode = save(13, file(QStringLiteral("Show_S2E5_1080p.mkv"), 1), QStringLiteral("1080p"), 2, 5);

    // Keys are id_quality_season_episode, with 0 for a missing season or episode: film 11 at 720p
    // is "11_720p_0_0", and episode S2E5 of 13 at 1080p is "13_1080p_2_5".
    EXPECT_EQ(keys(), (QStringList{"11_720p_0_0", "12_720p_0_0", "13_1080p_2_5"}));
    const DownloadModel stored = DownloadModel::fromJson(downloadsBox()->get(BoxKey("13_1080p_2_5")).toMap());
    EXPECT_EQ(stored.title, QStringLiteral("Title 13"));
    EXPECT_EQ(stored.seasonNumber, std::optional<qint64>(2));
    EXPECT_EQ(stored.episodeNumber, std::optional<qint64>(5));
    // The one-byte episode file is stored as "0 MB", because the per-file text rounds 1 byte down
    // to zero megabytes.
    EXPECT_EQ(stored.fileSize, QStringLiteral("0 MB"));
    EXPECT_EQ(stored.downloadedAt, episode.downloadedAt);
    // The stored map has exactly these ten field names, in this order.
    EXPECT_EQ(downloadsBox()->get(BoxKey("13_1080p_2_5")).toMap().keys(),
              (QList<QString>{"id", "title", "posterUrl", "filePath", "mediaType", "fileSize", "quality",
                              "downloadedAt", "seasonNumber", "episodeNumber"}));
}

TEST_F(DownloadsStore, SavingTheSameDownloadTwiceKeepsOneEntryTheLaterOne) {
    const QString path = file(QStringLiteral("Film.mp4"), kMiB);
    save(21, path);
    // Truncates and regrows the same path to 1024 MiB before the second save.
    file(QStringLiteral("Film.mp4"), 1024 * kMiB);
    // Same id, quality, season and episode give the same key, so this save overwrites the first.
    // Its size is read from the file again, which is why the list shows "1.0 GB".
    save(21, path);
    EXPECT_EQ(keys(), (QStringList{"21_720p_0_0"}));
    const auto downloads = run(repository.fetchDownloads());
    ASSERT_EQ(downloads.size(), 1);
    EXPECT_EQ(downloads.first().fileSize, QStringLiteral("1.0 GB"));
}

TEST_F(DownloadsStore, ARecordWhoseFileIsGoneLeavesTheListAndTheBox) {
    save(31, file(QStringLiteral("a.mp4"), 10));
    const QString gone = file(QStringLiteral("b.mp4"), 10);
    save(32, gone);
    save(33, file(QStringLiteral("c.mp4"), 10));
    // After this, record 32 points at a file that no longer exists.
    ASSERT_TRUE(QFile::remove(gone));

    const auto downloads = run(repository.fetchDownloads());
    QList<qint64> ids;
    for (const auto &d : downloads) ids.append(d.id);
    EXPECT_EQ(ids, (QList<qint64>{33, 31}));  // latest first
    // The fetch also removes 32's key from the box, not only from the list it returns.
    EXPECT_EQ(keys(), (QStringList{"31_720p_0_0", "33_720p_0_0"}));
}

TEST_F(DownloadsStore, QualityMissingOrNullReadsDefault) {
    const QString path = file(QStringLiteral("q.mp4"), 5);
    // This fetch opens the box, which the direct clear and put below need.
    run(repository.fetchDownloads());  // opens the box
    // One round with no quality key and one with quality set to null; both read "Default".
    for (const bool present : {false, true}) {
        // posterUrl, seasonNumber and episodeNumber are left out of this record, and they read as
        // empty optionals.
        engine::ValueMap record{{"id", 41},          {"title", "Q"},       {"filePath", path},
                                {"mediaType", "movie"}, {"fileSize", "0 MB"}, {"downloadedAt", "2026-03-01T10:00:00.000"}};
        if (present) record.insert(QStringLiteral("quality"), engine::Value(nullptr));
        // Clearing between rounds leaves exactly one record in the box.
        run(downloadsBox()->clear());
        // "41_x_0_0" is not the key downloadKey would give for this record, yet the fetch still
        // reads the record.
        run(downloadsBox()->put(BoxKey("41_x_0_0"), engine::Value(record)));
        const auto downloads = run(repository.fetchDownloads());
        ASSERT_EQ(downloads.size(), 1);
        EXPECT_EQ(downloads.first().quality, QStringLiteral("Default"));
        EXPECT_FALSE(downloads.first().posterUrl);
        EXPECT_FALSE(downloads.first().seasonNumber);
    }
}

TEST_F(DownloadsStore, ARecordThatDoesNotReadEmptiesTheList) {
    save(51, file(QStringLiteral("ok.mp4"), 5));
    // The id is given as text and every other field is missing, so this record cannot be read as a
    // DownloadModel.
    run(downloadsBox()->put(BoxKey("52_x_0_0"), engine::Value(engine::ValueMap{{"id", "52"}})));
    // One unreadable record empties the whole fetch, losing good record 51 as well.
    EXPECT_TRUE(run(repository.fetchDownloads()).isEmpty());
}

TEST_F(DownloadsStore, DeletingAnEpisodeKeepsTheFilmOfThatIdAndQuality) {
    const QString filmPath = file(QStringLiteral("Film.mp4"), 5);
    const QString episodePath = file(QStringLiteral("Show_S1E2.mp4"), 5);
    save(61, filmPath);
    // Same id and quality as the film, but season 1 episode 2 give a different key, "61_720p_1_2".
    save(61, episodePath, QStringLiteral("720p"), 1, 2);
    run(repository.deleteDownload(61, QStringLiteral("720p"), episodePath, 1, 2));
    // Only the episode's key and file go; the film's key and file stay.
    EXPECT_EQ(keys(), (QStringList{"61_720p_0_0"}));
    EXPECT_FALSE(QFile::exists(episodePath));
    EXPECT_TRUE(QFile::exists(filmPath));
}

TEST_F(DownloadsStore, OnlyFilesInsideTheMediaFolderAreDeleted) {
    QTemporaryDir elsewhere;
    const QString outside = file(QStringLiteral("notes.txt"), 5, elsewhere.path());
    const QString link = QDir(media).filePath(QStringLiteral("link.mp4"));
    // A symbolic link inside the media folder that points at the file outside it.
    ASSERT_TRUE(QFile::link(outside, link));
    // The path starts in the media folder as text, but ".." leads into its parent.
    const QString climbing = media + QStringLiteral("/../") + QStringLiteral("escape.mp4");
    // Creates the file this path names in the media folder's parent, so it exists outside the
    // folder.
    file(QStringLiteral("escape.mp4"), 5, QDir(media).filePath(QStringLiteral("..")));

    const struct {
        const char *name;
        QString path;
        QString kept;
    } cases[] = {
        {"outside", outside, outside},
        {"a link out of the folder", link, outside},
        {"a path climbing out", climbing, climbing},
    };
    // The pre-increment gives the three cases ids 71, 72 and 73.
    qint64 id = 70;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        save(++id, c.path);
        run(repository.deleteDownload(id, QStringLiteral("720p"), c.path, std::nullopt, std::nullopt));
        // In every case the record leaves the box, even though the file is kept.
        EXPECT_FALSE(downloadsBox()->contains(BoxKey(DownloadsRepository::downloadKey(id, QStringLiteral("720p"),
                                                                                      std::nullopt, std::nullopt))));
        // For the link case, what must survive is the link's target outside the folder.
        EXPECT_TRUE(QFile::exists(c.kept));
    }
    // The control case: a file inside the media folder is deleted.
    const QString inside = file(QStringLiteral("inside.mp4"), 5);
    save(80, inside);
    run(repository.deleteDownload(80, QStringLiteral("720p"), inside, std::nullopt, std::nullopt));
    EXPECT_FALSE(QFile::exists(inside));
}

TEST_F(DownloadsStore, AKeyLongerThanABoxKeyRaisesAndIsNeverCut) {
    // 294 'q's plus "9_" and "_0_0" (6 characters) make 300 bytes of UTF-8.
    const QString quality(300 - 6, QLatin1Char('q'));  // "9_" + quality + "_0_0": 300 bytes
    EXPECT_EQ(DownloadsRepository::downloadKey(9, quality, std::nullopt, std::nullopt).toUtf8().size(), 300);
    // Saving under this key throws, rather than storing the key shortened.
    EXPECT_ANY_THROW(run(repository.saveCompletedDownload(9, QStringLiteral("Long"), std::nullopt,
                                                          file(QStringLiteral("l.mp4"), 5), QStringLiteral("movie"),
                                                          quality, std::nullopt, std::nullopt)));
    // Either the box never opened or it holds no key at all, so nothing was stored under a
    // cut-down key.
    EXPECT_TRUE(!Boxes::isOpen(QString::fromLatin1(DownloadsRepository::kBoxName)) || keys().isEmpty());
}

// Quitting while a finished download's record is on its way to the box: the record is there once the process has
// ended, and lists its file.
TEST(DownloadRecordsAtQuit, ARecordOnItsWayIsWrittenBeforeTheProcessEnds) {
    // The test runs in two processes. The parent below launches this same binary with
    // ZEN_QUIT_WHILE_RECORDING=1 and a filter for this test alone, and in that child this branch
    // runs.
    if (qgetenv("ZEN_QUIT_WHILE_RECORDING") == "1") {
        Boxes::init(qEnvironmentVariable("ZEN_BOX_HOME"));
        // Static, so the repository is not destroyed when the function returns while its save may
        // still be running.
        static DownloadsRepository repository;
        // The save task is dropped without being awaited. The quit is queued right after, so the
        // event loop ends while the record is still on its way.
        static_cast<void>(repository.saveCompletedDownload(7, QStringLiteral("Seven"), std::nullopt,
                                                           qEnvironmentVariable("ZEN_RECORDED_FILE"),
                                                           QStringLiteral("movie"), QStringLiteral("720p"),
                                                           std::nullopt, std::nullopt));
        // A zero timer queues the quit to run as soon as exec begins handling events.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        // The child ends here, and the parent checks its exit status and code.
        return;
    }
    testsupport::TestHome home;
    ASSERT_TRUE(home.isValid());
    home.useAsDataHome();
    const QString boxes = home.filePath(QStringLiteral("boxes"));
    // The film lives in the parent's private media folder. The child gets its path through
    // ZEN_RECORDED_FILE and the boxes folder through ZEN_BOX_HOME.
    const QString film = QDir(MediaFolder::path()).filePath(QStringLiteral("Seven_720p.mp4"));
    // 3 MiB of content, which reads back as "3 MB".
    storagetest::writeFile(film, QByteArray(3 * kMiB, 's'));
    QProcess child;
    // Forwarded channels show the child's output in the parent's output.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEN_QUIT_WHILE_RECORDING"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZEN_BOX_HOME"), boxes);
    env.insert(QStringLiteral("ZEN_RECORDED_FILE"), film);
    child.setProcessEnvironment(env);
    // applicationFilePath is this test binary, and the filter makes the child run only this test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DownloadRecordsAtQuit.ARecordOnItsWayIsWrittenBeforeTheProcessEnds")});
    // A child still running after 60 seconds fails the test.
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    // Opens, in the parent, the boxes folder the child wrote into.
    home.openBoxesIn(boxes);
    DownloadsRepository repository;
    const QList<DownloadModel> stored = run(repository.fetchDownloads());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().id, 7);
    EXPECT_EQ(stored.first().filePath, film);
    EXPECT_EQ(stored.first().fileSize, QStringLiteral("3 MB"));
    home.leave();
}

TEST(DownloadsRegistry, OneSharedRepository) {
    // Resets the service locator before and after, so this test starts from an empty registry and
    // leaves none behind.
    sl.reset();
    // The environment holds only a base URL, and that URL points at a loopback address.
    Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.2/3\n"));
    bool done = false;
    // initDependencies returns a task; QCoro::connect runs the lambda when it completes, with the
    // application object as context.
    QCoro::connect(initDependencies(), QCoreApplication::instance(), [&] { done = true; });
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
    // Two lookups must give the very same instance.
    EXPECT_EQ(sl.get<DownloadsRepository>(), sl.get<DownloadsRepository>());
    sl.reset();
}

}  // namespace
