// DownloadsBloc over the real store in a private documents folder, the loopback MovieBox fake for its sources and
// a scripted file-download service: the running map, progress, completion, cancellation and the face's rows.
#include <algorithm>
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/platform/engine_host.h"
#include "core/platform/local_notifications_client.h"
#include "engine/channels.h"
#include "core/downloads/background_download_manager.h"
#include "core/services/media_folder.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_notification_service.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/downloads/presentation/downloads_face.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"
#include "notification_channel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>

namespace {

using fakes::FakeReply;
using storagetest::run;

const QString kStreams = QStringLiteral("/api/moviebox/streams");

// Accepts or refuses every enqueue as told, holding each answer until the test releases it when asked to.
class ScriptedDownloader : public DirectFileDownloaderService {
public:
    // The base service gets no manager and an empty string; the enqueue override below never calls
    // into the base, so nothing here reaches a real download manager.
    ScriptedDownloader() : DirectFileDownloaderService(nullptr, QString()) {}

    // Records each call as url, title, quality, extension and key, dropping season and episode,
    // then answers without suspending: a task for any key not listed in refused, otherwise
    // nullopt. settle() depends on this immediate answer.
    QCoro::Task<std::optional<DownloadTask>> enqueueDirectDownload(QString url, QString title, QString quality,
                                                                   QString extension, QString key,
                                                                   std::optional<qint64> season,
                                                                   std::optional<qint64> episode) override {
        calls.append(QStringList{url, title, quality, extension, key});
        Q_UNUSED(season);
        Q_UNUSED(episode);
        // refused holds download keys such as "2_480p_0_0". The call is logged above before this
        // check, so refused requests still count towards settle().
        const bool accepted = !refused.contains(key);
        if (accepted) co_return taskFor(key);
        co_return std::nullopt;
    }
    // Builds the task an accepted key gets: taskId is "file_" plus the key and group is the key
    // itself. For example, "8_720p_0_0" gives taskId "file_8_720p_0_0". Tests reuse this to fake
    // manager updates whose group names a running entry.
    static DownloadTask taskFor(const QString &key) {
        DownloadTask task;
        task.taskId = QStringLiteral("file_") + key;
        task.group = key;
        return task;
    }

    // One entry per enqueue, in call order. Index 3 is the extension the bloc chose, and index 4
    // is the key.
    QList<QStringList> calls;
    QStringList refused;
};

// One stream entry as the MovieBox fake returns it. The provider is always "P", and the quality
// defaults to "720p" when not given.
QJsonObject source(const char *url, const char *format, const char *quality = "720p") {
    return {{QStringLiteral("url"), QString::fromLatin1(url)},
            {QStringLiteral("format"), QString::fromLatin1(format)},
            {QStringLiteral("quality"), QString::fromLatin1(quality)},
            {QStringLiteral("provider"), QStringLiteral("P")}};
}

// Wraps the entries under "streams" in compact JSON, the body the streams route answers with.
QByteArray streamsJson(const QJsonArray &items) {
    return QJsonDocument(QJsonObject{{QStringLiteral("streams"), items}}).toJson(QJsonDocument::Compact);
}

// Each test gets a fresh bloc wired to the fixture's fake MovieBox client, the scripted downloader
// and a manager the test can signal directly, with its store opened inside a private test home.
class DownloadsBlocTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        notifications = std::make_unique<NotificationChannel>();
        ASSERT_TRUE(m_home.isValid());
        // The data home has to be in use before the boxes open, so the store's files land inside
        // the test home and not in a real user folder.
        m_home.useAsDataHome();
        m_home.openBoxesIn(m_home.filePath(QStringLiteral("boxes")));
        downloader = std::make_shared<ScriptedDownloader>();
        repository = std::make_shared<DownloadsRepository>();
        DownloadsBloc::Parts parts;
        // The streaming repository shares the fixture's client, so fetchAvailableSources goes to
        // the loopback MovieBox fake and its requests can be inspected afterwards.
        parts.streamingRepository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
        parts.downloader = downloader;
        // The bloc gets only a pointer. The fixture owns the manager, and tests emit
        // manager.updated themselves to play the role of task updates.
        parts.manager = &manager;
        bloc = std::make_shared<DownloadsBloc>(repository, parts);
        // Records every state the bloc emits, from the first one on. Tests inspect and wait on
        // these states.
        recorder = std::make_unique<StateRecorder<DownloadsBloc>>(*bloc);
    }
    // The recorder is dropped first because it observes the bloc. The bloc is closed and released
    // before the home is left and the notification channel is dropped.
    void TearDown() override {
        recorder.reset();
        bloc->close();
        bloc.reset();
        m_home.leave();
        notifications.reset();
        ApiFixture::TearDown();
    }

    // When the bloc is not in DownloadsLoaded this records a non-fatal failure and returns a
    // static empty state, so the caller's field reads still run instead of crashing.
    const DownloadsLoaded &loaded() {
        const auto *l = std::get_if<DownloadsLoaded>(&bloc->state());
        EXPECT_TRUE(l) << "the state is not DownloadsLoaded";
        static const DownloadsLoaded none;
        return l ? *l : none;
    }
    // The title is "Title <id>". The type is "tv" only when a season is given, otherwise "movie".
    // requestsMade is counted before the event is added, so settle() waits for this request too.
    void request(qint64 id, const QString &quality, std::optional<qint64> season = {},
                 std::optional<qint64> episode = {}, const QString &url = QStringLiteral("https://m.example/a.mp4")) {
        ++requestsMade;
        bloc->add(DownloadMovieRequested{id, QStringLiteral("Title %1").arg(id), std::nullopt,
                                         season ? QStringLiteral("tv") : QStringLiteral("movie"), url, quality, season,
                                         episode});
    }
    // Waits until every request so far has reached the downloader (the scripted enqueue answers at once).
    void settle() {
        // Waits until the downloader has seen at least as many enqueues as requests made, refused
        // ones included.
        ASSERT_TRUE(testsupport::spinUntil([&] { return downloader->calls.size() >= requestsMade; }));
        // Lets the bloc handle what follows the downloader's answer, such as dropping a refused
        // key, before the test reads the state.
        QCoreApplication::processEvents();
    }

    // Writes the bytes into the media folder and returns the full path. It stands for the file a
    // finished download would leave.
    QString mediaFile(const QString &name, const QByteArray &bytes) {
        const QString path = QDir(MediaFolder::path()).filePath(name);
        storagetest::writeFile(path, bytes);
        return path;
    }

    BackgroundDownloadManager manager;
    std::unique_ptr<NotificationChannel> notifications;
    std::shared_ptr<ScriptedDownloader> downloader;
    // Counts requests added through request(), for settle().
    qsizetype requestsMade = 0;
    std::shared_ptr<DownloadsRepository> repository;
    std::shared_ptr<DownloadsBloc> bloc;
    std::unique_ptr<StateRecorder<DownloadsBloc>> recorder;

private:
    testsupport::TestHome m_home;
};

// A key is id, quality, season and episode joined by underscores, with 0 for an absent season or
// episode. The quality is used verbatim: spaces and "%1 %2" stay as they are, and an empty quality
// gives "7__0_0".
TEST(DownloadKey, TitleQualitySeasonEpisodeJoinedWithZeroForAbsent) {
    const struct {
        qint64 id;
        const char *quality;
        std::optional<qint64> season, episode;
        const char *key;
    } cases[] = {
        {550, "1080p", std::nullopt, std::nullopt, "550_1080p_0_0"},
        {1399, "720p", 2, 5, "1399_720p_2_5"},
        {1399, "720p", 2, std::nullopt, "1399_720p_2_0"},
        {7, "HD 720p", std::nullopt, 3, "7_HD 720p_0_3"},
        {7, "%1 %2", std::nullopt, std::nullopt, "7_%1 %2_0_0"},
        {7, "", std::nullopt, std::nullopt, "7__0_0"},
    };
    // The free function and the repository's static must agree case by case.
    for (const auto &c : cases) {
        EXPECT_EQ(downloadKey(c.id, QString::fromUtf8(c.quality), c.season, c.episode), QLatin1String(c.key));
        EXPECT_EQ(DownloadsRepository::downloadKey(c.id, QString::fromUtf8(c.quality), c.season, c.episode),
                  QLatin1String(c.key));
    }
    // The face takes the episode as a QVariant, and an invalid QVariant counts as absent, giving
    // 0.
    EXPECT_EQ(DownloadsFace::downloadKey(1399, QStringLiteral("720p"), 2, QVariant()), QStringLiteral("1399_720p_2_0"));
}

// Keeps entries whose address or format names mp4 or mkv, in any letter case, in the order the
// server gave. "a.MP4", format "MKV", "d.mkv?x=1" and "video/mp4" qualify, while hls and webm do
// not.
TEST_F(DownloadsBlocTest, AvailableSourcesAreTheMp4AndMkvOnesInTheRepositoryOrder) {
    const struct {
        const char *name;
        QJsonArray sources;
        QStringList urls;
    } cases[] = {
        {"by address or format, any case",
         {source("https://m/a.MP4", ""), source("https://m/b.m3u8", "hls"), source("https://m/c", "MKV"),
          source("https://m/d.mkv?x=1", ""), source("https://m/e", "video/mp4")},
         {"https://m/a.MP4", "https://m/c", "https://m/d.mkv?x=1", "https://m/e"}},
        {"none downloadable", {source("https://m/a.m3u8", "hls"), source("https://m/b.webm", "webm")}, {}},
        {"empty", {}, {}},
    };
    for (const auto &c : cases) {
        // Each case replaces the route, so every fetch sees only its own list.
        services().movieBox().route("GET", kStreams, FakeReply::json(streamsJson(c.sources)));
        QStringList urls;
        // run drives the coroutine to completion.
        for (const MovieBoxSource &s : run(bloc->fetchAvailableSources(42, QStringLiteral("movie"))))
            urls.append(s.url);
        EXPECT_EQ(urls, c.urls) << c.name;
    }
    // A server error and a body that is not JSON both give an empty list instead of a failure.
    services().movieBox().route("GET", kStreams, FakeReply::empty(500));
    EXPECT_TRUE(run(bloc->fetchAvailableSources(42, QStringLiteral("movie"))).isEmpty());
    services().movieBox().route("GET", kStreams, FakeReply::json(QByteArray("not json")));
    EXPECT_TRUE(run(bloc->fetchAvailableSources(42, QStringLiteral("movie"))).isEmpty());
}

TEST_F(DownloadsBlocTest, ARequestShowsAtOnceAtZeroAndARefusedOneRemovesOnlyItsKey) {
    // Only request 2's key is refused.
    downloader->refused = {QStringLiteral("2_480p_0_0")};
    request(1, QStringLiteral("720p"));
    // A state is recorded as soon as the request is added, before the downloader answers. With
    // nothing stored, storage shows "0 MB".
    ASSERT_FALSE(recorder->states().empty());
    EXPECT_EQ(std::get<DownloadsLoaded>(recorder->states().front()).storageUsed, QStringLiteral("0 MB"));
    request(2, QStringLiteral("480p"));
    settle();
    // The refused request's key is gone from the map, and request 1 is untouched.
    EXPECT_EQ(loaded().activeDownloads.keys(), QStringList{QStringLiteral("1_720p_0_0")});
    ASSERT_EQ(downloader->calls.size(), 2);
    EXPECT_EQ(downloader->calls[0][3], QStringLiteral("mp4"));

    // The same title and quality again: still one entry, in its place, back at 0, and a second enqueue.
    request(3, QStringLiteral("1080p"));
    // Moves key 1 to 0.4 so the reset by the repeated request can be seen.
    bloc->add(DownloadProgressUpdated{QStringLiteral("1_720p_0_0"), 0.4});
    // Same id and quality with no season or episode gives the same key "1_720p_0_0", even though
    // the address differs.
    request(1, QStringLiteral("720p"), std::nullopt, std::nullopt, QStringLiteral("https://m.example/b.MKV"));
    settle();
    // Still two keys: the repeat does not add a second entry for the same key.
    EXPECT_EQ(loaded().activeDownloads.keys(), (QStringList{QStringLiteral("1_720p_0_0"), QStringLiteral("3_1080p_0_0")}));
    EXPECT_EQ(loaded().activeDownloads.find(QStringLiteral("1_720p_0_0"))->progress, 0.0);
    // Four calls: the repeat is enqueued again rather than ignored.
    ASSERT_EQ(downloader->calls.size(), 4);
    EXPECT_EQ(downloader->calls[3][3], QStringLiteral("mp4"));  // ".MKV" in capitals is not "mkv"
}

// Each fetchAvailableSources call on the face returns a number, and the availableSourcesFetched
// signal carries that number with the filtered sources, so concurrent answers can be told apart.
TEST_F(DownloadsBlocTest, TheFaceListsSourcesAndAnswersWithItsRequestNumber) {
    services().movieBox().route("GET", kStreams,
                                FakeReply::json(streamsJson({source("https://m/a.mp4", "mp4", "1080p"),
                                                             source("https://m/b.m3u8", "hls", "720p")})));
    // The face observes the shared bloc.
    DownloadsFace face(bloc, false);
    QSignalSpy answers(&face, &DownloadsFace::availableSourcesFetched);
    // The tv fetch passes season 1 and episode 2, and these must reach the server as query items.
    const int first = face.fetchAvailableSources(42, QStringLiteral("tv"), 1, 2);
    const int second = face.fetchAvailableSources(42, QStringLiteral("movie"));
    EXPECT_NE(first, second);
    // Both fetches are in flight at once; this waits up to 10 s for both answers.
    ASSERT_TRUE(testsupport::spinUntil([&] { return answers.size() == 2; }, 10000));
    QSet<int> numbers;
    // Argument 0 is the request number and argument 1 is the list of source maps. The hls entry is
    // filtered out of each answer, leaving only the 1080p mp4.
    for (const QList<QVariant> &answer : answers) {
        numbers.insert(answer[0].toInt());
        const QVariantList sources = answer[1].toList();
        ASSERT_EQ(sources.size(), 1);
        EXPECT_EQ(sources[0].toMap().value(QStringLiteral("url")), QStringLiteral("https://m/a.mp4"));
        EXPECT_EQ(sources[0].toMap().value(QStringLiteral("quality")), QStringLiteral("1080p"));
    }
    // Each number is answered once, and both numbers are answered.
    EXPECT_EQ(numbers, (QSet<int>{first, second}));
    const QList<fakes::FakeRequest> sent = services().movieBox().requestsTo(kStreams);
    ASSERT_EQ(sent.size(), 2);
    // The two go out together, so they may reach the server in either order.
    const auto episode = std::find_if(sent.begin(), sent.end(), [](const fakes::FakeRequest &r) {
        // Picks the episode request by its type, since arrival order is not fixed.
        return r.query.queryItemValue(QStringLiteral("type")) == QLatin1String("tv");
    });
    ASSERT_NE(episode, sent.end());
    EXPECT_EQ(episode->query.queryItemValue(QStringLiteral("season")), QStringLiteral("1"));
    EXPECT_EQ(episode->query.queryItemValue(QStringLiteral("episode")), QStringLiteral("2"));
}

// The address is searched for "mkv" anywhere, even in the query, before "mov", and the search is
// case-sensitive. So "a.mov?x.mkv" gives mkv, "a.MKV" falls back to mp4, and an address with
// neither gives mp4.
TEST(DownloadsExtension, MkvThenMovElseMp4CaseSensitive) {
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.mkv")), QStringLiteral("mkv"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.mov?x.mkv")), QStringLiteral("mkv"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.mov")), QStringLiteral("mov"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.MKV")), QStringLiteral("mp4"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a")), QStringLiteral("mp4"));
}

// Progress for a running key never goes down and is capped at 1. Each change shows a
// low-importance notification under the key's safe id.
TEST_F(DownloadsBlocTest, ProgressOnlyGrowsAndIsHeldBetweenZeroAndOne) {
    request(5, QStringLiteral("720p"));
    settle();
    const QString key = QStringLiteral("5_720p_0_0");
    QList<double> seen;
    // The sequence 0.3, 0.2, 0.5, 1.5 is stored as 0.3, 0.3 (0.2 would be a step back), 0.5 and
    // 1.0 (capped).
    for (double p : {0.3, 0.2, 0.5, 1.5}) {
        bloc->add(DownloadProgressUpdated{key, p});
        seen.append(loaded().activeDownloads.find(key)->progress);
    }
    EXPECT_EQ(seen, (QList<double>{0.3, 0.3, 0.5, 1.0}));
    // Four notifications are expected: the 0% one from the request, then one each for 0.3, 0.5 and
    // 1.5. The 0.2 update shows none.
    testsupport::spinUntil([&] { return notifications->shown().size() >= 4; }, 5000);
    QStringList bodies;
    QList<qint64> bars;
    for (const engine::Value &n : notifications->shown()) {
        bodies.append(n["body"].toString());
        bars.append(n["progress"].toInt());
        // Every progress notice for a key uses the same id, getSafeNotificationId(key), and
        // carries the key as its payload.
        EXPECT_EQ(n["id"].toInt(), DownloadNotificationService::getSafeNotificationId(key));
        EXPECT_EQ(n["title"].toString(), QStringLiteral("Downloading Title 5 (720p)"));
        EXPECT_EQ(n["payload"].toString(), key);
        EXPECT_EQ(n["importance"].toString(), QStringLiteral("low"));
    }
    EXPECT_EQ(bodies, (QStringList{"0% completed", "30% completed", "50% completed", "150% completed"}));
    // The bar values follow the stored progress, so the 1.5 update shows 100, while the body text
    // above reads 150%.
    EXPECT_EQ(bars, (QList<qint64>{0, 30, 50, 100}));
    // Unknown keys change nothing.
    const std::size_t before = recorder->size();
    bloc->add(DownloadProgressUpdated{QStringLiteral("9_x_0_0"), 0.4});
    EXPECT_EQ(recorder->size(), before);
}

// Progress changes update the face's running rows without resetting the model. A completed key
// moves from running to items, where it can be played offline.
TEST_F(DownloadsBlocTest, TheFaceUpdatesRunningRowsInPlaceAndListsFinishedOnes) {
    DownloadsFace face(bloc, false);
    // Spying on resets and inserts shows whether rows are changed in place or rebuilt.
    QSignalSpy resets(face.running(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(face.running(), &QAbstractItemModel::rowsInserted);
    request(5, QStringLiteral("720p"));
    request(6, QStringLiteral("1080p"), 1, 2);
    settle();
    ASSERT_EQ(face.running()->count(), 2);
    bloc->add(DownloadProgressUpdated{QStringLiteral("5_720p_0_0"), 0.5});
    // 0.996 shows as "100%", so the percentage text is rounded, not truncated.
    bloc->add(DownloadProgressUpdated{QStringLiteral("6_1080p_1_2"), 0.996});
    EXPECT_EQ(face.running()->get(0).value(QStringLiteral("percentText")), QStringLiteral("50%"));
    EXPECT_EQ(face.running()->get(1).value(QStringLiteral("percentText")), QStringLiteral("100%"));
    EXPECT_EQ(face.running()->get(1).value(QStringLiteral("key")), QStringLiteral("6_1080p_1_2"));
    // No reset and exactly two inserts, one per request: progress updates change existing rows.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 2);
    // isTitleDownloading matches on the id alone; id 60 has no running download.
    EXPECT_TRUE(face.isTitleDownloading(6));
    EXPECT_FALSE(face.isTitleDownloading(60));

    const QString path = mediaFile(QStringLiteral("Title_5_720p.mp4"), QByteArray(1000, 'x'));
    bloc->add(DownloadCompleted{QStringLiteral("5_720p_0_0"), path});
    // Storing the completed download is asynchronous, so this waits for a state that lists it.
    ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        return l && !l->items.isEmpty();
    }));
    EXPECT_EQ(face.running()->count(), 1);
    ASSERT_EQ(face.items()->count(), 1);
    EXPECT_EQ(face.items()->get(0).value(QStringLiteral("filePath")), path);
    const std::optional<PlayerParams> player = face.playerParams(QStringLiteral("5_720p_0_0"));
    ASSERT_TRUE(player.has_value());
    // The offline subtitle is "Offline Mode • " plus the quality, and the stream address is the
    // local file path.
    EXPECT_EQ(player->subtitle, QStringLiteral("Offline Mode • 720p"));
    EXPECT_EQ(player->streamUrl, path);
    EXPECT_EQ(player->isOffline, true);
    // Key 6 is still running at 1080p, and no finished item has "6_720p_0_0", so no player params
    // exist.
    EXPECT_FALSE(face.playerParams(QStringLiteral("6_720p_0_0")).has_value());
}

// The store delays its write after a completion. A request made during that delay must stay in the
// map when the stored item arrives, and must be stored too when it finishes.
TEST_F(DownloadsBlocTest, ADownloadAskedDuringTheStoresWaitStaysAndIsRecordedToo) {
    bloc->add(DownloadsLoadRequested{});
    // The first state marks the store as loaded before downloads begin.
    ASSERT_TRUE(recorder->waitForCount(1));
    request(1, QStringLiteral("720p"));
    settle();
    const QString first = mediaFile(QStringLiteral("Title_1_720p.mp4"), QByteArray(10, 'a'));
    bloc->add(DownloadCompleted{QStringLiteral("1_720p_0_0"), first});
    // The store waits 150 ms before writing: a second download starts meanwhile.
    request(2, QStringLiteral("480p"));
    ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        return l && l->items.size() == 1;
    }));
    // Key 1's completion landing did not drop key 2, which started during the wait.
    EXPECT_EQ(loaded().activeDownloads.keys(), QStringList{QStringLiteral("2_480p_0_0")});
    const QString second = mediaFile(QStringLiteral("Title_2_480p.mp4"), QByteArray(20, 'b'));
    bloc->add(DownloadCompleted{QStringLiteral("2_480p_0_0"), second});
    ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        return l && l->items.size() == 2;
    }));
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    // Items come newest first: 2 finished after 1.
    EXPECT_EQ(loaded().items[0].id, 2);
    EXPECT_EQ(loaded().items[1].id, 1);
    // "Download Complete" in the slot beside the progress notification, which is removed first.
    testsupport::spinUntil([&] { return notifications->shown().size() >= 4; }, 5000);
    // The last notice is the completion notice for key 2.
    const engine::Value done = notifications->shown().last();
    EXPECT_EQ(done["title"].toString(), QStringLiteral("Download Complete"));
    EXPECT_EQ(done["body"].toString(), QStringLiteral("Title 2 (480p) is ready for offline playback"));
    EXPECT_EQ(done["id"].toInt(), DownloadNotificationService::completionNotificationId(QStringLiteral("2_480p_0_0")));
    EXPECT_EQ(done["importance"].toString(), QStringLiteral("high"));
    // The progress notification for the same key was cancelled as well.
    EXPECT_TRUE(notifications->cancelled().contains(DownloadNotificationService::getSafeNotificationId(QStringLiteral("2_480p_0_0"))));
}

// A completion for a key that is not running stores nothing and leaves its file alone. Completing
// a key that is already stored replaces the old record and deletes the old file.
TEST_F(DownloadsBlocTest, CompletionOfAnUnknownKeyStoresNothingAndARedownloadReplacesTheOldEntryAndFile) {
    bloc->add(DownloadsLoadRequested{});
    ASSERT_TRUE(recorder->waitForCount(1));
    const std::size_t before = recorder->size();
    // Exactly one new state is emitted, and it is identical to the previous one.
    bloc->add(DownloadCompleted{QStringLiteral("77_720p_0_0"), mediaFile(QStringLiteral("stray.mp4"), "x")});
    ASSERT_EQ(recorder->size(), before + 1);  // the state again, unchanged
    EXPECT_TRUE(loaded().items.isEmpty());
    EXPECT_TRUE(run(repository->fetchDownloads()).isEmpty());

    // Requests 9 at 720p, completes it with the given file, then waits for a state with the
    // expected item count and nothing running.
    const auto complete = [&](const QString &file, qsizetype items) {
        request(9, QStringLiteral("720p"));
        settle();
        bloc->add(DownloadCompleted{QStringLiteral("9_720p_0_0"), mediaFile(file, QByteArray(5, 'z'))});
        return recorder->waitUntil([items](const DownloadsState &s) {
            const auto *l = std::get_if<DownloadsLoaded>(&s);
            return l && l->items.size() == items && l->activeDownloads.isEmpty();
        });
    };
    ASSERT_TRUE(complete(QStringLiteral("Title_9_720p.mp4"), 1));
    request(3, QStringLiteral("1080p"));
    settle();
    // A second, unrelated item, so the replacement can be seen to keep it.
    bloc->add(DownloadCompleted{QStringLiteral("3_1080p_0_0"), mediaFile(QStringLiteral("Title_3_1080p.mp4"), "y")});
    ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        return l && l->items.size() == 2;
    }));
    // A state recorded earlier already has two items and an empty map, so without clearing, the
    // wait below could succeed on that state before the re-download is stored.
    recorder->clear();
    ASSERT_TRUE(complete(QStringLiteral("Title_9_720p_2.mp4"), 2));
    // The replacement is first in the list and points at the new file.
    EXPECT_EQ(loaded().items[0].filePath, QDir(MediaFolder::path()).filePath(QStringLiteral("Title_9_720p_2.mp4")));
    EXPECT_EQ(loaded().items[1].id, 3);
    // The replaced record's file is gone; the stray file of an unknown key stays where it was.
    EXPECT_FALSE(QFile::exists(QDir(MediaFolder::path()).filePath(QStringLiteral("Title_9_720p.mp4"))));
    EXPECT_TRUE(QFile::exists(QDir(MediaFolder::path()).filePath(QStringLiteral("stray.mp4"))));
    // The store holds two records, not three: the old record for key 9 was replaced.
    EXPECT_EQ(run(repository->fetchDownloads()).size(), 2);
}

// Cancelling reaches the notification even for a key that was never requested. Exactly the key's
// progress notification id is cancelled.
TEST_F(DownloadsBlocTest, CancellingAKeyThatIsNotRunningStillCancelsItsGroupAndNotification) {
    bloc->add(DownloadsLoadRequested{});
    ASSERT_TRUE(recorder->waitForCount(1));
    bloc->add(DownloadCancelled{QStringLiteral("4_720p_0_0")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return !notifications->cancelled().isEmpty(); }, 5000));
    EXPECT_EQ(notifications->cancelled(),
              QList<qint64>{DownloadNotificationService::getSafeNotificationId(QStringLiteral("4_720p_0_0"))});
}

// A failed task update takes its key out of the map at once and shows "Download Failed" with the
// reason. A cancelled update shows nothing, and an update without a group is ignored.
TEST_F(DownloadsBlocTest, AFailedTaskLeavesTheMapAndSaysWhyInTheCompletionSlot) {
    bloc->add(DownloadsLoadRequested{});
    ASSERT_TRUE(recorder->waitForCount(1));
    request(8, QStringLiteral("720p"));
    settle();
    // The update names the running key through the task's group, as taskFor builds it.
    TaskUpdate update;
    update.task = ScriptedDownloader::taskFor(QStringLiteral("8_720p_0_0"));
    update.status = TaskStatus::failed;
    update.reason = QStringLiteral("not enough disk space");
    Q_EMIT manager.updated(update);
    // Checked without waiting: removal happens while the signal is handled.
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return !notifications->shown().isEmpty() && notifications->shown().last()["title"].toString() == "Download Failed";
    }, 5000));
    // The body is "<title> (<quality>): <reason>".
    EXPECT_EQ(notifications->shown().last()["body"].toString(), QStringLiteral("Title 8 (720p): not enough disk space"));
    EXPECT_TRUE(loaded().items.isEmpty());

    // A cancelled task (not a failure) shows nothing.
    request(8, QStringLiteral("480p"));
    settle();
    const qsizetype shownBefore = notifications->shown().size();
    update.task = ScriptedDownloader::taskFor(QStringLiteral("8_480p_0_0"));
    update.status = TaskStatus::canceled;
    Q_EMIT manager.updated(update);
    ASSERT_TRUE(testsupport::spinUntil([&] { return loaded().activeDownloads.isEmpty(); }));
    // Only to see that no notification follows.
    testsupport::spinFor(50);
    EXPECT_EQ(notifications->shown().size(), shownBefore);
    // Updates without a group are not ours.
    update.task.group.clear();
    update.status.reset();
    update.progress = 0.5;
    const std::size_t states = recorder->size();
    Q_EMIT manager.updated(update);
    EXPECT_EQ(recorder->size(), states);
}

// A finished file whose record cannot be stored (here: a key longer than a box key may be) is not kept silently:
// the file goes, the entry leaves the map and "Download Failed" says why in the completion slot.
TEST_F(DownloadsBlocTest, AFinishedDownloadThatCannotBeRecordedIsToldAsFailed) {
    bloc->add(DownloadsLoadRequested{});
    ASSERT_TRUE(recorder->waitForCount(1));
    // A 300-character quality makes the key longer than 300 characters.
    const QString quality(300, QLatin1Char('Q'));
    request(12, quality);
    settle();
    // The key is computed the same way the bloc does, so it matches the running entry.
    const QString key = DownloadsRepository::downloadKey(12, quality, std::nullopt, std::nullopt);
    ASSERT_TRUE(loaded().activeDownloads.contains(key));
    const QString file = mediaFile(QStringLiteral("Title_12.mp4"), QByteArray(10, 'a'));
    bloc->add(DownloadCompleted{key, file});
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return !notifications->shown().isEmpty() && notifications->shown().last()["title"].toString() == "Download Failed";
    }, 5000));
    const engine::Value notice = notifications->shown().last();
    // The body gives the title and the long quality, followed by the fixed reason "the download
    // could not be saved".
    EXPECT_EQ(notice["body"].toString(), QStringLiteral("Title 12 (") + quality + QStringLiteral("): the download could not be saved"));
    EXPECT_EQ(notice["id"].toInt(), DownloadNotificationService::completionNotificationId(key));
    EXPECT_TRUE(notifications->cancelled().contains(DownloadNotificationService::getSafeNotificationId(key)));
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    EXPECT_TRUE(loaded().items.isEmpty());
    // The finished file is deleted rather than left without a record.
    EXPECT_FALSE(QFile::exists(file));
}

// The notification's percentage is the running card's, also where progress × 100 falls just below a whole number.
TEST_F(DownloadsBlocTest, TheProgressNotificationReadsTheCardsPercentage) {
    request(13, QStringLiteral("720p"));
    settle();
    const QString key = QStringLiteral("13_720p_0_0");
    // The request itself shows the first notice, at 0%.
    ASSERT_TRUE(testsupport::spinUntil([&] { return !notifications->shown().isEmpty(); }, 5000));  // 0% at the start
    // In doubles, 0.29 × 100 is 28.999999999999996, 0.57 × 100 is 56.99999999999999 and 0.58 × 100
    // is 57.99999999999999. Truncating would print 28, 56 and 57. The values rise, so each one is
    // stored, and 0.996 checks the rounding up to 100.
    const double values[] = {0.29, 0.57, 0.58, 0.996};
    for (const double p : values) {
        SCOPED_TRACE(p);
        const qsizetype before = notifications->shown().size();
        bloc->add(DownloadProgressUpdated{key, p});
        ASSERT_TRUE(testsupport::spinUntil([&] { return notifications->shown().size() > before; }, 5000));
        // The card's text is computed from the stored progress, and the notification must read the
        // same.
        const QString card = DownloadsFace::percentText(loaded().activeDownloads.find(key)->progress);
        EXPECT_EQ(notifications->shown().last()["body"].toString(), card + QStringLiteral(" completed"));
    }
    EXPECT_EQ(notifications->shown().last()["body"].toString(), QStringLiteral("100% completed"));
}

// Spaces and tabs become underscores, and punctuation and non-ASCII letters are dropped from the
// title. " S1E2" is added only when both season and episode are given. Spaces in the quality stay,
// but slashes and control characters go. Names are capped at 255 UTF-8 bytes.
TEST(DownloadFileNames, TheTitleRuleWithASafeQualityLabel) {
    const QString longTitle(300, QLatin1Char('A'));
    const struct {
        QString title, quality;
        std::optional<qint64> season, episode;
        QString expected;
    } cases[] = {
        {"Night-Train: Part 2", "1080p", {}, {}, "NightTrain_Part_2_1080p.mp4"},
        {"Harbour Lights (S1 E2)", "720p", 1, 2, "Harbour_Lights_S1_E2_S1E2_720p.mp4"},
        {QStringLiteral("Amélie"), "720p", {}, {}, "Amlie_720p.mp4"},
        {"!?*:<>|", "720p", {}, {}, "_720p.mp4"},
        {"Show", "720p", 1, {}, "Show_720p.mp4"},
        {"Film", "HD 720p", {}, {}, "Film_HD 720p.mp4"},
        {"Film", "../../x", {}, {}, "Film_....x.mp4"},
        {"Film", "a/b", {}, {}, "Film_ab.mp4"},
        {"Film", QStringLiteral("7\n2\x01""0p"), {}, {}, "Film_720p.mp4"},
        {"", "720p", {}, {}, "_720p.mp4"},
        {"Film", "", {}, {}, "Film_.mp4"},
        {"Tab\there", "720p", {}, {}, "Tab_here_720p.mp4"},
        {longTitle, "720p", {}, {}, QString(251, QLatin1Char('A')) + ".mp4"},
    };
    // Every name must also fit 255 bytes, contain no slash and not start with a dot.
    for (const auto &c : cases) {
        const QString name = DirectFileDownloaderService::fileName(c.title, c.quality, QStringLiteral("mp4"), c.season,
                                                                   c.episode);
        EXPECT_EQ(name, c.expected) << c.title.left(40).toStdString() << " / " << c.quality.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
    }
    // Multi-byte characters of a long label are never split.
    const QString cut = DirectFileDownloaderService::fileName(QString(240, QLatin1Char('B')), QString(20, QChar(0x00E9)),
                                                              QStringLiteral("mkv"), {}, {});
    EXPECT_LE(cut.toUtf8().size(), 255);
    EXPECT_TRUE(cut.endsWith(QLatin1String(".mkv")));
    EXPECT_FALSE(cut.contains(QChar::ReplacementCharacter));
}

TEST(DownloadHeaders, UserAgentAlwaysRefererAndOriginOnlyForAHost) {
    using H = QList<QPair<QByteArray, QByteArray>>;
    EXPECT_EQ(DirectFileDownloaderService::fixedHeaders(QStringLiteral("moviebox.example")),
              (H{{"User-Agent", DirectFileDownloaderService::kUserAgent},
                 {"Referer", "https://moviebox.example/"},
                 {"Origin", "https://moviebox.example"}}));
    EXPECT_EQ(DirectFileDownloaderService::fixedHeaders(QString()), (H{{"User-Agent", DirectFileDownloaderService::kUserAgent}}));
    EXPECT_EQ(DirectFileDownloaderService::fixedHeaders(QStringLiteral("evil\r\nX: y")).size(), 1);
}

}  // namespace
