// A download from the title's request to the stored record: DownloadsBloc, the file-download service and the
// process's BackgroundDownloadManager against the loopback MovieBox fake, with the host's notification service
// over a fake notification server on a private session bus.
#include "../../host/dbus/dbus_test_support.h"
#include "../../core/downloads/download_test_support.h"

#include "core/bloc/state_recorder.h"
#include "core/constants/env.h"
#include "core/platform/local_notifications_client.h"
#include "core/platform/platform_directories.h"
#include "core/services/box.h"
#include "core/services/media_folder.h"
#include "fakes/fake_services.h"
#include "fakes/playback_routes.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_notification_service.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "services/local_notifications.h"
#include "termination_signals.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

using downloadtest::fileSha256;
using downloadtest::filesIn;
using downloadtest::sha256;
using fakes::FakeFile;
using fakes::FakeReply;
using fakes::FakeRequest;

constexpr qint64 kMiB = 1024 * 1024;
const QString kSite = QStringLiteral("moviebox.example");

// How QuittingAsADownloadFinishesStillRecordsIt ends its process: the first request ("quit" is
// QCoreApplication::quit), and the signal that follows once the application has begun to quit, if any.
struct QuitEnding {
    const char *first;
    const char *second;
};
constexpr QuitEnding kQuitEndings[] = {
    {"quit", nullptr}, {"quit", "term"}, {"term", "term"}, {"term", "hup"}, {"hup", nullptr}, {"int", nullptr},
};

int signalNamed(const QByteArray &name) {
    if (name == "term") return SIGTERM;
    if (name == "hup") return SIGHUP;
    if (name == "int") return SIGINT;
    return 0;
}

class DownloadsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process of one ending of QuittingAsADownloadFinishesStillRecordsIt: the program's own handling of
        // termination signals, and the second signal sent the moment quitting begins, ahead of every other
        // handler of it (the download manager's and the store's are connected below).
        if (const QByteArray ending = qgetenv("ZEN_QUIT_AS_A_DOWNLOAD_FINISHES"); !ending.isEmpty()) {
            host::quitOnTerminationSignals();
            if (const int second = signalNamed(ending.split('+').value(1)))
                QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [second] { ::kill(::getpid(), second); });
        }
        s_services = new fakes::FakeServices();
        BackgroundDownloadManager::instance().addCaCertificates(s_services->caCertificates());
    }
    static void TearDownTestSuite() {
        delete s_services;
        s_services = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(notifyd->running());
        subscribeDownloadNotificationActions();  // on this test's host
        s_services->reset();
        Env::loadFromString(s_services->envText());
        ASSERT_TRUE(m_home.isValid());
        m_home.useAsDataHome();
        m_home.openBoxesIn(PlatformDirectories::documentsPath());
        media = MediaFolder::path();
        DownloadsBloc::Parts parts;
        parts.downloader = std::make_shared<DirectFileDownloaderService>(nullptr, kSite);
        bloc = std::make_shared<DownloadsBloc>(std::make_shared<DownloadsRepository>(), parts);
        recorder = std::make_unique<StateRecorder<DownloadsBloc>>(*bloc);
        bloc->add(DownloadsLoadRequested{});
        ASSERT_TRUE(recorder->waitForCount(1));
    }
    void TearDown() override {
        recorder.reset();
        if (bloc) bloc->close();
        bloc.reset();
        m_home.leave();
        Env::reset();
    }

    QString serve(const QString &name, const FakeFile &file) {
        s_services->movieBox().route("GET", QStringLiteral("/media/") + name,
                                     [file](const FakeRequest &request) { return FakeReply::file(file, request); });
        return s_services->movieBox().origin() + QStringLiteral("/media/") + name;
    }

    void request(qint64 id, const QString &title, const QString &url, const QString &quality) {
        bloc->add(DownloadMovieRequested{id, title, std::nullopt, QStringLiteral("movie"), url, quality, std::nullopt,
                                         std::nullopt});
    }

    const DownloadsLoaded *loaded() const { return std::get_if<DownloadsLoaded>(&bloc->state()); }
    bool running(const QString &key) const { return loaded() && loaded()->activeDownloads.contains(key); }

    QList<QJsonObject> calls(const char *method) const {
        QList<QJsonObject> out;
        for (const auto &c : notifyd->controlJson(QStringLiteral("Calls")).array())
            if (c.toObject()["method"] == QLatin1String(method)) out.append(c.toObject());
        return out;
    }

    static inline fakes::FakeServices *s_services = nullptr;
    std::unique_ptr<dbustest::FakeServer> notifyd = std::make_unique<dbustest::FakeServer>(
        QStringLiteral(FAKE_NOTIFYD), QStringLiteral("org.freedesktop.Notifications"));
    dbustest::Host host{"local_notifications", host::registerLocalNotifications};
    QString media;
    std::shared_ptr<DownloadsBloc> bloc;
    std::unique_ptr<StateRecorder<DownloadsBloc>> recorder;

private:
    testsupport::TestHome m_home;
};

TEST_F(DownloadsEndToEnd, SixteenMegabytesBecomeARecordAndAByteIdenticalFileWithNotificationsInStep) {
    FakeFile file;
    file.size = 16 * kMiB;
    file.seed = 2024;
    const QString url = serve(QStringLiteral("night_train.mp4"), file);
    const QString key = QStringLiteral("550_1080p_0_0");
    recorder->clear();
    request(550, QStringLiteral("Night-Train: Part 2"), url, QStringLiteral("1080p"));
    ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        return l && !l->items.isEmpty();
    }, 60000));

    // The entry showed at once at 0, its progress never went down, and it left the map with the record.
    const auto &states = recorder->states();
    ASSERT_FALSE(states.empty());
    const ActiveDownload *first = std::get<DownloadsLoaded>(states.front()).activeDownloads.find(key);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->progress, 0.0);
    double last = 0;
    for (const DownloadsState &s : states) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        if (!l) continue;
        if (const ActiveDownload *d = l->activeDownloads.find(key)) {
            EXPECT_GE(d->progress, last);
            last = d->progress;
        }
    }
    EXPECT_GT(last, 0.5);
    const DownloadsLoaded &done = *loaded();
    EXPECT_FALSE(done.activeDownloads.contains(key));
    ASSERT_EQ(done.items.size(), 1);
    const DownloadModel record = done.items.first();
    EXPECT_EQ(record.title, QStringLiteral("Night-Train: Part 2"));
    EXPECT_EQ(record.filePath, QDir(media).filePath(QStringLiteral("NightTrain_Part_2_1080p.mp4")));
    EXPECT_EQ(fileSha256(record.filePath), sha256(file.bytes(0, file.size)));
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("NightTrain_Part_2_1080p.mp4")});
    EXPECT_EQ(record.fileSize, QStringLiteral("16 MB"));

    // The three fixed headers, none of the playback ones.
    const QList<FakeRequest> sent = s_services->movieBox().requestsTo(QStringLiteral("/media/night_train.mp4"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("User-Agent"), QByteArray(DirectFileDownloaderService::kUserAgent));
    EXPECT_EQ(sent[0].header("Referer"), QByteArray("https://moviebox.example/"));
    EXPECT_EQ(sent[0].header("Origin"), QByteArray("https://moviebox.example"));
    for (const auto &[name, value] : fakes::movieBoxMediaHeaders()) {
        if (name != "User-Agent" && name != "Referer" && name != "Origin") {
            EXPECT_FALSE(sent[0].hasHeader(name)) << name.constData();
        }
    }

    // One progress notification, replaced in place, then closed; "Download Complete" with urgency 1.
    ASSERT_TRUE(testsupport::spinUntil([&] { return !calls("Notify").isEmpty() &&
                                                    calls("Notify").last()["summary"] == QLatin1String("Download Complete"); },
                                       10000));
    const QList<QJsonObject> notify = calls("Notify");
    ASSERT_GE(notify.size(), 3);
    const qint64 progressId = notify.first()["id"].toInteger();
    for (qsizetype i = 0; i + 1 < notify.size(); ++i) {
        EXPECT_EQ(notify[i]["id"].toInteger(), progressId);
        EXPECT_EQ(notify[i]["summary"], QStringLiteral("Downloading Night-Train: Part 2 (1080p)"));
        EXPECT_EQ(notify[i]["hints"].toObject()["urgency"].toObject()["value"].toInt(), 0);
        EXPECT_EQ(notify[i]["actions"].toArray(), (QJsonArray{"cancel_download", "Cancel"}));
    }
    EXPECT_EQ(notify.first()["body"], QStringLiteral("0% completed"));
    const QJsonObject complete = notify.last();
    EXPECT_NE(complete["id"].toInteger(), progressId);
    EXPECT_EQ(complete["body"], QStringLiteral("Night-Train: Part 2 (1080p) is ready for offline playback"));
    EXPECT_EQ(complete["hints"].toObject()["urgency"].toObject()["value"].toInt(), 1);
    const QList<QJsonObject> closed = calls("CloseNotification");
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.first()["id"].toInteger(), progressId);
}

// Three ways to cancel a running download: each ends with the key out of the map, the task canceled, no ".part",
// no record and the progress notification gone.
TEST_F(DownloadsEndToEnd, CancellingFromTheCardTheNotificationOrTheEvent) {
    enum class Way { Card, Notification, Event };
    int n = 0;
    for (Way way : {Way::Card, Way::Notification, Way::Event}) {
        SCOPED_TRACE(int(way));
        ++n;
        FakeFile file;
        file.size = 32 * kMiB;
        file.seed = quint32(n);
        file.bytesPerSecond = 4 * kMiB;
        const QString url = serve(QStringLiteral("slow%1.mp4").arg(n), file);
        const QString key = QStringLiteral("%1_720p_0_0").arg(n);
        request(n, QStringLiteral("Slow %1").arg(n), url, QStringLiteral("720p"));
        ASSERT_TRUE(testsupport::spinUntil([&] {
            return loaded() && loaded()->activeDownloads.find(key) && loaded()->activeDownloads.find(key)->progress > 0;
        }, 30000));
        ASSERT_TRUE(testsupport::spinUntil([&] {
            for (const QJsonObject &c : calls("Notify"))
                if (c["summary"].toString().contains(QStringLiteral("Slow %1").arg(n))) return true;
            return false;
        }, 10000));
        qint64 serverId = 0;
        for (const QJsonObject &c : calls("Notify"))
            if (c["summary"].toString().contains(QStringLiteral("Slow %1").arg(n))) serverId = c["id"].toInteger();
        const int closedBefore = int(calls("CloseNotification").size());

        if (way == Way::Notification)
            notifyd->control(QStringLiteral("EmitAction"), {uint(serverId), QStringLiteral("cancel_download")});
        else
            bloc->add(DownloadCancelled{key});
        if (way != Way::Notification) {
            EXPECT_FALSE(running(key));  // at once
        }
        ASSERT_TRUE(testsupport::spinUntil([&] {
            return !running(key) && BackgroundDownloadManager::instance().status(QStringLiteral("file_") + key) ==
                                        std::optional<TaskStatus>(TaskStatus::canceled);
        }, 20000));
        ASSERT_TRUE(testsupport::spinUntil([&] { return int(calls("CloseNotification").size()) > closedBefore; }, 10000));
        EXPECT_TRUE(testsupport::spinUntil([&] { return filesIn(media).isEmpty(); }))
            << filesIn(media).join(u',').toStdString();
        EXPECT_TRUE(loaded()->items.isEmpty());
        // A second cancel finds nothing and does no harm.
        bloc->add(DownloadCancelled{key});
        // Only to see that nothing starts again.
        testsupport::spinFor(50);
        EXPECT_FALSE(running(key));
    }
}

// A cancel from the card timed at the finish (the worker has given the file its name, the holder has not heard of
// it yet): the download ends cancelled and no file stays in the media folder without a record.
TEST_F(DownloadsEndToEnd, ACancelTimedAtTheFinishLeavesNoFileWithoutARecord) {
    FakeFile file;
    file.size = 3 * kMiB;
    file.seed = 41;
    const QString key = QStringLiteral("41_720p_0_0");
    const QString finished = QDir(media).filePath(QStringLiteral("At_The_Finish_720p.mp4"));
    bool cancelled = false;
    QObject context;
    QObject::connect(&BackgroundDownloadManager::instance(), &BackgroundDownloadManager::updated, &context,
                     [&](const TaskUpdate &u) {
                         if (cancelled || u.task.group != key || !u.progress || *u.progress < 1.0) return;
                         // The last progress comes just before the rename: this thread waits until the file has
                         // its name, so the cancel reaches the worker after the finish.
                         QDeadlineTimer deadline(30000);
                         while (!QFileInfo::exists(finished) && !deadline.hasExpired()) QThread::msleep(1);
                         ASSERT_TRUE(QFileInfo::exists(finished));
                         cancelled = true;
                         bloc->add(DownloadCancelled{key});
                     });
    request(41, QStringLiteral("At The Finish"), serve(QStringLiteral("finish.mp4"), file), QStringLiteral("720p"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return cancelled; }, 30000));
    EXPECT_FALSE(running(key));
    ASSERT_TRUE(testsupport::spinUntil([&] {
        const auto status = BackgroundDownloadManager::instance().status(QStringLiteral("file_") + key);
        return status == std::optional<TaskStatus>(TaskStatus::complete) ||
               status == std::optional<TaskStatus>(TaskStatus::canceled);
    }, 20000));
    EXPECT_EQ(BackgroundDownloadManager::instance().status(QStringLiteral("file_") + key),
              std::optional<TaskStatus>(TaskStatus::canceled));
    EXPECT_TRUE(testsupport::spinUntil([&] { return filesIn(media).isEmpty(); }))
        << filesIn(media).join(u',').toStdString();
    recorder->clear();
    bloc->add(DownloadsLoadRequested{});
    ASSERT_TRUE(recorder->waitForCount(1));
    EXPECT_TRUE(loaded()->items.isEmpty());
    EXPECT_EQ(loaded()->storageUsed, QStringLiteral("0 MB"));
    EXPECT_FALSE(running(key));
}

// Quitting the moment a download has its final name, in a process of its own with the program's handling of
// termination signals, each way a program is ended in turn: by the time the application has quit, the record is in
// the box (the file is listed, not left behind unknown). A second request that comes while the application quits
// (a logout closes the window and then sends SIGTERM; a session's end sends SIGTERM and SIGHUP, or SIGTERM twice)
// changes nothing: the record written at quit is not cut short, and the process is not ended by the signal.
TEST_F(DownloadsEndToEnd, QuittingAsADownloadFinishesStillRecordsIt) {
    const QByteArray ending = qgetenv("ZEN_QUIT_AS_A_DOWNLOAD_FINISHES");
    if (ending.isEmpty()) {
        for (const QuitEnding &e : kQuitEndings) {
            SCOPED_TRACE(e.first + (e.second ? std::string(" then ") + e.second : std::string()));
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZEN_QUIT_AS_A_DOWNLOAD_FINISHES"),
                       QString::fromLatin1(e.first) + QLatin1Char('+') + QString::fromLatin1(e.second ? e.second : ""));
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=DownloadsEndToEnd.QuittingAsADownloadFinishesStillRecordsIt")});
            ASSERT_TRUE(child.waitForFinished(120000));
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by signal " << child.exitCode();
            EXPECT_EQ(child.exitCode(), 0);
        }
        return;
    }
    const int firstSignal = signalNamed(ending.split('+').value(0));
    FakeFile file;
    file.size = 3 * kMiB;
    file.seed = 42;
    const QString key = QStringLiteral("42_720p_0_0");
    const QString finished = QDir(media).filePath(QStringLiteral("Last_Train_720p.mp4"));
    bool quitting = false;
    QObject context;
    QObject::connect(&BackgroundDownloadManager::instance(), &BackgroundDownloadManager::updated, &context,
                     [&](const TaskUpdate &u) {
                         if (quitting || u.task.group != key || !u.progress || *u.progress < 1.0) return;
                         // The last progress comes just before the rename: quit once the file has its name.
                         QDeadlineTimer deadline(30000);
                         while (!QFileInfo::exists(finished) && !deadline.hasExpired()) QThread::msleep(1);
                         quitting = true;
                         if (firstSignal) ::kill(::getpid(), firstSignal);
                         else QCoreApplication::quit();
                     });
    request(42, QStringLiteral("Last Train"), serve(QStringLiteral("last.mp4"), file), QStringLiteral("720p"));
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // Nothing has run since the application quit.
    ASSERT_TRUE(quitting);
    const std::shared_ptr<Box> box = Boxes::box(QString::fromLatin1(DownloadsRepository::kBoxName));
    const engine::Value record = box->get(BoxKey(key));
    ASSERT_TRUE(record.isMap());
    EXPECT_EQ(DownloadModel::fromJson(record.toMap()).filePath, finished);
    EXPECT_EQ(fileSha256(finished), sha256(file.bytes(0, file.size)));
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("Last_Train_720p.mp4")});
}

// A plain tap, another action or a "Cancel" without a payload leaves the running download and its notification.
TEST_F(DownloadsEndToEnd, OnlyACancelActionWithAPayloadCancels) {
    FakeFile file;
    file.size = 32 * kMiB;
    file.bytesPerSecond = 2 * kMiB;
    const QString key = QStringLiteral("31_720p_0_0");
    request(31, QStringLiteral("Keeps Going"), serve(QStringLiteral("keeps.mp4"), file), QStringLiteral("720p"));
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return !calls("Notify").isEmpty() && BackgroundDownloadManager::instance().status(QStringLiteral("file_") + key) ==
                                                 std::optional<TaskStatus>(TaskStatus::running);
    }, 30000));
    const int id = DownloadNotificationService::getSafeNotificationId(key);
    const struct {
        const char *action;
        QString payload;
    } taps[] = {{"default", key}, {"open", key}, {"", key}, {"cancel_download", QString()}};
    for (const auto &tap : taps) {
        SCOPED_TRACE(tap.action);
        const auto outcome = dbustest::run(notificationTapBackground({id, QString::fromLatin1(tap.action), tap.payload}));
        EXPECT_TRUE(outcome.finished);
    }
    EXPECT_TRUE(running(key));
    EXPECT_EQ(BackgroundDownloadManager::instance().status(QStringLiteral("file_") + key),
              std::optional<TaskStatus>(TaskStatus::running));
    EXPECT_TRUE(calls("CloseNotification").isEmpty());
    bloc->add(DownloadCancelled{key});
    ASSERT_TRUE(testsupport::spinUntil([&] { return !calls("CloseNotification").isEmpty(); }, 20000));
}

// Asked for again a moment after its cancel: the new download runs to its record; the late word of the cancelled
// one neither removes it nor closes its notification.
TEST_F(DownloadsEndToEnd, ADownloadAskedForAgainRightAfterItsCancelIsNotSwallowed) {
    FakeFile file;
    file.size = 6 * kMiB;
    file.seed = 9;
    file.bytesPerSecond = 4 * kMiB;
    const QString url = serve(QStringLiteral("again.mp4"), file);
    const QString key = QStringLiteral("32_720p_0_0");
    request(32, QStringLiteral("Again"), url, QStringLiteral("720p"));
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return loaded() && loaded()->activeDownloads.find(key) && loaded()->activeDownloads.find(key)->progress > 0;
    }, 30000));
    bloc->add(DownloadCancelled{key});
    request(32, QStringLiteral("Again"), url, QStringLiteral("720p"));
    EXPECT_TRUE(running(key));
    ASSERT_TRUE(testsupport::spinUntil([&] { return loaded() && !loaded()->items.isEmpty(); }, 60000))
        << "running: " << running(key);
    EXPECT_FALSE(running(key));
    EXPECT_EQ(fileSha256(loaded()->items.first().filePath), sha256(file.bytes(0, file.size)));
    EXPECT_EQ(filesIn(media), QStringList{QStringLiteral("Again_720p.mp4")});
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return !calls("Notify").isEmpty() && calls("Notify").last()["summary"] == QLatin1String("Download Complete");
    }, 10000));
}

// Quitting with notifications shown, one update still on its way: every one is closed before the process ends.
TEST(DownloadNotificationsAtQuit, EveryShownNotificationIsClosed) {
    if (qgetenv("ZEN_QUIT_WITH_NOTIFICATIONS") == "1") {
        dbustest::Host host{"local_notifications", host::registerLocalNotifications};
        subscribeDownloadNotificationActions();
        DownloadNotificationService &service = DownloadNotificationService::instance();
        dbustest::run(service.showProgress(QStringLiteral("1_720p_0_0"), 10, QStringLiteral("One (720p)")));
        dbustest::run(service.showProgress(QStringLiteral("2_720p_0_0"), 20, QStringLiteral("Two (720p)")));
        static_cast<void>(service.showProgress(QStringLiteral("1_720p_0_0"), 11, QStringLiteral("One (720p)")));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        return;
    }
    dbustest::FakeServer notifyd(QStringLiteral(FAKE_NOTIFYD), QStringLiteral("org.freedesktop.Notifications"));
    ASSERT_TRUE(notifyd.running());
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEN_QUIT_WITH_NOTIFICATIONS"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DownloadNotificationsAtQuit.EveryShownNotificationIsClosed")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    QSet<qint64> shown;
    QSet<qint64> closed;
    for (const auto &c : notifyd.controlJson(QStringLiteral("Calls")).array()) {
        const QJsonObject call = c.toObject();
        if (call["method"] == QLatin1String("Notify")) shown.insert(call["id"].toInteger());
        if (call["method"] == QLatin1String("CloseNotification")) closed.insert(call["id"].toInteger());
    }
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(closed, shown);
}

TEST(DownloadNotificationIds, TheSameInEveryProcess) {
    const QByteArray key = qgetenv("ZEN_PRINT_NOTIFICATION_ID");
    if (!key.isEmpty()) {
        std::printf("ID=%d\n", DownloadNotificationService::getSafeNotificationId(QString::fromUtf8(key)));
        return;
    }
    const QString keys[] = {QStringLiteral("550_1080p_0_0"), QStringLiteral("1399_720p_2_5"), QStringLiteral("7_Amélie 4K_0_0")};
    for (const QString &k : keys) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEN_PRINT_NOTIFICATION_ID"), k);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DownloadNotificationIds.TheSameInEveryProcess")});
        ASSERT_TRUE(child.waitForFinished(30000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const int at = int(out.indexOf(QStringLiteral("ID=")));
        ASSERT_GE(at, 0) << out.toStdString();
        const int id = out.mid(at + 3).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        EXPECT_EQ(id, DownloadNotificationService::getSafeNotificationId(k));
        EXPECT_GE(id, 0);
        EXPECT_EQ(DownloadNotificationService::completionNotificationId(k), (id + 1) & 0x7fffffff);
    }
    // FNV-1a of "550_1080p_0_0", lowest 31 bits, computed by hand.
    quint32 h = 2166136261u;
    for (char c : QByteArray("550_1080p_0_0")) h = (h ^ quint8(c)) * 16777619u;
    EXPECT_EQ(DownloadNotificationService::getSafeNotificationId(QStringLiteral("550_1080p_0_0")), int(h & 0x7fffffff));
}

}  // namespace
