// BackgroundDownloadManager against the loopback HTTPS fakes: what a finished file is, how failed attempts are
// retried and resumed, pausing, cancelling, statuses and progress, file names and what is left on disk.
#include "download_test_support.h"

#include "core/platform/platform_directories.h"
#include "fakes/fake_services.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using downloadtest::fileSha256;
using downloadtest::filesIn;
using downloadtest::sha256;
using downloadtest::UpdateLog;
using fakes::FakeFile;
using fakes::FakeReply;
using fakes::FakeRequest;

// One mebibyte, 1048576 bytes; the file sizes and transfer rates below are built from it.
constexpr qint64 kMiB = 1024 * 1024;

class DownloadManagerTest : public ::testing::Test {
protected:
    // One set of fake services for the whole suite; SetUp resets it before each test, so routes
    // and recorded requests do not carry over.
    static void SetUpTestSuite() { s_services = new fakes::FakeServices(); }
    static void TearDownTestSuite() {
        delete s_services;
        s_services = nullptr;
    }

    void SetUp() override {
        s_services->reset();
        ASSERT_TRUE(m_home.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME is pointed into a fresh temporary directory before media is derived from
        // documentsPath; TearDown restores the old value.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        media = QDir(PlatformDirectories::documentsPath()).filePath(QStringLiteral("media"));
        BackgroundDownloadManager::Settings settings;
        // The fake servers' certificates are added so the manager accepts their HTTPS.
        settings.extraCaCertificates = s_services->caCertificates();
        // A 5 ms retry delay keeps the rows that retry five times fast.
        settings.retryDelay = std::chrono::milliseconds(5);
        settings.transferTimeout = std::chrono::milliseconds(10000);
        manager = std::make_unique<BackgroundDownloadManager>(settings);
        // UpdateLog is built on the manager, so it is created after it, and TearDown resets it
        // first.
        log = std::make_unique<UpdateLog>(*manager);
    }
    void TearDown() override {
        log.reset();
        manager.reset();
        // A null saved value means the variable was unset before, so it is removed rather than set
        // to an empty string.
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }

    fakes::FakeServer &server() { return s_services->movieBox(); }

    // Serves `file` at /media/<name>.
    QString serve(const QString &name, const FakeFile &file) {
        // The file description is copied into the route, so the route keeps serving it after the
        // caller's copy is gone.
        server().route("GET", QStringLiteral("/media/") + name,
                       [file](const FakeRequest &request) { return FakeReply::file(file, request); });
        return server().origin() + QStringLiteral("/media/") + name;
    }

    // The group is derived from the id, so tasks are in different groups unless a test sets one;
    // retries defaults to 5.
    DownloadTask task(const QString &id, const QString &url, const QString &filename, int retries = 5) {
        DownloadTask t;
        t.taskId = id;
        t.url = QUrl(url);
        t.filename = filename;
        t.directory = QStringLiteral("media");
        t.group = id + QStringLiteral("_group");
        t.retries = retries;
        t.allowPause = true;
        t.headers = {{"User-Agent", "TestAgent/1"}};
        return t;
    }

    bool enqueue(const DownloadTask &t) { return runTask(manager->enqueue(t)); }

    template <typename T>
    T runTask(QCoro::Task<T> task) {
        // The test body is not a coroutine, so a helper coroutine awaits the task and writes its
        // result through a pointer while the event loop spins; after 30 s the expectation fails
        // and a default T is returned.
        std::optional<T> out;
        auto collect = [](QCoro::Task<T> t, std::optional<T> *o) -> QCoro::Task<void> { *o = co_await std::move(t); };
        collect(std::move(task), &out);
        EXPECT_TRUE(testsupport::spinUntil([&] { return out.has_value(); }, 30000));
        return out.value_or(T{});
    }
    void runVoid(QCoro::Task<void> task) {
        bool done = false;
        // Same as runTask for a task with no value: done turns true once the awaited task has
        // finished.
        auto collect = [](QCoro::Task<void> t, bool *d) -> QCoro::Task<void> {
            co_await std::move(t);
            *d = true;
        };
        collect(std::move(task), &done);
        EXPECT_TRUE(testsupport::spinUntil([&] { return done; }, 30000));
    }

    // Runs a task to its end and answers its last status.
    TaskStatus download(const DownloadTask &t) {
        EXPECT_TRUE(enqueue(t));
        EXPECT_TRUE(log->waitForEnd(t.taskId)) << qPrintable(t.taskId);
        const auto end = log->ending(t.taskId);
        // If the log saw no ending, running is returned, which fails any comparison with an end
        // status.
        return end ? *end->status : TaskStatus::running;
    }

    // Every request the fake server received for this path, in the order received.
    QList<FakeRequest> requestsFor(const QString &name) { return server().requestsTo(QStringLiteral("/media/") + name); }

    static inline fakes::FakeServices *s_services = nullptr;
    QString media;
    std::unique_ptr<BackgroundDownloadManager> manager;
    std::unique_ptr<UpdateLog> log;

private:
    QTemporaryDir m_home;
    QByteArray m_oldDataHome;
};

TEST_F(DownloadManagerTest, AFinishedFileIsByteIdenticalRenamedFromItsPartAndReportedByItsPath) {
    FakeFile file;
    file.size = 3 * kMiB + 123;
    file.seed = 11;
    const QString url = serve(QStringLiteral("film.mp4"), file);
    const DownloadTask t = task(QStringLiteral("file_a"), url, QStringLiteral("Film_720p.mp4"));
    ASSERT_EQ(download(t), TaskStatus::complete);

    const QString path = QDir(media).filePath(QStringLiteral("Film_720p.mp4"));
    // The manager reports the final path, synchronously and through the filePath task, and the
    // media folder holds only the renamed file, with no ".part" left.
    EXPECT_EQ(manager->completedFilePath(t.taskId), path);
    EXPECT_EQ(runTask(manager->filePath(t.taskId)), std::optional<QString>(path));
    EXPECT_EQ(fileSha256(path), sha256(file.bytes(0, file.size)));
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("Film_720p.mp4")});

    // enqueued, running, complete; progress rises by whole percents to 1.
    using S = TaskStatus;
    EXPECT_EQ(log->statuses(t.taskId), (QList<S>{S::enqueued, S::running, S::complete}));
    const QList<double> progress = log->progress(t.taskId);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 0.0);
    EXPECT_EQ(progress.last(), 1.0);
    for (qsizetype i = 1; i < progress.size(); ++i) {
        // Strictly rising, and each value a whole percent: 0.37 gives 37, which equals its
        // rounding, while 0.375 would give 37.5 and fail.
        EXPECT_GT(progress[i], progress[i - 1]);
        EXPECT_DOUBLE_EQ(progress[i] * 100, std::round(progress[i] * 100));
    }
    const FakeRequest sent = requestsFor(QStringLiteral("film.mp4")).first();
    EXPECT_EQ(sent.header("User-Agent"), QByteArray("TestAgent/1"));
    // The first request carries the task's headers and no Range, since there is no part yet to
    // resume.
    EXPECT_FALSE(sent.hasHeader("Range"));
}

// One row per way a transfer can go wrong, and what the manager must make of it.
TEST_F(DownloadManagerTest, TransferTable) {
    // One row of the transfer table; shape alters the served file before the task runs.
    struct Case {
        const char *name;
        std::function<void(FakeFile &)> shape;
        TaskStatus expected;
        int answers;            // requests the fake saw (-1: not checked)
        bool resumedWithRange;  // a later request asked for the rest with Range and If-Range
        // Only checked for rows that end failed, against the reason in the log's ending.
        const char *reason = "";
    };
    const Case cases[] = {
        {"dropped at 50 % and resumed", [](FakeFile &f) { f.dropAfter = f.size / 2; }, TaskStatus::complete, 2, true},
        {"Range ignored: a clean restart",
         [](FakeFile &f) {
             f.dropAfter = f.size / 2;
             // Dropped halfway and the retry's Range ignored: the whole file comes again, so the
             // part must restart from the first byte, though a ranged request is still sent.
             f.ignoreRange = true;
         },
         TaskStatus::complete, 2, true},
        {"no ETag: restart from the first byte",
         [](FakeFile &f) {
             f.dropAfter = f.size / 3;
             // With no ETag there is nothing to put in If-Range, so the retry fetches from the
             // first byte and no ranged request is expected.
             f.etag = "-";
         },
         TaskStatus::complete, 2, false},
        {"no ranges offered: restart",
         [](FakeFile &f) {
             f.dropAfter = f.size / 3;
             // Without Accept-Ranges the manager does not ask for the rest with Range.
             f.acceptRanges = false;
         },
         TaskStatus::complete, 2, false},
        {"two 500s then the file", [](FakeFile &f) { f.serverErrors = 2; }, TaskStatus::complete, 3, false},
        {"six 500s: failed after five retries", [](FakeFile &f) { f.serverErrors = 6; }, TaskStatus::failed, 6, false,
         "the server answered 500"},
        {"short body every time: failed", [](FakeFile &f) { f.shortBy = 1000; }, TaskStatus::failed, 6, true,
         "the server sent fewer bytes than it announced"},
        {"no length announced", [](FakeFile &f) { f.announceLength = false; }, TaskStatus::complete, 1, false},
    };
    // Six 500s with 5 retries: the first attempt and five retries make 6 requests, all answered
    // 500, so the task fails; two 500s leave the third request to bring the file.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        FakeFile file;
        // Each row has its own size, seed and name: the first row is 2 MiB plus 17 bytes, 2097169
        // bytes.
        file.size = 2 * kMiB + 17 * n;
        file.seed = quint32(100 + n);
        c.shape(file);
        const QString name = QStringLiteral("t%1.mp4").arg(n);
        const QString url = serve(name, file);
        const DownloadTask t = task(QStringLiteral("file_%1").arg(n), url, name);
        EXPECT_EQ(download(t), c.expected);
        const QList<FakeRequest> sent = requestsFor(name);
        if (c.answers >= 0) {
            EXPECT_EQ(sent.size(), c.answers);
        }
        bool ranged = false;
        // Only requests after the first can count as a resume, and only if they ask for bytes=
        // with an If-Range equal to the file's effective ETag.
        for (qsizetype i = 1; i < sent.size(); ++i)
            if (sent[i].header("Range").startsWith("bytes=") && sent[i].header("If-Range") == file.effectiveEtag())
                ranged = true;
        EXPECT_EQ(ranged, c.resumedWithRange);
        const QString path = QDir(media).filePath(name);
        // A completed file matches the served bytes; a failed task leaves no final file and ends
        // with the row's reason.
        if (c.expected == TaskStatus::complete) {
            EXPECT_EQ(fileSha256(path), sha256(file.bytes(0, file.size)));
        } else {
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(log->ending(t.taskId)->reason, QLatin1String(c.reason));
        }
        // Whatever the outcome, no ".part" is left behind.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    }
}

TEST_F(DownloadManagerTest, NotFoundAndOtherClientErrorsEndAtOnceWithTheirReason) {
    // 404 and 410 end as notFound, 403 as failed, and none is retried: one request each although
    // the task allows five retries.
    const struct {
        int status;
        TaskStatus expected;
        const char *reason;
    } cases[] = {
        {404, TaskStatus::notFound, "the server answered 404"},
        {410, TaskStatus::notFound, "the server answered 410"},
        {403, TaskStatus::failed, "the server answered 403"},
    };
    for (const auto &c : cases) {
        const QString name = QStringLiteral("gone%1.mp4").arg(c.status);
        server().route("GET", QStringLiteral("/media/") + name, FakeReply::empty(c.status));
        const DownloadTask t = task(QStringLiteral("file_%1").arg(c.status), server().origin() + "/media/" + name, name);
        EXPECT_EQ(download(t), c.expected) << c.status;
        EXPECT_EQ(log->ending(t.taskId)->reason, QLatin1String(c.reason));
        EXPECT_EQ(requestsFor(name).size(), 1) << c.status;
    }
    // None of these answers left any file in the media folder.
    EXPECT_TRUE(filesIn(media).isEmpty());
}

TEST_F(DownloadManagerTest, PauseKeepsThePartAndResumeAsksForTheRest) {
    FakeFile file;
    file.size = 16 * kMiB;
    file.seed = 7;
    // At 16 MiB/s the 16 MiB file takes about a second, so a pause asked for at 40 % lands
    // mid-transfer.
    file.bytesPerSecond = 16 * kMiB;
    const QString url = serve(QStringLiteral("slow.mp4"), file);
    const DownloadTask t = task(QStringLiteral("file_p"), url, QStringLiteral("slow.mp4"));
    bool pausedAsked = false;
    log->onUpdate = [&](const TaskUpdate &u) {
        // The pause is asked for once, from inside the update callback; runTask spins the event
        // loop nested in this callback until pause answers.
        if (!pausedAsked && u.progress && *u.progress >= 0.4) {
            pausedAsked = true;
            runTask(manager->pause(t.taskId));
        }
    };
    ASSERT_TRUE(enqueue(t));
    ASSERT_TRUE(testsupport::spinUntil([&] { return log->statuses(t.taskId).contains(TaskStatus::paused); }, 30000));
    const QString part = QDir(media).filePath(QStringLiteral("slow.mp4.part"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return QFile::exists(part); }));
    // The part is measured after the pause, so the resume has to ask from at least this size.
    const qint64 kept = QFileInfo(part).size();
    EXPECT_GT(kept, 0);
    // A second pause is refused, since the task is no longer running.
    EXPECT_FALSE(runTask(manager->pause(t.taskId)));  // not running
    // The callback is cleared before resuming, so progress after the resume no longer reaches this
    // lambda.
    log->onUpdate = nullptr;
    ASSERT_TRUE(runTask(manager->resume(t.taskId)));
    ASSERT_TRUE(log->waitForEnd(t.taskId));
    EXPECT_EQ(*log->ending(t.taskId)->status, TaskStatus::complete);
    const QList<FakeRequest> sent = requestsFor(QStringLiteral("slow.mp4"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].header("If-Range"), file.effectiveEtag());
    // mid(6) drops "bytes=" and chopped(1) drops the trailing "-": a header of "bytes=6815744-"
    // gives 6815744.
    const qint64 from = sent[1].header("Range").mid(6).chopped(1).toLongLong();
    EXPECT_GE(from, kept);
    EXPECT_GT(from, 0);
    EXPECT_EQ(fileSha256(QDir(media).filePath(QStringLiteral("slow.mp4"))), sha256(file.bytes(0, file.size)));
    const QList<double> progress = log->progress(t.taskId);
    // Progress keeps rising across the pause, so the resume does not report a drop back.
    for (qsizetype i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
}

TEST_F(DownloadManagerTest, CancellingAGroupEndsItsTasksAndRemovesTheirParts) {
    FakeFile file;
    file.size = 32 * kMiB;
    // At 4 MiB/s the 32 MiB file runs about 8 s, long enough to cancel both tasks mid-way.
    file.bytesPerSecond = 4 * kMiB;
    const QString url = serve(QStringLiteral("long.mp4"), file);
    DownloadTask a = task(QStringLiteral("file_x1"), url, QStringLiteral("long.mp4"));
    DownloadTask b = task(QStringLiteral("file_x2"), url, QStringLiteral("long.mp4"));
    // Both tasks share one group, so a single cancel reaches both.
    b.group = a.group;
    ASSERT_TRUE(enqueue(a));
    ASSERT_TRUE(enqueue(b));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !log->progress(a.taskId).isEmpty() && !log->progress(b.taskId).isEmpty(); }, 30000));
    // Two tasks with one name never share a file.
    EXPECT_EQ(filesIn(media), (QStringList{QStringLiteral("long.mp4.part"), QStringLiteral("long_2.mp4.part")}));
    runVoid(manager->cancelTasksWithGroup(a.group));
    EXPECT_EQ(*log->ending(a.taskId)->status, TaskStatus::canceled);
    EXPECT_EQ(*log->ending(b.taskId)->status, TaskStatus::canceled);
    EXPECT_TRUE(filesIn(media).isEmpty());
    // The second cancel finds nothing and adds no second canceled status.
    runVoid(manager->cancelTasksWithGroup(a.group));  // nothing left: harmless
    EXPECT_EQ(log->statuses(a.taskId).count(TaskStatus::canceled), 1);
}

TEST_F(DownloadManagerTest, TakenNamesGetANumberAndARunningIdIsNotStartedTwice) {
    FakeFile file;
    file.size = 64 * 1024;
    const QString url = serve(QStringLiteral("f.mp4"), file);
    // A file the manager did not create already has the name both tasks ask for.
    QDir().mkpath(media);
    QFile taken(QDir(media).filePath(QStringLiteral("Same_720p.mp4")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();
    ASSERT_EQ(download(task(QStringLiteral("file_n1"), url, QStringLiteral("Same_720p.mp4"))), TaskStatus::complete);
    ASSERT_EQ(download(task(QStringLiteral("file_n2"), url, QStringLiteral("Same_720p.mp4"))), TaskStatus::complete);
    // The first task takes "_2" since the name is taken, and the second takes "_3" since "_2" is
    // now the first task's file; the earlier file is left untouched.
    EXPECT_EQ(filesIn(media), (QStringList{QStringLiteral("Same_720p.mp4"), QStringLiteral("Same_720p_2.mp4"),
                                           QStringLiteral("Same_720p_3.mp4")}));
    EXPECT_EQ(manager->completedFilePath(QStringLiteral("file_n2")), QDir(media).filePath(QStringLiteral("Same_720p_3.mp4")));
    taken.open(QIODevice::ReadOnly);
    EXPECT_EQ(taken.readAll(), QByteArray("someone else's"));

    FakeFile slow;
    slow.size = 8 * kMiB;
    slow.bytesPerSecond = 4 * kMiB;
    const QString slowUrl = serve(QStringLiteral("s.mp4"), slow);
    const DownloadTask t = task(QStringLiteral("file_twice"), slowUrl, QStringLiteral("Twice.mp4"));
    ASSERT_TRUE(enqueue(t));
    // Enqueueing a task that is already running answers true, yet adds no second request and no
    // second enqueued status.
    EXPECT_TRUE(enqueue(t));  // already on its way
    ASSERT_TRUE(log->waitForEnd(t.taskId));
    EXPECT_EQ(requestsFor(QStringLiteral("s.mp4")).size(), 1);
    EXPECT_EQ(log->statuses(t.taskId).count(TaskStatus::enqueued), 1);
}

TEST_F(DownloadManagerTest, RefusesAddressesNamesAndFoldersThatAreNotSafe) {
    const QString url = server().origin() + QStringLiteral("/media/x.mp4");
    const struct {
        const char *name;
        QString url, filename, directory;
    } cases[] = {
        {"file scheme", QStringLiteral("file:///etc/passwd"), QStringLiteral("a.mp4"), QStringLiteral("media")},
        {"no host", QStringLiteral("https:///x"), QStringLiteral("a.mp4"), QStringLiteral("media")},
        {"slash in name", url, QStringLiteral("../a.mp4"), QStringLiteral("media")},
        {"dot dot", url, QStringLiteral(".."), QStringLiteral("media")},
        {"empty name", url, QString(), QStringLiteral("media")},
        {"folder outside", url, QStringLiteral("a.mp4"), QStringLiteral("../../elsewhere")},
    };
    int n = 0;
    for (const auto &c : cases) {
        DownloadTask t = task(QStringLiteral("file_r%1").arg(++n), c.url, c.filename);
        t.directory = c.directory;
        // Each case is refused at enqueue, and no update of any kind reaches the log.
        EXPECT_FALSE(enqueue(t)) << c.name;
    }
    EXPECT_TRUE(log->updates.isEmpty());
}

TEST_F(DownloadManagerTest, LeftoverPartsOfAnEarlierRunGoAndShutdownRemovesRunningParts) {
    QDir().mkpath(media);
    for (const char *name : {"old.mp4.part", "keep.mp4"}) {
        QFile f(QDir(media).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // removeLeftovers deletes only ".part" files and answers how many it removed: here 1.
    EXPECT_EQ(BackgroundDownloadManager::removeLeftovers(media), 1);
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("keep.mp4")});

    FakeFile file;
    file.size = 32 * kMiB;
    file.bytesPerSecond = 4 * kMiB;
    const DownloadTask t = task(QStringLiteral("file_s"), serve(QStringLiteral("big.mp4"), file), QStringLiteral("big.mp4"));
    ASSERT_TRUE(enqueue(t));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !log->progress(t.taskId).isEmpty(); }, 30000));
    // shutdown removes the running task's part; an enqueue afterwards is refused.
    manager->shutdown();
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("keep.mp4")});
    EXPECT_FALSE(enqueue(task(QStringLiteral("file_after"), t.url.toString(), QStringLiteral("after.mp4"))));
}

// A cancel taken by the worker after it gave the finished file its name: the task ends cancelled and the file
// goes, also when the same download is asked for again at once (that run then finishes under the same name).
TEST_F(DownloadManagerTest, ACancelArrivingAsTheFileIsFinishedRemovesTheFinishedFile) {
    const struct {
        const char *name;
        bool askedAgain;
    } cases[] = {{"cancelled", false}, {"asked for again at once", true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        FakeFile file;
        file.size = 2 * kMiB + 5;
        file.seed = quint32(30 + n);
        const QString name = QStringLiteral("Late%1.mp4").arg(n);
        const DownloadTask t = task(QStringLiteral("file_late%1").arg(n), serve(name, file), name);
        const QString finished = QDir(media).filePath(name);
        std::optional<QCoro::Task<void>> cancelling;
        log->onUpdate = [&](const TaskUpdate &u) {
            // Acts once, for this task only, at the progress of 1.0.
            if (cancelling || u.task.taskId != t.taskId || !u.progress || *u.progress < 1.0) return;
            // The last progress comes just before the rename: this thread waits until the file has its name, so
            // the worker takes the cancel after it has finished.
            QDeadlineTimer deadline(30000);
            while (!QFileInfo::exists(finished) && !deadline.hasExpired()) QThread::msleep(1);
            ASSERT_TRUE(QFileInfo::exists(finished));
            // The cancel task is kept and awaited only later, so this callback returns without
            // waiting for it.
            cancelling = manager->cancelTasksWithGroup(t.group);
            // Answered at once (nothing here waits), while the cancel is still on its way.
            if (c.askedAgain) EXPECT_TRUE(enqueue(t));
        };
        ASSERT_TRUE(enqueue(t));
        ASSERT_TRUE(testsupport::spinUntil([&] { return cancelling.has_value(); }, 30000));
        log->onUpdate = nullptr;
        // The cancel is awaited here, once the update callback has been cleared.
        runVoid(std::move(*cancelling));
        using S = TaskStatus;
        if (!c.askedAgain) {
            EXPECT_EQ(log->statuses(t.taskId), (QList<S>{S::enqueued, S::running, S::canceled}));
            // The cancel removed the finished file, so the task holds no path and no reserved
            // names.
            EXPECT_EQ(manager->status(t.taskId), std::optional<S>(S::canceled));
            EXPECT_FALSE(manager->completedFilePath(t.taskId));
            EXPECT_TRUE(manager->reservedFiles(t.taskId).isEmpty());
            EXPECT_TRUE(filesIn(media).isEmpty());
        } else {
            // The second run starts over: enqueued and running again, then complete under the same
            // name, since the cancel removed the first run's file.
            ASSERT_TRUE(testsupport::spinUntil([&] { return manager->status(t.taskId) == std::optional<S>(S::complete); }, 30000));
            EXPECT_EQ(log->statuses(t.taskId), (QList<S>{S::enqueued, S::running, S::enqueued, S::running, S::complete}));
            EXPECT_EQ(manager->completedFilePath(t.taskId), finished);
            EXPECT_EQ(filesIn(media), QStringList{name});
            EXPECT_EQ(fileSha256(finished), sha256(file.bytes(0, file.size)));
            ASSERT_TRUE(QFile::remove(finished));
        }
    }
}

// The file takes the name reserved for it at the start, never another: not an earlier one that frees up meanwhile,
// and not a later one when another file has taken it (the task then fails and that file stays as it was).
TEST_F(DownloadManagerTest, AFileFinishesUnderTheNameItReserved) {
    const struct {
        const char *name;
        bool freeEarlier;  // the file that made the task take "_2" goes while it runs
        bool takeReserved; // another file appears under the reserved name while it runs
    } cases[] = {{"an earlier name frees up", true, false}, {"the reserved name is taken", false, true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        QDir().mkpath(media);
        const QString name = QStringLiteral("R%1.mp4").arg(n);
        const QString first = QDir(media).filePath(name);
        // The "_2" name is the one this task takes, because the name it asks for is already taken
        // by the file written just below.
        const QString reserved = QDir(media).filePath(QStringLiteral("R%1_2.mp4").arg(n));
        {
            QFile f(first);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("another film");
        }
        FakeFile file;
        file.size = kMiB + 3;
        file.seed = quint32(40 + n);
        // Held back until the files are arranged, so that the task cannot finish before.
        auto hold = std::make_shared<fakes::FakeHold>();
        server().route("GET", QStringLiteral("/media/") + name, [file, hold](const FakeRequest &request) {
            return FakeReply::file(file, request).heldBy(hold);
        });
        const DownloadTask t = task(QStringLiteral("file_res%1").arg(n), server().origin() + "/media/" + name, name);
        ASSERT_TRUE(enqueue(t));
        // The name is reserved at enqueue: the final path and its ".part", both with "_2".
        EXPECT_EQ(manager->reservedFiles(t.taskId), (QStringList{reserved, reserved + QStringLiteral(".part")}));
        if (c.freeEarlier) ASSERT_TRUE(QFile::remove(first));
        if (c.takeReserved) {
            QFile f(reserved);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("a newcomer");
        }
        // The server holds the request until released, so the files are arranged while the task is
        // waiting for its answer.
        ASSERT_TRUE(testsupport::spinUntil([&] { return hold->waiting() > 0; }, 30000));
        hold->release();
        ASSERT_TRUE(log->waitForEnd(t.taskId));
        if (c.freeEarlier) {
            EXPECT_EQ(*log->ending(t.taskId)->status, TaskStatus::complete);
            EXPECT_EQ(manager->completedFilePath(t.taskId), reserved);
            // Once finished, the task reserves only its final file; the ".part" has been renamed
            // into it.
            EXPECT_EQ(manager->reservedFiles(t.taskId), QStringList{reserved});
            EXPECT_EQ(fileSha256(reserved), sha256(file.bytes(0, file.size)));
            EXPECT_FALSE(QFileInfo::exists(first));
        } else {
            EXPECT_EQ(*log->ending(t.taskId)->status, TaskStatus::failed);
            EXPECT_EQ(log->ending(t.taskId)->reason, QStringLiteral("another file took its name"));
            // The newcomer under the reserved name keeps its content, and the task's part is
            // removed.
            QFile f(reserved);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("a newcomer"));
            EXPECT_FALSE(QFileInfo::exists(reserved + QStringLiteral(".part")));
        }
        // Both cases share the media folder, so everything left is removed before the next case.
        for (const QString &left : filesIn(media)) QFile::remove(QDir(media).filePath(left));
    }
}

// Shutting down just after the worker finished a file: the completion it had already sent reaches the owner before
// shutdown returns, so the owner can still record the file.
TEST_F(DownloadManagerTest, ShutdownDeliversTheCompletionTheWorkerHadSent) {
    FakeFile file;
    file.size = kMiB + 9;
    file.seed = 51;
    const DownloadTask t = task(QStringLiteral("file_quit"), serve(QStringLiteral("quit.mp4"), file), QStringLiteral("Quit.mp4"));
    const QString finished = QDir(media).filePath(QStringLiteral("Quit.mp4"));
    bool stopped = false;
    log->onUpdate = [&](const TaskUpdate &u) {
        if (stopped || u.task.taskId != t.taskId || !u.progress || *u.progress < 1.0) return;
        stopped = true;
        QDeadlineTimer deadline(30000);
        while (!QFileInfo::exists(finished) && !deadline.hasExpired()) QThread::msleep(1);
        ASSERT_TRUE(QFileInfo::exists(finished));
        // shutdown is called on this thread from inside the update callback, after the worker
        // renamed the file; the checks just after show that the completion had arrived before
        // shutdown returned.
        manager->shutdown();
        // Nothing has run this thread's queue since.
        EXPECT_TRUE(log->statuses(t.taskId).contains(TaskStatus::complete));
        EXPECT_EQ(manager->completedFilePath(t.taskId), finished);
    };
    ASSERT_TRUE(enqueue(t));
    ASSERT_TRUE(testsupport::spinUntil([&] { return stopped; }, 30000));
    log->onUpdate = nullptr;
    // The finished file stays after shutdown; unlike a running task's part, it is not removed.
    EXPECT_EQ(fileSha256(finished), sha256(file.bytes(0, file.size)));
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("Quit.mp4")});
}

// A server that stops sending without closing: the attempt ends after the manager's transfer timeout and is
// retried from where it stopped while retries are left, else the task fails and its ".part" goes.
TEST_F(DownloadManagerTest, AStalledTransferEndsAfterTheTimeoutAndIsResumedOrFails) {
    BackgroundDownloadManager::Settings settings;
    settings.extraCaCertificates = s_services->caCertificates();
    settings.retryDelay = std::chrono::milliseconds(5);
    // Long enough that a slow handshake of the retry on a busy machine is not taken for a stall.
    settings.transferTimeout = std::chrono::milliseconds(2000);
    // The log refers to the manager it was built on, so it is dropped before that manager is
    // replaced and then rebuilt on the new one.
    log.reset();
    manager = std::make_unique<BackgroundDownloadManager>(settings);
    log = std::make_unique<UpdateLog>(*manager);
    const struct {
        const char *name;
        int retries;
        TaskStatus end;
    } cases[] = {{"resumed", 1, TaskStatus::complete}, {"failed", 0, TaskStatus::failed}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeFile file;
        file.size = 3 * kMiB;
        file.seed = 77;
        // The server stops sending after 1048576 + 12345 = 1060921 bytes without closing the
        // connection.
        file.stallAfter = kMiB + 12345;
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".mp4");
        const DownloadTask t = task(QStringLiteral("file_") + QString::fromLatin1(c.name), serve(name, file), name, c.retries);
        ASSERT_EQ(download(t), c.end);
        const QList<FakeRequest> sent = requestsFor(name);
        // One request plus one per retry: 2 for the resumed case, 1 for the failed one.
        ASSERT_EQ(sent.size(), c.retries + 1);
        if (c.end == TaskStatus::complete) {
            // The retry resumes from what reached the file before the stall (at most what was sent; how much of
            // it was written by then depends on the machine's pace).
            const QByteArray range = sent[1].header("Range");
            ASSERT_TRUE(range.startsWith("bytes=") && range.endsWith('-')) << range.constData();
            // mid(6, size - 7) drops "bytes=" and the trailing "-", leaving the offset the retry
            // resumes from.
            const qint64 from = range.mid(6, range.size() - 7).toLongLong();
            EXPECT_GT(from, 0);
            EXPECT_LE(from, kMiB + 12345);
            EXPECT_EQ(fileSha256(QDir(media).filePath(name)), sha256(file.bytes(0, file.size)));
        } else {
            EXPECT_FALSE(log->ending(t.taskId)->reason.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(QDir(media).filePath(name + QStringLiteral(".part"))));
        }
    }
}

// A long title's name is cut to fit its ".part"; the manager answers the files it holds by that cut name.
TEST_F(DownloadManagerTest, ATaskAnswersTheFilesItHoldsByTheNameItReserved) {
    FakeFile file;
    file.size = 32 * kMiB;
    file.bytesPerSecond = 4 * kMiB;
    const QString url = serve(QStringLiteral("long_name.mp4"), file);
    // 300 characters plus "_720p.mp4" gives a 309-character name, so the manager has to cut it.
    const QString longName = QString(300, QLatin1Char('L')) + QStringLiteral("_720p.mp4");
    const DownloadTask a = task(QStringLiteral("file_long1"), url, longName);
    const DownloadTask b = task(QStringLiteral("file_long2"), url, longName);
    EXPECT_TRUE(manager->reservedFiles(a.taskId).isEmpty());
    ASSERT_TRUE(enqueue(a));
    ASSERT_TRUE(enqueue(b));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !log->progress(a.taskId).isEmpty() && !log->progress(b.taskId).isEmpty(); }, 30000));
    const QStringList held = manager->reservedFiles(a.taskId) + manager->reservedFiles(b.taskId);
    // Each task reserves two files: its final name and that name's ".part".
    ASSERT_EQ(held.size(), 4);
    QStringList parts;
    for (const QString &path : held) {
        EXPECT_EQ(QFileInfo(path).path(), media);
        // Every reserved name, ".part" included, fits in 255 bytes of UTF-8.
        EXPECT_LE(QFileInfo(path).fileName().toUtf8().size(), 255);
        if (path.endsWith(QLatin1String(".part"))) parts.append(QFileInfo(path).fileName());
    }
    parts.sort();
    // The parts on disk are exactly the ones the manager reports.
    EXPECT_EQ(filesIn(media), parts);
    runVoid(manager->cancelTasksWithGroup(a.group));
    // Once cancelled, the task answers no reserved files.
    EXPECT_TRUE(manager->reservedFiles(a.taskId).isEmpty());
}

}  // namespace
