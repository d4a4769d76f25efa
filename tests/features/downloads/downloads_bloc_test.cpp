// DownloadsBloc over the real store in a private documents folder, the loopback MovieBox fake for its sources and
// a scripted file-download service: the running map, progress, completion, cancellation and the face's rows.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/downloads/background_download_manager.h"
#include "core/services/media_folder.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_notification_service.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/downloads/presentation/downloads_face.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "support/storage_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

namespace {

using fakes::FakeReply;
using storagetest::run;

const QString kStreams = QStringLiteral("/api/moviebox/streams");

// Accepts or refuses every enqueue as told, holding each answer until the test releases it when asked to.
class ScriptedDownloader : public DirectFileDownloaderService {
public:
    ScriptedDownloader() : DirectFileDownloaderService(nullptr, QString()) {}

    QCoro::Task<std::optional<DownloadTask>> enqueueDirectDownload(QString url, QString title, QString quality,
                                                                   QString extension, QString key,
                                                                   std::optional<qint64> season,
                                                                   std::optional<qint64> episode) override {
        calls.append(QStringList{url, title, quality, extension, key});
        Q_UNUSED(season);
        Q_UNUSED(episode);
        const bool accepted = !refused.contains(key);
        if (accepted) co_return taskFor(key);
        co_return std::nullopt;
    }
    static DownloadTask taskFor(const QString &key) {
        DownloadTask task;
        task.taskId = QStringLiteral("file_") + key;
        task.group = key;
        return task;
    }

    QList<QStringList> calls;
    QStringList refused;
};

QJsonObject source(const char *url, const char *format, const char *quality = "720p") {
    return {{QStringLiteral("url"), QString::fromLatin1(url)},
            {QStringLiteral("format"), QString::fromLatin1(format)},
            {QStringLiteral("quality"), QString::fromLatin1(quality)},
            {QStringLiteral("provider"), QStringLiteral("P")}};
}

QByteArray streamsJson(const QJsonArray &items) {
    return QJsonDocument(QJsonObject{{QStringLiteral("streams"), items}}).toJson(QJsonDocument::Compact);
}

class DownloadsBlocTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        Boxes::init(m_home.filePath(QStringLiteral("boxes")));
        downloader = std::make_shared<ScriptedDownloader>();
        repository = std::make_shared<DownloadsRepository>();
        DownloadsBloc::Parts parts;
        parts.streamingRepository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
        parts.downloader = downloader;
        parts.manager = &manager;
        bloc = std::make_shared<DownloadsBloc>(repository, parts);
        recorder = std::make_unique<StateRecorder<DownloadsBloc>>(*bloc);
    }
    void TearDown() override {
        recorder.reset();
        bloc->close();
        bloc.reset();
        run(Boxes::closeAll());
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        ApiFixture::TearDown();
    }

    const DownloadsLoaded &loaded() {
        const auto *l = std::get_if<DownloadsLoaded>(&bloc->state());
        EXPECT_TRUE(l) << "the state is not DownloadsLoaded";
        static const DownloadsLoaded none;
        return l ? *l : none;
    }
    void request(qint64 id, const QString &quality, std::optional<qint64> season = {},
                 std::optional<qint64> episode = {}, const QString &url = QStringLiteral("https://m.example/a.mp4")) {
        bloc->add(DownloadMovieRequested{id, QStringLiteral("Title %1").arg(id), std::nullopt,
                                         season ? QStringLiteral("tv") : QStringLiteral("movie"), url, quality, season,
                                         episode});
    }
    // Lets queued work run (the scripted enqueue answers at once).
    void settle() { testsupport::spinUntil([] { return false; }, 50); }

    QString mediaFile(const QString &name, const QByteArray &bytes) {
        const QString path = QDir(MediaFolder::path()).filePath(name);
        storagetest::writeFile(path, bytes);
        return path;
    }

    BackgroundDownloadManager manager;
    std::shared_ptr<ScriptedDownloader> downloader;
    std::shared_ptr<DownloadsRepository> repository;
    std::shared_ptr<DownloadsBloc> bloc;
    std::unique_ptr<StateRecorder<DownloadsBloc>> recorder;

private:
    QTemporaryDir m_home;
    QByteArray m_oldDataHome;
};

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
    for (const auto &c : cases) {
        EXPECT_EQ(downloadKey(c.id, QString::fromUtf8(c.quality), c.season, c.episode), QLatin1String(c.key));
        EXPECT_EQ(DownloadsRepository::downloadKey(c.id, QString::fromUtf8(c.quality), c.season, c.episode),
                  QLatin1String(c.key));
    }
    EXPECT_EQ(DownloadsFace::downloadKey(1399, QStringLiteral("720p"), 2, QVariant()), QStringLiteral("1399_720p_2_0"));
}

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
        services().movieBox().route("GET", kStreams, FakeReply::json(streamsJson(c.sources)));
        QStringList urls;
        for (const MovieBoxSource &s : run(bloc->fetchAvailableSources(42, QStringLiteral("movie"))))
            urls.append(s.url);
        EXPECT_EQ(urls, c.urls) << c.name;
    }
    services().movieBox().route("GET", kStreams, FakeReply::empty(500));
    EXPECT_TRUE(run(bloc->fetchAvailableSources(42, QStringLiteral("movie"))).isEmpty());
    services().movieBox().route("GET", kStreams, FakeReply::json(QByteArray("not json")));
    EXPECT_TRUE(run(bloc->fetchAvailableSources(42, QStringLiteral("movie"))).isEmpty());
}

TEST_F(DownloadsBlocTest, ARequestShowsAtOnceAtZeroAndARefusedOneRemovesOnlyItsKey) {
    downloader->refused = {QStringLiteral("2_480p_0_0")};
    request(1, QStringLiteral("720p"));
    ASSERT_FALSE(recorder->states().empty());
    EXPECT_EQ(std::get<DownloadsLoaded>(recorder->states().front()).storageUsed, QStringLiteral("0 MB"));
    request(2, QStringLiteral("480p"));
    settle();
    EXPECT_EQ(loaded().activeDownloads.keys(), QStringList{QStringLiteral("1_720p_0_0")});
    ASSERT_EQ(downloader->calls.size(), 2);
    EXPECT_EQ(downloader->calls[0][3], QStringLiteral("mp4"));
}

TEST(DownloadsExtension, MkvThenMovElseMp4CaseSensitive) {
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.mkv")), QStringLiteral("mkv"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.mov?x.mkv")), QStringLiteral("mkv"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.mov")), QStringLiteral("mov"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a.MKV")), QStringLiteral("mp4"));
    EXPECT_EQ(DownloadsBloc::fileExtension(QStringLiteral("https://x/a")), QStringLiteral("mp4"));
}

TEST_F(DownloadsBlocTest, ProgressOnlyGrowsAndIsHeldBetweenZeroAndOne) {
    request(5, QStringLiteral("720p"));
    settle();
    const QString key = QStringLiteral("5_720p_0_0");
    QList<double> seen;
    for (double p : {0.3, 0.2, 0.5, 1.5}) {
        bloc->add(DownloadProgressUpdated{key, p});
        seen.append(loaded().activeDownloads.find(key)->progress);
    }
    EXPECT_EQ(seen, (QList<double>{0.3, 0.3, 0.5, 1.0}));
    // Unknown keys change nothing.
    const std::size_t before = recorder->size();
    bloc->add(DownloadProgressUpdated{QStringLiteral("9_x_0_0"), 0.4});
    EXPECT_EQ(recorder->size(), before);
}

TEST_F(DownloadsBlocTest, TheFaceUpdatesRunningRowsInPlaceAndListsFinishedOnes) {
    DownloadsFace face(bloc, false);
    QSignalSpy resets(face.running(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(face.running(), &QAbstractItemModel::rowsInserted);
    request(5, QStringLiteral("720p"));
    request(6, QStringLiteral("1080p"), 1, 2);
    settle();
    ASSERT_EQ(face.running()->count(), 2);
    bloc->add(DownloadProgressUpdated{QStringLiteral("5_720p_0_0"), 0.5});
    bloc->add(DownloadProgressUpdated{QStringLiteral("6_1080p_1_2"), 0.996});
    EXPECT_EQ(face.running()->get(0).value(QStringLiteral("percentText")), QStringLiteral("50%"));
    EXPECT_EQ(face.running()->get(1).value(QStringLiteral("percentText")), QStringLiteral("100%"));
    EXPECT_EQ(face.running()->get(1).value(QStringLiteral("key")), QStringLiteral("6_1080p_1_2"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 2);
    EXPECT_TRUE(face.isTitleDownloading(6));
    EXPECT_FALSE(face.isTitleDownloading(60));

    const QString path = mediaFile(QStringLiteral("Title_5_720p.mp4"), QByteArray(1000, 'x'));
    bloc->add(DownloadCompleted{QStringLiteral("5_720p_0_0"), path});
    ASSERT_TRUE(recorder->waitUntil([](const DownloadsState &s) {
        const auto *l = std::get_if<DownloadsLoaded>(&s);
        return l && !l->items.isEmpty();
    }));
    EXPECT_EQ(face.running()->count(), 1);
    ASSERT_EQ(face.items()->count(), 1);
    EXPECT_EQ(face.items()->get(0).value(QStringLiteral("filePath")), path);
    const QVariantMap player = face.playerArguments(QStringLiteral("5_720p_0_0"));
    EXPECT_EQ(player.value(QStringLiteral("subtitle")), QStringLiteral("Offline Mode • 720p"));
    EXPECT_EQ(player.value(QStringLiteral("isOffline")), true);
}

}  // namespace
