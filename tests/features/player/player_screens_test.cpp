// Both player screens' states with the real libmpv in a window under X, over the loopback fakes: start
// positions, retries and failover, source changes, the stalled-load watchdog, resume after a failover and the
// progress they report.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/playback/mpv_controller.h"
#include "core/playback/mpv_video_item.h"
#include "core/platform/media_engine.h"
#include "core/services/media_folder.h"
#include "core/time/app_clock.h"
#include "fakes/playback_routes.h"
#include "features/library/presentation/library_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_screen_state.h"
#include "features/player/presentation/video_player_screen_state.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using fakes::FakeReply;
using testsupport::spinUntil;

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

class PlayerScreensTest : public apitest::ApiFixture {
protected:
    static void SetUpTestSuite() {
        ApiFixture::SetUpTestSuite();
        MediaEngine::ensureInitialized();
        s_dir = new QTemporaryDir();
        const QString ca = s_dir->filePath(QStringLiteral("ca.pem"));
        QFile file(ca);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(services().authority().certificatePem());
        file.close();
        MpvSettings settings;
        settings.extraCaFile = ca;
        settings.audioOutput = QStringLiteral("null");
        settings.cacheDirectory = s_dir->filePath(QStringLiteral("cache"));
        MpvSettings::setCurrent(settings);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        ApiFixture::TearDownTestSuite();
    }

    void SetUp() override {
        ApiFixture::SetUp();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(320, 240);
        m_item = new MpvVideoItem(m_window->contentItem());
        m_item->setSize(QSizeF(320, 240));
    }
    void TearDown() override {
        m_item->setController(nullptr);
        m_movieBox.reset();
        m_server.reset();
        m_window.reset();
        VideoPlayerScreenState::setWatchdogMs(VideoPlayerScreenState::kDefaultWatchdogMs);
        AppClock::useSystemClock();
        ApiFixture::TearDown();
    }

    QString movieBoxMedia(const char *file) { return services().movieBox().origin() + "/media/" + file; }
    QString backendMedia(const char *file) { return services().streamBackend().origin() + "/media/" + file; }

    void serveMovieBoxStreams(const QList<QString> &urls) {
        QJsonObject headers;
        for (const auto &[name, value] : fakes::movieBoxMediaHeaders())
            headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        QJsonArray streams;
        int n = 0;
        for (const QString &url : urls)
            streams.append(QJsonObject{{"url", url},
                                       {"provider", QStringLiteral("Hindi %1").arg(++n)},
                                       {"quality", QStringLiteral("%1p").arg(2000 - n * 100)},
                                       {"format", "mp4"},
                                       {"headers", headers}});
        services().movieBox().route("GET", QStringLiteral("/api/moviebox/streams"),
                                    FakeReply::json(compact(QJsonObject{{"streams", streams}})));
    }

    void serveServerSources(const QList<QString> &urls) {
        services().streamBackend().route(
            "GET", QStringLiteral("/servers"),
            FakeReply::json(compact(QJsonObject{
                {"servers", QJsonArray{QJsonObject{{"id", 1}, {"name", "Nitro"}, {"scraper", "nitro"},
                                                   {"web_support", true}, {"types", QJsonArray{"movie", "tv"}}}}}})));
        QJsonArray sources;
        int n = 0;
        for (const QString &url : urls) {
            ++n;
            sources.append(QJsonObject{{"id", QStringLiteral("s%1").arg(n)}, {"org_uri", url},
                                       {"quality", "720p"}, {"label", QStringLiteral("Source %1").arg(n)}});
        }
        services().streamBackend().route("GET", QStringLiteral("/sources/*"),
                                         FakeReply::json(compact(QJsonObject{{"sources", sources}})));
    }

    QVariantMap params(qint64 startMs = 0) {
        QVariantMap p{{"mediaId", 501}, {"mediaType", "movie"}, {"title", "Demo Film"}};
        if (startMs > 0) p.insert("startPositionMs", startMs);
        return p;
    }

    MovieBoxPlayerScreenState &openMovieBox(const QVariantMap &p) {
        auto repository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
        auto bloc = std::make_shared<MovieBoxPlayerBloc>(repository);
        bloc->add(MovieBoxPlayerInitializeRequested::fromRoute(p));
        m_movieBox = std::make_unique<MovieBoxPlayerScreenState>(bloc, p);
        m_movieBoxBloc = bloc;
        m_movieBox->core()->setReporter([this](const LibraryProgressTick &t) { m_ticks.push_back(t); });
        m_item->setController(m_movieBox->controller());
        m_window->show();
        return *m_movieBox;
    }

    VideoPlayerScreenState &openServer(const QVariantMap &p) {
        auto repository = std::make_shared<StreamingRepository>(std::shared_ptr<ApiClient>(client()));
        auto bloc = std::make_shared<PlayerBloc>(repository);
        bloc->add(PlayerInitializeRequested::fromRoute(p));
        m_server = std::make_unique<VideoPlayerScreenState>(bloc, p);
        m_serverBloc = bloc;
        m_server->core()->setReporter([this](const LibraryProgressTick &t) { m_ticks.push_back(t); });
        m_item->setController(m_server->controller());
        m_window->show();
        return *m_server;
    }

    static bool playsPast(MpvController *c, double seconds) {
        return spinUntil([&] { return c->playing() && c->position() > seconds; }, 30000);
    }

    std::unique_ptr<QQuickWindow> m_window;
    MpvVideoItem *m_item = nullptr;
    std::unique_ptr<MovieBoxPlayerScreenState> m_movieBox;
    std::shared_ptr<MovieBoxPlayerBloc> m_movieBoxBloc;
    std::unique_ptr<VideoPlayerScreenState> m_server;
    std::shared_ptr<PlayerBloc> m_serverBloc;
    std::vector<LibraryProgressTick> m_ticks;

private:
    static inline QTemporaryDir *s_dir = nullptr;
};

TEST_F(PlayerScreensTest, MovieBoxOpensAtItsStartPositionAndReportsProgress) {
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    MovieBoxPlayerScreenState &screen = openMovieBox(params(20000));
    ASSERT_TRUE(playsPast(screen.controller(), 20.0)) << screen.controller()->position();
    EXPECT_LT(screen.controller()->position(), 30.0);
    // Reports start with the first ready state applied; the first lies past the start.
    ASSERT_TRUE(spinUntil([&] { return !m_ticks.empty(); }, 15000));
    EXPECT_EQ(m_ticks.front().mediaId, 501);
    EXPECT_GE(m_ticks.front().positionMs, 20000);
    EXPECT_NEAR(m_ticks.front().progress, m_ticks.front().positionMs / 40000.0, 0.02);
}

TEST_F(PlayerScreensTest, MovieBoxSourceChangeOpensAtThePositionAndThePlayingSourceReopensNothing) {
    // The second source is the same clip under another address.
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4"), movieBoxMedia("clip_40s.mp4") + "?copy=2"});
    MovieBoxPlayerScreenState &screen = openMovieBox(params(30000));
    ASSERT_TRUE(playsPast(screen.controller(), 30.0));
    services().movieBox().clearLog();
    screen._selectMovieBoxSource(0);  // the one playing
    spinUntil([] { return false; }, 800);
    EXPECT_TRUE(services().movieBox().requestsTo(QStringLiteral("/media/clip_40s.mp4")).isEmpty());

    screen._selectMovieBoxSource(1);
    ASSERT_TRUE(spinUntil([&] { return screen.controller()->firstPlaylistEntry().contains("copy=2"); }, 15000));
    ASSERT_TRUE(playsPast(screen.controller(), 29.0)) << screen.controller()->position();
    EXPECT_EQ(screen.currentSourceIndex(), 1);
}

TEST_F(PlayerScreensTest, MovieBoxRetriesA404OnceThenPlaysTheNextSource) {
    services().movieBox().route("GET", QStringLiteral("/media/missing.mp4"), FakeReply::empty(404));
    serveMovieBoxStreams({movieBoxMedia("missing.mp4"), movieBoxMedia("clip_6s.mp4")});
    MovieBoxPlayerScreenState &screen = openMovieBox(params());
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    EXPECT_EQ(services().movieBox().requestsTo(QStringLiteral("/media/missing.mp4")).size(), 2);
    EXPECT_EQ(screen.currentSourceIndex(), 1);
    EXPECT_FALSE(screen.errorShown());
}

TEST_F(PlayerScreensTest, MovieBoxShowsTheErrorPanelWhenEverySourceFails) {
    services().movieBox().route("GET", QStringLiteral("/media/missing.mp4"), FakeReply::empty(404));
    serveMovieBoxStreams({movieBoxMedia("missing.mp4")});
    MovieBoxPlayerScreenState &screen = openMovieBox(params());
    ASSERT_TRUE(spinUntil([&] { return screen.errorShown(); }, 20000));
    EXPECT_TRUE(std::holds_alternative<MovieBoxPlayerError>(m_movieBoxBloc->state()));
    const QImage shot = m_window->grabWindow();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(PlayerScreensTest, MovieBoxDrawsTheChosenExternalSubtitle) {
    serveMovieBoxStreams({movieBoxMedia("clip_6s.mp4")});
    MovieBoxPlayerScreenState &screen = openMovieBox(params());
    ASSERT_TRUE(playsPast(screen.controller(), 0.2));
    ASSERT_EQ(screen.subtitles().size(), 1);
    screen._selectExternalSubtitle(0);
    EXPECT_EQ(screen.subLabel(), QStringLiteral("English"));
    ASSERT_TRUE(spinUntil([&] { return !screen.subtitleText().isEmpty(); }, 15000));
}

TEST_F(PlayerScreensTest, MovieBoxRebuildsOnlyAfterFifteenWholeMinutesInTheBackground) {
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    MovieBoxPlayerScreenState &screen = openMovieBox(params(10000));
    ASSERT_TRUE(playsPast(screen.controller(), 10.0));
    AppClock::useManualClock(AppClock::nowMs());
    MpvController *first = screen.controller();
    screen.setBackground(true);
    AppClock::advance(14 * 60 * 1000 + 59 * 1000);
    screen.setBackground(false);
    EXPECT_EQ(screen.controller(), first);
    EXPECT_TRUE(screen.statusMessage().isEmpty());

    const qint64 at = screen.core()->positionMs();
    QStringList messages;
    QObject::connect(&screen, &MovieBoxPlayerScreenState::changed, &screen, [&] {
        if (messages.isEmpty() || messages.last() != screen.statusMessage()) messages.append(screen.statusMessage());
    });
    screen.setBackground(true);
    AppClock::advance(15 * 60 * 1000);
    screen.setBackground(false);
    EXPECT_NE(screen.controller(), first);
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("Reconnecting stream..."));
    EXPECT_EQ(messages[1], QStringLiteral("Resolving stream..."));
    AppClock::useSystemClock();
    m_item->setController(screen.controller());
    ASSERT_TRUE(playsPast(screen.controller(), double(at) / 1000.0 - 0.5)) << at;
}

// The error grace on the manual clock, which stands still from the open on: the fake holds the first source's
// 404 until the clock shows the moment of the case, so the engine's error arrives exactly then. An error inside
// the 1500 ms is kept and reported when the grace ends; one after it is reported at once. A report is the
// holder's retry of the same source (a ready state).
TEST_F(PlayerScreensTest, MovieBoxReportsAnEngineErrorOnlyOnceTheGraceHasEnded) {
    struct Case {
        qint64 errorAtMs;
        qint64 reportedAtMs;
    };
    for (const Case &c : {Case{1000, 1500}, Case{1499, 1500}, Case{2000, 2000}}) {
        SCOPED_TRACE(c.errorAtMs);
        auto hold = std::make_shared<fakes::FakeHold>();
        services().movieBox().route("GET", QStringLiteral("/media/late.mp4"), FakeReply::empty(404).heldBy(hold));
        serveMovieBoxStreams({movieBoxMedia("late.mp4"), movieBoxMedia("clip_6s.mp4")});
        AppClock::useManualClock(1'000'000);
        MovieBoxPlayerScreenState &screen = openMovieBox(params());
        StateRecorder<MovieBoxPlayerBloc> states(*m_movieBoxBloc);
        ASSERT_TRUE(spinUntil([&] { return hold->waiting() == 1; }, 15000));
        ASSERT_TRUE(screen.controller()->firstPlaylistEntry().contains("late.mp4"));

        AppClock::advance(c.errorAtMs);
        QSignalSpy errors(screen.controller(), &MpvController::errorOccurred);
        states.clear();
        hold->release();
        ASSERT_TRUE(spinUntil([&] { return !errors.isEmpty(); }, 15000));
        const auto readies = [&] {
            return std::count_if(states.states().begin(), states.states().end(),
                                 [](const MovieBoxPlayerState &s) { return std::holds_alternative<MovieBoxPlayerReady>(s); });
        };
        if (c.reportedAtMs > c.errorAtMs) {
            EXPECT_EQ(readies(), 0);
            AppClock::advance(c.reportedAtMs - c.errorAtMs - 1);
            EXPECT_EQ(readies(), 0);
            AppClock::advance(1);
        }
        ASSERT_EQ(readies(), 1);
        const auto &retry = std::get<MovieBoxPlayerReady>(states.states().back());
        EXPECT_TRUE(retry.streamUrl.contains("late.mp4"));

        m_item->setController(nullptr);
        m_movieBox.reset();
        AppClock::useSystemClock();
    }
}

// Leaving the page over a stream whose server never answers returns at once: nothing waits for the engine.
TEST_F(PlayerScreensTest, LeavingOverAHangingStreamDoesNotWait) {
    services().movieBox().route("GET", QStringLiteral("/media/hang.mp4"), FakeReply::hang());
    serveMovieBoxStreams({movieBoxMedia("hang.mp4")});
    MovieBoxPlayerScreenState &screen = openMovieBox(params());
    ASSERT_TRUE(spinUntil([&] { return !services().movieBox().requestsTo(QStringLiteral("/media/hang.mp4")).isEmpty(); },
                          30000));
    EXPECT_TRUE(screen.loading());
    QSignalSpy pops(&screen, &MovieBoxPlayerScreenState::popRequested);
    screen.core()->_handleBack();
    ASSERT_TRUE(spinUntil([&] { return !pops.isEmpty(); }, 5000));
    m_item->setController(nullptr);
    m_movieBox.reset();  // returns although the server never answers
    EXPECT_TRUE(m_movieBoxBloc->isClosed());
    services().movieBox().closeConnections();
}

TEST_F(PlayerScreensTest, ServerHangingSourceGivesOneSnackBarThenTheNextPlays) {
    services().streamBackend().route("GET", QStringLiteral("/media/hang.mp4"), FakeReply::hang());
    serveServerSources({backendMedia("hang.mp4"), backendMedia("clip_6s.mp4")});
    VideoPlayerScreenState::setWatchdogMs(2000);
    VideoPlayerScreenState &screen = openServer(params());
    QSignalSpy snacks(&screen, &VideoPlayerScreenState::snackBar);
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0][0].toString(), VideoPlayerScreenState::kStalledMessage);
    // The fixed headers went with the request.
    const auto requests = services().streamBackend().requestsTo(QStringLiteral("/media/clip_6s.mp4"));
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests[0].header("User-Agent").startsWith("Mozilla/5.0"));
}

TEST_F(PlayerScreensTest, ServerSeeksOnceToTheStartAndReportsOnlyAfterIt) {
    serveServerSources({backendMedia("clip_40s.mp4")});
    VideoPlayerScreenState &screen = openServer(params(20000));
    ASSERT_TRUE(playsPast(screen.controller(), 20.0));
    ASSERT_TRUE(spinUntil([&] { return !m_ticks.empty(); }, 15000));
    for (const auto &t : m_ticks) EXPECT_GE(t.positionMs, 19000);
}

// A failover of the same film resumes where the failed stream was and reports only from there. The next source is
// the 40 s clip under another address (the HLS copy is of the 6 s clip, which ends before the resume point); the
// waits follow the engine's own notifications: the new file's load, then its position.
TEST_F(PlayerScreensTest, ServerFailoverResumesNearThePosition) {
    serveServerSources({backendMedia("clip_40s.mp4"), backendMedia("clip_40s.mp4") + "?copy=2"});
    VideoPlayerScreenState &screen = openServer(params(28000));
    ASSERT_TRUE(playsPast(screen.controller(), 29.0));
    m_ticks.clear();
    QSignalSpy loads(screen.controller(), &MpvController::fileLoaded);
    m_serverBloc->add(PlayerPlaybackFailedRequested{});
    ASSERT_TRUE(spinUntil([&] { return screen.controller()->firstPlaylistEntry().contains("copy=2"); }, 15000));
    // Positions of the new file: those the engine reports, playing, after its load.
    MpvController *c = screen.controller();
    double resumedAt = -1;
    QObject::connect(c, &MpvController::positionChanged, c, [&] {
        if (!loads.isEmpty() && c->playing() && c->position() > 1.0 && resumedAt < 0) resumedAt = c->position();
    });
    ASSERT_TRUE(spinUntil([&] { return resumedAt >= 0; }, 30000));
    EXPECT_GT(resumedAt, 28.5);
    EXPECT_LT(resumedAt, 38.0);
    ASSERT_TRUE(spinUntil([&] { return !m_ticks.empty(); }, 15000));
    for (const auto &t : m_ticks) EXPECT_GE(t.positionMs, 28000);
}

// A downloaded file opens while the page opens; the holder's ready state names the same file and opens nothing.
TEST_F(PlayerScreensTest, ServerOpensAnOfflineFileInTheMediaFolderOnce) {
    QTemporaryDir home;
    struct DataHome {
        QByteArray old = qgetenv("XDG_DATA_HOME");
        ~DataHome() { old.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", old); }
    } restore;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    const QString file = MediaFolder::path() + QStringLiteral("/film.mp4");
    ASSERT_TRUE(QFile::copy(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), file));
    QVariantMap p = params();
    p.insert("isOffline", true);
    p.insert("streamUrl", file);
    VideoPlayerScreenState &screen = openServer(p);
    QSignalSpy loads(screen.controller(), &MpvController::fileLoaded);
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<PlayerStreamReady>(m_serverBloc->state()); }, 15000));
    EXPECT_EQ(std::get<PlayerStreamReady>(m_serverBloc->state()).streamUrl, file);
    spinUntil([] { return false; }, 500);
    EXPECT_EQ(loads.size(), 1);
    EXPECT_TRUE(screen.errorMessage().isEmpty());
}

TEST_F(PlayerScreensTest, ServerRefusesAnOfflinePathOutsideTheMediaFolder) {
    QVariantMap p = params();
    p.insert("isOffline", true);
    p.insert("streamUrl", fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")));
    VideoPlayerScreenState &screen = openServer(p);
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Playback failed on all available streams."));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().isEmpty());
}

}  // namespace
