// Both player screens' states with the real libmpv in a window under X, over the loopback fakes: start
// positions, retries and failover, source changes, the stalled-load watchdog, resume after a failover and the
// progress they report.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/di/app_providers.h"
#include "core/constants/api_constants.h"
#include "core/playback/mpv_controller.h"
#include "core/playback/mpv_video_item.h"
#include "core/platform/media_engine.h"
#include "core/services/media_folder.h"
#include "core/time/app_clock.h"
#include "fakes/playback_routes.h"
#include "features/library/presentation/library_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_face.h"
#include "features/player/presentation/video_player_face.h"
#include "support/engine_property.h"

#include <QCoroSignal>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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
        m_page.reset();
        m_pageEngine.reset();
        m_item->setController(nullptr);
        m_movieBox.reset();
        m_server.reset();
        m_window.reset();
        VideoPlayerFace::setWatchdogMs(VideoPlayerFace::kDefaultWatchdogMs);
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

    // Series 501 has one season of three episodes.
    void serveSeries() {
        services().movieDatabase().route(
            "GET", QStringLiteral("/3/tv/501"),
            FakeReply::json(compact(QJsonObject{
                {"id", 501}, {"name", "Demo Show"},
                {"seasons", QJsonArray{QJsonObject{{"season_number", 1}, {"episode_count", 3}}}}})));
    }

    QVariantMap episodeParams(int season, int episode, qint64 startMs = 0) {
        QVariantMap p{{"mediaId", 501}, {"mediaType", "tv"}, {"title", "Demo Show"},
                      {"seasonNumber", season}, {"episodeNumber", episode}};
        if (startMs > 0) p.insert("startPositionMs", startMs);
        return p;
    }

    // One MovieBox stream per episode: `file` with "?ep=N"; the answers wait for `hold` when one is given.
    void serveMovieBoxEpisodes(const char *file, std::shared_ptr<fakes::FakeHold> hold = nullptr) {
        const QString media = movieBoxMedia(file);
        services().movieBox().route("GET", QStringLiteral("/api/moviebox/streams"), [media, hold](const fakes::FakeRequest &r) {
            QJsonObject headers;
            for (const auto &[name, value] : fakes::movieBoxMediaHeaders())
                headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            const QString url = media + "?ep=" + r.query.queryItemValue(QStringLiteral("episode"));
            const QJsonArray streams{QJsonObject{{"url", url}, {"provider", "Hindi"}, {"quality", "1080p"},
                                                 {"format", "mp4"}, {"headers", headers}}};
            FakeReply reply = FakeReply::json(compact(QJsonObject{{"streams", streams}}));
            if (hold) reply.heldBy(hold);
            return reply;
        });
    }

    // One server source per episode: `file` with "?e=N".
    void serveServerEpisodes(const char *file) {
        serveServerSources({});
        const QString media = backendMedia(file);
        services().streamBackend().route("GET", QStringLiteral("/sources/*"), [media](const fakes::FakeRequest &r) {
            const QJsonArray sources{QJsonObject{{"id", "s1"}, {"org_uri", media + "?e=" + r.query.queryItemValue("e")},
                                                 {"quality", "720p"}, {"label", "Source 1"}}};
            return FakeReply::json(compact(QJsonObject{{"sources", sources}}));
        });
    }

    // Requests of `server` to `path` whose query names `key`=`value`.
    static int requestsWith(fakes::FakeServer &server, const QString &pathPrefix, const QString &key, const QString &value) {
        int n = 0;
        for (const auto &r : server.requests())
            if (r.path.startsWith(pathPrefix) && r.query.queryItemValue(key) == value) ++n;
        return n;
    }

    // The first position past one second at which the engine plays a file whose address contains `marker`.
    struct FirstPlayingPosition {
        double seconds = -1;
    };
    std::shared_ptr<FirstPlayingPosition> watchFirstPosition(MpvController *c, const QString &marker) {
        auto seen = std::make_shared<FirstPlayingPosition>();
        QObject::connect(c, &MpvController::positionChanged, c, [c, marker, seen] {
            if (seen->seconds < 0 && c->firstPlaylistEntry().contains(marker) && c->playing() && c->hasPosition() &&
                c->position() > 1.0)
                seen->seconds = c->position();
        });
        return seen;
    }

    // `file` of the media folder served once, broken off after `fraction` of its bytes: the connection closes
    // there (`close`), or stays open and sends nothing more. Later requests are answered 404.
    static void routeBrokenOnce(fakes::FakeServer &server, const QString &path, const char *file, double fraction,
                                bool close) {
        QFile in(fakes::playbackMediaPath(QString::fromLatin1(file)));
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        auto served = std::make_shared<int>(0);
        server.route("GET", path, [bytes, fraction, close, served](const fakes::FakeRequest &) {
            if ((*served)++ > 0) return FakeReply::empty(404);
            FakeReply reply;
            reply.status = 200;
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("video/mp4")));
            auto stream = std::make_shared<fakes::FakeBodyStream>();
            const qint64 cut = qint64(bytes.size() * fraction);
            stream->length = bytes.size();
            if (close) {
                stream->closeAfter = cut;
                stream->bytes = [bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); };
            } else {
                stream->bytes = [bytes, cut](qint64 offset, qint64 length) {
                    return offset >= cut ? QByteArray() : bytes.mid(offset, std::min(length, cut - offset));
                };
            }
            reply.stream = stream;
            return reply;
        });
    }

    MovieBoxPlayerFace &openMovieBox(const QVariantMap &p) {
        auto repository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
        auto bloc = std::make_shared<MovieBoxPlayerBloc>(repository);
        bloc->add(MovieBoxPlayerInitializeRequested::from(PlayerParams::fromMap(p)));
        m_movieBox = std::make_unique<MovieBoxPlayerFace>(bloc, PlayerParams::fromMap(p));
        m_movieBoxBloc = bloc;
        m_movieBox->core()->setReporter([this](const LibraryProgressTick &t) { m_ticks.push_back(t); });
        m_item->setController(m_movieBox->controller());
        m_window->show();
        return *m_movieBox;
    }

    VideoPlayerFace &openServer(const QVariantMap &p) {
        auto repository = std::make_shared<StreamingRepository>(std::shared_ptr<ApiClient>(client()));
        auto bloc = std::make_shared<PlayerBloc>(repository);
        bloc->add(PlayerInitializeRequested::from(PlayerParams::fromMap(p)));
        m_server = std::make_unique<VideoPlayerFace>(bloc, PlayerParams::fromMap(p));
        m_serverBloc = bloc;
        m_server->core()->setReporter([this](const LibraryProgressTick &t) { m_ticks.push_back(t); });
        m_item->setController(m_server->controller());
        m_window->show();
        return *m_server;
    }

    // The MovieBox page as the user sees it, over `face`, in a window of its own.
    QQuickWindow *openPage(MovieBoxPlayerFace &face) {
        m_pageEngine = std::make_unique<QQmlEngine>();
        m_pageEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_pageEngine.get());
        component.setData(R"(
import QtQuick
import Zentaphor
Window {
    id: window
    width: 800
    height: 450
    visible: true
    color: "black"
    property QtObject face: null
    MovieBoxPlayerScreen { width: 800; height: 450; face: window.face }
}
)", QUrl(QStringLiteral("file:///moviebox_page_scene.qml")));
        m_page.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{"face", QVariant::fromValue(static_cast<QObject *>(&face))}})));
        EXPECT_NE(m_page, nullptr) << component.errorString().toStdString();
        return m_page.get();
    }

    static QQuickItem *named(QQuickItem *item, const QString &name) {
        if (item->objectName() == name) return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = named(child, name)) return found;
        return nullptr;
    }

    static bool playsPast(MpvController *c, double seconds) {
        return spinUntil([&] { return c->playing() && c->position() > seconds; }, 30000);
    }

    std::unique_ptr<QQuickWindow> m_window;
    MpvVideoItem *m_item = nullptr;
    std::unique_ptr<MovieBoxPlayerFace> m_movieBox;
    std::shared_ptr<MovieBoxPlayerBloc> m_movieBoxBloc;
    std::unique_ptr<VideoPlayerFace> m_server;
    std::shared_ptr<PlayerBloc> m_serverBloc;
    std::vector<LibraryProgressTick> m_ticks;
    std::unique_ptr<QQmlEngine> m_pageEngine;
    std::unique_ptr<QQuickWindow> m_page;

private:
    static inline QTemporaryDir *s_dir = nullptr;
};

TEST_F(PlayerScreensTest, MovieBoxOpensAtItsStartPositionAndReportsProgress) {
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params(20000));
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
    MovieBoxPlayerFace &screen = openMovieBox(params(30000));
    ASSERT_TRUE(playsPast(screen.controller(), 30.0));
    services().movieBox().clearLog();
    // The holder answers the choice of the source playing with a ready state for it, which opens nothing.
    StateRecorder<MovieBoxPlayerBloc> states(*m_movieBoxBloc);
    const int loads = screen.controller()->loadsSent();
    screen.selectMovieBoxSource(0);  // the one playing
    ASSERT_TRUE(spinUntil([&] { return !states.states().empty(); }, 15000));
    ASSERT_TRUE(std::holds_alternative<MovieBoxPlayerReady>(states.states().back()));
    EXPECT_EQ(screen.controller()->loadsSent(), loads);
    EXPECT_FALSE(screen.loading());
    EXPECT_TRUE(services().movieBox().requestsTo(QStringLiteral("/media/clip_40s.mp4")).isEmpty());

    screen.selectMovieBoxSource(1);
    ASSERT_TRUE(spinUntil([&] { return screen.controller()->firstPlaylistEntry().contains("copy=2"); }, 15000));
    ASSERT_TRUE(playsPast(screen.controller(), 29.0)) << screen.controller()->position();
    EXPECT_EQ(screen.currentSourceIndex(), 1);
}

TEST_F(PlayerScreensTest, MovieBoxRetriesA404OnceThenPlaysTheNextSource) {
    services().movieBox().route("GET", QStringLiteral("/media/missing.mp4"), FakeReply::empty(404));
    serveMovieBoxStreams({movieBoxMedia("missing.mp4"), movieBoxMedia("clip_6s.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params());
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    EXPECT_EQ(services().movieBox().requestsTo(QStringLiteral("/media/missing.mp4")).size(), 2);
    EXPECT_EQ(screen.currentSourceIndex(), 1);
    EXPECT_FALSE(screen.errorShown());
}

TEST_F(PlayerScreensTest, MovieBoxShowsTheErrorPanelWhenEverySourceFails) {
    services().movieBox().route("GET", QStringLiteral("/media/missing.mp4"), FakeReply::empty(404));
    serveMovieBoxStreams({movieBoxMedia("missing.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params());
    ASSERT_TRUE(spinUntil([&] { return screen.errorShown(); }, 20000));
    EXPECT_TRUE(std::holds_alternative<MovieBoxPlayerError>(m_movieBoxBloc->state()));
    EXPECT_FALSE(screen.loading());

    // The page as the user sees it: the panel over the black video area.
    QQuickWindow *page = openPage(screen);
    ASSERT_NE(page, nullptr);
    QQuickItem *panel = named(page->contentItem(), QStringLiteral("playbackErrorPanel"));
    ASSERT_NE(panel, nullptr);
    // Shown and laid out: centred on the page.
    const auto sceneRect = [&] { return panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height())); };
    ASSERT_TRUE(spinUntil([&] {
        return panel->isVisible() && panel->width() > 0 && std::abs(sceneRect().center().x() - 400) < 2 &&
               std::abs(sceneRect().center().y() - 225) < 2;
    }, 5000)) << sceneRect().x() << "," << sceneRect().y() << " in " << page->contentItem()->width() << "x"
              << page->contentItem()->height();
    QQuickItem *button = named(page->contentItem(), QStringLiteral("tryAnotherSourceButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    const QRect area = sceneRect().toRect();
    const QImage shot = page->grabWindow();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/moviebox_error_panel.png"));
    ASSERT_TRUE(shot.rect().contains(area.adjusted(-30, 0, 0, 0))) << area.x() << "," << area.y() << " in "
                                                                   << shot.width() << "x" << shot.height();
    // Inside the panel: its red sign and its white line; beside it, the black page.
    int red = 0, white = 0;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 140 && qBlue(p) < 140) ++red;
            if (qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220) ++white;
        }
    EXPECT_GT(red, 20) << "the panel's sign";
    EXPECT_GT(white, 40) << "\"Playback failed\" and the button's text";
    const QRgb beside = shot.pixel(area.left() - 30, area.center().y());
    EXPECT_LT(qGray(beside), 40) << "the video area beside the panel is black";
}

// A stream lookup that fails while the window is away (the page's window hidden) shows the error panel with its
// button once the window is back, not "Resolving stream..." for ever: the backend answers no stream, or fails.
TEST_F(PlayerScreensTest, MovieBoxLookupThatFailedWhileAwayShowsTheErrorPanelOnReturn) {
    struct Case {
        const char *name;
        std::function<FakeReply()> answer;
    };
    const Case cases[] = {
        {"no stream", [] { return FakeReply::json(compact(QJsonObject{{"streams", QJsonArray{}}})); }},
        {"server error", [] { return FakeReply::empty(500); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto hold = std::make_shared<fakes::FakeHold>();
        services().movieBox().route("GET", QStringLiteral("/api/moviebox/streams"),
                                    [hold, &c](const fakes::FakeRequest &) { return c.answer().heldBy(hold); });
        MovieBoxPlayerFace &screen = openMovieBox(params());
        QQuickWindow *page = openPage(screen);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(spinUntil([&] { return page->isExposed() && hold->waiting() == 1; }, 15000));
        ASSERT_TRUE(screen.resolving());
        ASSERT_EQ(screen.statusMessage(), QStringLiteral("Resolving stream..."));

        page->hide();
        hold->release();
        ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<MovieBoxPlayerError>(m_movieBoxBloc->state()); }, 15000));
        testsupport::spinFor(100);
        page->show();
        QQuickItem *panel = named(page->contentItem(), QStringLiteral("playbackErrorPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(spinUntil([&] { return panel->isVisible(); }, 5000));
        QQuickItem *button = named(page->contentItem(), QStringLiteral("tryAnotherSourceButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(screen.errorShown());
        EXPECT_FALSE(screen.loading());
        EXPECT_FALSE(screen.resolving());
        EXPECT_TRUE(screen.statusMessage().isEmpty());
        if (QQuickItem *indicator = named(page->contentItem(), QStringLiteral("playerLoadingIndicator")))
            EXPECT_FALSE(indicator->isVisible());

        m_page.reset();
        m_item->setController(nullptr);
        m_movieBox.reset();
    }
}

TEST_F(PlayerScreensTest, MovieBoxDrawsTheChosenExternalSubtitle) {
    serveMovieBoxStreams({movieBoxMedia("clip_6s.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params());
    ASSERT_TRUE(playsPast(screen.controller(), 0.2));
    ASSERT_EQ(screen.subtitles().size(), 1);
    screen.selectExternalSubtitle(0);
    EXPECT_EQ(screen.subLabel(), QStringLiteral("English"));
    ASSERT_TRUE(spinUntil([&] { return !screen.subtitleText().isEmpty(); }, 15000));
}

TEST_F(PlayerScreensTest, MovieBoxRebuildsOnlyAfterFifteenWholeMinutesInTheBackground) {
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params(10000));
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
    QObject::connect(&screen, &MovieBoxPlayerFace::changed, &screen, [&] {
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
        MovieBoxPlayerFace &screen = openMovieBox(params());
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

// An engine error kept through the grace belongs to the stream that raised it: when another source is chosen
// before the grace ends, the grace of the new stream reports nothing, even while that stream is still loading,
// and the new stream plays with no error panel and no failure sent to the holder.
TEST_F(PlayerScreensTest, MovieBoxAnErrorKeptFromTheStreamBeforeIsNotBlamedOnTheNextOne) {
    services().movieBox().route("GET", QStringLiteral("/media/missing.mp4"), FakeReply::empty(404));
    auto hold = std::make_shared<fakes::FakeHold>();
    services().movieBox().route("GET", QStringLiteral("/media/clip_6s.mp4"), [hold](const fakes::FakeRequest &r) {
        return FakeReply::file(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), r, "video/mp4").heldBy(hold);
    });
    serveMovieBoxStreams({movieBoxMedia("missing.mp4"), movieBoxMedia("clip_6s.mp4")});
    AppClock::useManualClock(1'000'000);
    MovieBoxPlayerFace &screen = openMovieBox(params());
    QSignalSpy errors(screen.controller(), &MpvController::errorOccurred);
    ASSERT_TRUE(spinUntil([&] { return !errors.isEmpty(); }, 15000)) << "the first source did not fail";
    ASSERT_EQ(screen.currentSourceIndex(), 0);

    // Inside the grace, the error is kept; the user chooses the second source meanwhile.
    StateRecorder<MovieBoxPlayerBloc> states(*m_movieBoxBloc);
    screen.selectMovieBoxSource(1);
    ASSERT_TRUE(spinUntil([&] { return hold->waiting() >= 1; }, 15000));
    ASSERT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    ASSERT_EQ(states.states().size(), 1u);
    ASSERT_TRUE(std::holds_alternative<MovieBoxPlayerReady>(states.states().back()));
    const int loads = screen.controller()->loadsSent();

    // The new stream's grace ends while it still loads: the old error is not reported against it.
    AppClock::advance(MovieBoxPlayerFace::kErrorGraceMs + 1);
    EXPECT_EQ(states.states().size(), 1u);
    EXPECT_EQ(screen.controller()->loadsSent(), loads);
    EXPECT_FALSE(screen.errorShown());

    hold->release();
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    EXPECT_EQ(states.states().size(), 1u);
    EXPECT_EQ(screen.currentSourceIndex(), 1);
    EXPECT_FALSE(screen.errorShown());
    EXPECT_EQ(services().movieBox().requestsTo(QStringLiteral("/media/missing.mp4")).size(), 1);
}

// Leaving the page over a stream whose server never answers returns at once: nothing waits for the engine.
// The teardown runs under the test's own deadline: a guard thread ends the program if it has not returned by
// then (a wait on the stalled engine would otherwise hang until the server gave up).
TEST_F(PlayerScreensTest, LeavingOverAHangingStreamDoesNotWait) {
    services().movieBox().route("GET", QStringLiteral("/media/hang.mp4"), FakeReply::hang());
    serveMovieBoxStreams({movieBoxMedia("hang.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params());
    ASSERT_TRUE(spinUntil([&] { return !services().movieBox().requestsTo(QStringLiteral("/media/hang.mp4")).isEmpty(); },
                          30000));
    EXPECT_TRUE(screen.loading());
    QSignalSpy pops(&screen, &MovieBoxPlayerFace::popRequested);
    screen.core()->handleBack();
    ASSERT_TRUE(spinUntil([&] { return !pops.isEmpty(); }, 5000));
    EXPECT_TRUE(screen.core()->exiting());
    EXPECT_GE(services().movieBox().openConnectionCount(), 1) << "the request still hangs as the page goes";

    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            std::fprintf(stderr, "The page's teardown waited for the stalled engine\n");
            std::_Exit(3);
        }
    });
    m_item->setController(nullptr);
    m_movieBox.reset();  // returns although the server never answers
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    guard.join();
    EXPECT_TRUE(m_movieBoxBloc->isClosed());
    services().movieBox().closeConnections();
}

TEST_F(PlayerScreensTest, ServerHangingSourceGivesOneSnackBarThenTheNextPlays) {
    services().streamBackend().route("GET", QStringLiteral("/media/hang.mp4"), FakeReply::hang());
    serveServerSources({backendMedia("hang.mp4"), backendMedia("clip_6s.mp4")});
    VideoPlayerFace::setWatchdogMs(2000);
    VideoPlayerFace &screen = openServer(params());
    QSignalSpy snacks(&screen, &VideoPlayerFace::snackBar);
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0][0].toString(), VideoPlayerFace::kStalledMessage);
    // The fixed headers went with the request.
    const auto requests = services().streamBackend().requestsTo(QStringLiteral("/media/clip_6s.mp4"));
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests[0].header("User-Agent").startsWith("Mozilla/5.0"));
}

// The stream site of the Referer and Origin is a build setting: a key of that name in the configuration is no
// part of it.
TEST_F(PlayerScreensTest, ServerStreamsNameTheBuildsStreamSiteWhateverTheConfigurationSays) {
    loadEnv({{QStringLiteral("ZENTAPHOR_STREAM_SITE_HOST"), QStringLiteral("elsewhere.example")}});
    serveServerSources({backendMedia("clip_6s.mp4")});
    VideoPlayerFace &screen = openServer(params());
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    const auto requests = services().streamBackend().requestsTo(QStringLiteral("/media/clip_6s.mp4"));
    ASSERT_FALSE(requests.isEmpty());
    const QString site = ApiConstants::streamSiteHost();
    for (const auto &r : requests) {
        EXPECT_EQ(r.header("Referer"), site.isEmpty() ? QByteArray() : ("https://" + site + "/").toUtf8());
        EXPECT_EQ(r.header("Origin"), site.isEmpty() ? QByteArray() : ("https://" + site).toUtf8());
    }
}

TEST(ServerStreamHeaders, RefererAndOriginNameOnlyAPlainHostName) {
    struct Case {
        const char *host;
        bool named;
    };
    const Case cases[] = {{"stream.example", true}, {" stream.example ", true}, {"", false},
                          {"stream.example/path", false}, {"https://stream.example", false},
                          {"stream.example\r\nX-Injected: 1", false}, {"stream example", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        QMap<QString, QString> headers;
        for (const auto &[name, value] : VideoPlayerFace::requestHeaders(QString::fromLatin1(c.host)))
            headers.insert(name, value);
        EXPECT_TRUE(headers.value(QStringLiteral("User-Agent")).startsWith(QStringLiteral("Mozilla/5.0")));
        EXPECT_EQ(headers.value(QStringLiteral("Referer")), c.named ? QStringLiteral("https://stream.example/") : QString());
        EXPECT_EQ(headers.value(QStringLiteral("Origin")), c.named ? QStringLiteral("https://stream.example") : QString());
        EXPECT_EQ(headers.size(), c.named ? 3 : 1);
    }
}

TEST_F(PlayerScreensTest, ServerSeeksOnceToTheStartAndReportsOnlyAfterIt) {
    serveServerSources({backendMedia("clip_40s.mp4")});
    VideoPlayerFace &screen = openServer(params(20000));
    ASSERT_TRUE(playsPast(screen.controller(), 20.0));
    ASSERT_TRUE(spinUntil([&] { return !m_ticks.empty(); }, 15000));
    for (const auto &t : m_ticks) EXPECT_GE(t.positionMs, 19000);
}

// A failover of the same film resumes where the failed stream was and reports only from there. The next source is
// the 40 s clip under another address (the HLS copy is of the 6 s clip, which ends before the resume point); the
// waits follow the engine's own notifications: the new file's load, then its position.
TEST_F(PlayerScreensTest, ServerFailoverResumesNearThePosition) {
    serveServerSources({backendMedia("clip_40s.mp4"), backendMedia("clip_40s.mp4") + "?copy=2"});
    VideoPlayerFace &screen = openServer(params(28000));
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
    VideoPlayerFace &screen = openServer(p);
    QSignalSpy loads(screen.controller(), &MpvController::fileLoaded);
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    ASSERT_TRUE(spinUntil([&] { return std::holds_alternative<PlayerStreamReady>(m_serverBloc->state()); }, 15000));
    EXPECT_EQ(std::get<PlayerStreamReady>(m_serverBloc->state()).streamUrl, file);
    // The ready state was handled as it came: it sent the engine no second load.
    EXPECT_EQ(screen.controller()->loadsSent(), 1);
    EXPECT_EQ(loads.size(), 1);
    EXPECT_TRUE(screen.errorMessage().isEmpty());
}

TEST_F(PlayerScreensTest, ServerRefusesAnOfflinePathOutsideTheMediaFolder) {
    QVariantMap p = params();
    p.insert("isOffline", true);
    p.insert("streamUrl", fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")));
    VideoPlayerFace &screen = openServer(p);
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Playback failed on all available streams."));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().isEmpty());
}


// The next episode on the server screen starts from its beginning (it is not another stream of the episode
// that played), and Next pressed again while it resolves asks for nothing more.
TEST_F(PlayerScreensTest, ServerNextEpisodeStartsAtItsBeginningAndIsAskedForOnce) {
    serveSeries();
    serveServerEpisodes("clip_40s.mp4");
    VideoPlayerFace &screen = openServer(episodeParams(1, 1, 28000));
    MpvController *c = screen.controller();
    ASSERT_TRUE(playsPast(c, 28.5));
    ASSERT_TRUE(screen.core()->hasNextEpisode());
    services().streamBackend().clearLog();
    const auto next = watchFirstPosition(c, QStringLiteral("e=2"));
    screen.core()->playNextEpisode();
    screen.core()->playNextEpisode();  // pressed again while the first request resolves
    EXPECT_FALSE(screen.core()->hasNextEpisode()) << "no Next while the next episode is on its way";
    ASSERT_TRUE(spinUntil([&] { return next->seconds >= 0; }, 30000)) << qPrintable(c->firstPlaylistEntry());
    EXPECT_LT(next->seconds, 5.0) << "the next episode starts at its beginning";
    EXPECT_EQ(screen.core()->currentEpisode(), 2);
    EXPECT_EQ(requestsWith(services().streamBackend(), QStringLiteral("/sources/"), QStringLiteral("e"), QStringLiteral("2")), 1);
    EXPECT_EQ(requestsWith(services().streamBackend(), QStringLiteral("/sources/"), QStringLiteral("e"), QStringLiteral("3")), 0);
    EXPECT_TRUE(screen.core()->hasNextEpisode());
}

// The MovieBox screen pauses and awaits the advertisement gate before it asks for the next episode; Next pressed
// again meanwhile asks for nothing more; the episode starts from its beginning, whatever late position the
// one before notified. Positions of the episode left (the seek bar moved during the gate, and again while the
// next one resolves) are neither reported as the next episode's progress nor where it starts.
TEST_F(PlayerScreensTest, MovieBoxNextEpisodeWaitsForTheAdGateThenStartsAtItsBeginning) {
    serveSeries();
    serveMovieBoxEpisodes("clip_40s.mp4");
    MovieBoxPlayerFace &screen = openMovieBox(episodeParams(1, 1, 28000));
    QTimer gate;
    gate.setSingleShot(true);
    int gateCalls = 0;
    screen.setAdGate([&gate, &gateCalls](ViewContext) -> QCoro::Task<std::optional<bool>> {
        ++gateCalls;
        co_await qCoro(&gate, &QTimer::timeout);
        co_return true;
    });
    MpvController *c = screen.controller();
    ASSERT_TRUE(playsPast(c, 28.5));
    services().movieBox().clearLog();
    auto resolving = std::make_shared<fakes::FakeHold>();
    serveMovieBoxEpisodes("clip_40s.mp4", resolving);
    m_ticks.clear();
    const auto next = watchFirstPosition(c, QStringLiteral("ep=2"));
    screen.core()->playNextEpisode();
    screen.core()->playNextEpisode();
    EXPECT_EQ(gateCalls, 1);
    EXPECT_TRUE(screen.core()->busy());
    ASSERT_TRUE(spinUntil([&] { return c->paused(); }, 15000)) << "the engine pauses for the gate";
    EXPECT_EQ(requestsWith(services().movieBox(), QStringLiteral("/api/moviebox/streams"), QStringLiteral("episode"), QStringLiteral("2")), 0)
        << "nothing is asked while the gate is up";
    const auto seekAndLand = [&](qint64 ms) {
        screen.core()->seekTo(double(ms));
        return spinUntil([&] { return std::abs(c->position() - double(ms) / 1000.0) < 0.3; }, 15000);
    };
    ASSERT_TRUE(seekAndLand(36000)) << c->position();
    gate.start(0);
    ASSERT_TRUE(spinUntil([&] { return resolving->waiting() == 1; }, 15000));
    ASSERT_TRUE(seekAndLand(37000)) << c->position();
    resolving->release();
    ASSERT_TRUE(spinUntil([&] { return next->seconds >= 0; }, 30000)) << qPrintable(c->firstPlaylistEntry());
    EXPECT_LT(next->seconds, 5.0);
    for (const LibraryProgressTick &t : m_ticks)
        EXPECT_FALSE(t.episodeNumber == 2 && t.positionMs > 5000) << "episode 2 reported at " << t.positionMs;
    EXPECT_EQ(gateCalls, 1);
    EXPECT_EQ(screen.core()->currentEpisode(), 2);
    EXPECT_EQ(requestsWith(services().movieBox(), QStringLiteral("/api/moviebox/streams"), QStringLiteral("episode"), QStringLiteral("2")), 1);
    EXPECT_EQ(requestsWith(services().movieBox(), QStringLiteral("/api/moviebox/streams"), QStringLiteral("episode"), QStringLiteral("3")), 0);
    EXPECT_FALSE(screen.core()->busy());
}

// An error while the next-episode countdown runs stops it at its number: nothing is asked for, the panel shows.
TEST_F(PlayerScreensTest, MovieBoxErrorDuringTheCountdownStopsItAtItsNumber) {
    serveSeries();
    serveMovieBoxEpisodes("clip_40s.mp4");
    AppClock::useManualClock(1'000'000);
    MovieBoxPlayerFace &screen = openMovieBox(episodeParams(1, 1, 33000));  // 7 s before the end
    ASSERT_TRUE(spinUntil([&] { return screen.core()->countdownActive(); }, 30000));
    AppClock::advance(3000);
    ASSERT_EQ(screen.core()->countdownSeconds(), 7);
    // The holder's answer to two failures of its only source: a retry, then its error.
    m_movieBoxBloc->add(MovieBoxPlayerPlaybackFailedRequested{});
    m_movieBoxBloc->add(MovieBoxPlayerPlaybackFailedRequested{});
    ASSERT_TRUE(spinUntil([&] { return screen.errorShown(); }, 15000));
    AppClock::advance(20'000);
    EXPECT_TRUE(screen.core()->countdownActive());
    EXPECT_EQ(screen.core()->countdownSeconds(), 7);
    EXPECT_EQ(screen.core()->currentEpisode(), 1);
    EXPECT_FALSE(screen.core()->nextEpisodePending());
    EXPECT_TRUE(screen.errorShown());
}

// Minimised or hidden, both players pause, and coming back does not play them again.
TEST_F(PlayerScreensTest, BothPlayersPauseInTheBackgroundAndStayPausedOnReturn) {
    struct Case {
        const char *name;
        std::function<MpvController *()> open;
        std::function<void(bool)> background;
    };
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    serveServerSources({backendMedia("clip_40s.mp4")});
    const Case cases[] = {
        {"moviebox", [&] { return openMovieBox(params()).controller(); }, [&](bool b) { m_movieBox->setBackground(b); }},
        {"server", [&] { return openServer(params()).controller(); }, [&](bool b) { m_server->setBackground(b); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MpvController *player = c.open();
        ASSERT_TRUE(playsPast(player, 1.0));
        c.background(true);
        ASSERT_TRUE(spinUntil([&] { return player->paused(); }, 15000));
        const double at = player->position();
        c.background(false);
        // A seek is answered after anything sent before it: once it lands, a play would have landed too.
        player->seek(at - 0.5);
        ASSERT_TRUE(spinUntil([&] { return std::abs(player->position() - (at - 0.5)) < 0.2; }, 15000));
        EXPECT_TRUE(player->paused());
        EXPECT_FALSE(player->playing());
        m_item->setController(nullptr);
        m_movieBox.reset();
        m_server.reset();
    }
}

// A player page that closes stores where it stopped, although playback moved less than the five seconds of a
// report since the last one, and the library reads its history again once, so its cards show that position.
TEST_F(PlayerScreensTest, EitherPlayerReportsWhereItStoppedWhenItClosesAndTheLibraryReloadsOnce) {
    struct Case {
        const char *name;
        std::function<PlayerFace *()> open;
        std::function<void()> close;
    };
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    serveServerSources({backendMedia("clip_40s.mp4")});
    const Case cases[] = {
        {"moviebox", [&] { return static_cast<PlayerFace *>(&openMovieBox(params())); }, [&] { m_movieBox.reset(); }},
        {"server", [&] { return static_cast<PlayerFace *>(&openServer(params())); }, [&] { m_server.reset(); }},
    };
    auto library = std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>());
    AppProviders::provide<LibraryBloc>(library);
    const std::shared_ptr<void> unprovide(nullptr, [](void *) { AppProviders::remove<LibraryBloc>(); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_ticks.clear();
        PlayerFace *face = c.open();
        MpvController *player = face->controller();
        ASSERT_TRUE(playsPast(player, 2.0));
        player->pause();
        ASSERT_TRUE(spinUntil([&] { return player->paused(); }, 15000));
        testsupport::spinFor(300);  // the last position notifications
        const qint64 stoppedAt = face->core()->positionMs();
        ASSERT_GT(stoppedAt, 2000);
        ASSERT_LT(stoppedAt, 5000);
        EXPECT_TRUE(m_ticks.empty()) << "no report before five seconds";
        StateRecorder<LibraryBloc> states(*library);
        m_item->setController(nullptr);
        c.close();
        ASSERT_EQ(m_ticks.size(), 1u);
        EXPECT_EQ(m_ticks.back().mediaId, 501);
        EXPECT_EQ(m_ticks.back().positionMs, stoppedAt);
        EXPECT_NEAR(m_ticks.back().progress, stoppedAt / 40000.0, 0.01);
        EXPECT_TRUE(states.waitForCount(1));
        testsupport::spinFor(200);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<LibraryLoaded>(states.last()));
    }
}

// A stream opened while the window is in the background (the first one found, or the next episode when the
// countdown ends, which goes on there) loads paused and waits; it plays when the window comes back.
TEST_F(PlayerScreensTest, ServerStreamOpenedInTheBackgroundWaitsPausedUntilTheWindowReturns) {
    for (const bool nextEpisode : {false, true}) {
        SCOPED_TRACE(nextEpisode ? "the next episode after the countdown" : "the first stream found");
        AppClock::useManualClock(1'000'000);
        std::unique_ptr<QSignalSpy> loads;
        QString marker;
        if (nextEpisode) {
            serveSeries();
            serveServerEpisodes("clip_40s.mp4");
            VideoPlayerFace &screen = openServer(episodeParams(1, 1, 33000));  // 7 s before the end
            ASSERT_TRUE(spinUntil([&] { return screen.core()->countdownActive(); }, 30000));
            screen.setBackground(true);
            ASSERT_TRUE(spinUntil([&] { return screen.controller()->paused(); }, 15000));
            loads = std::make_unique<QSignalSpy>(screen.controller(), &MpvController::fileLoaded);
            AppClock::advance(10'000);
            marker = QStringLiteral("e=2");
        } else {
            serveServerSources({backendMedia("clip_40s.mp4")});
            VideoPlayerFace &screen = openServer(params());
            loads = std::make_unique<QSignalSpy>(screen.controller(), &MpvController::fileLoaded);
            screen.setBackground(true);  // before the holder has found a stream
            marker = QStringLiteral("clip_40s.mp4");
        }
        VideoPlayerFace &screen = *m_server;
        MpvController *c = screen.controller();
        ASSERT_TRUE(spinUntil([&] { return !loads->isEmpty() && c->firstPlaylistEntry().contains(marker); }, 30000))
            << qPrintable(c->firstPlaylistEntry());
        // A seek is answered after anything sent before it: once it lands, a play would have landed too.
        c->seek(0.5);
        ASSERT_TRUE(spinUntil([&] { return std::abs(c->position() - 0.5) < 0.2; }, 15000)) << c->position();
        EXPECT_TRUE(c->paused());
        EXPECT_FALSE(c->playing());
        EXPECT_FALSE(screen.core()->playing());

        screen.setBackground(false);
        ASSERT_TRUE(playsPast(c, 1.0));
        EXPECT_TRUE(c->firstPlaylistEntry().contains(marker));
        m_item->setController(nullptr);
        m_server.reset();
        AppClock::useSystemClock();
    }
}

// The load check takes a load for stalled only while the engine buffers or knows no duration: a load paused by
// minimising the window, or by the user while a source change loads, keeps its source, with no message.
TEST_F(PlayerScreensTest, ServerLoadCheckLeavesAPausedLoadAlone) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "paused by the user during a source change");
        auto hold = std::make_shared<fakes::FakeHold>();
        services().streamBackend().route("GET", QStringLiteral("/media/held.mp4"), [hold](const fakes::FakeRequest &r) {
            return FakeReply::file(fakes::playbackMediaPath(QStringLiteral("clip_40s.mp4")), r, "video/mp4").heldBy(hold);
        });
        serveServerSources({backendMedia("clip_40s.mp4"), backendMedia("held.mp4")});
        AppClock::useManualClock(1'000'000);
        VideoPlayerFace &screen = openServer(params());
        MpvController *c = screen.controller();
        QSignalSpy loads(c, &MpvController::fileLoaded);
        QString marker = QStringLiteral("clip_40s.mp4");
        if (minimised) {
            screen.setBackground(true);
        } else {
            ASSERT_TRUE(playsPast(c, 1.0));
            loads.clear();
            screen.selectSource(1);
            ASSERT_TRUE(spinUntil([&] { return hold->waiting() == 1; }, 15000));
            c->pause();
            hold->release();
            marker = QStringLiteral("held.mp4");
        }
        // Loaded and at its first frame, paused.
        ASSERT_TRUE(spinUntil([&] {
            return !loads.isEmpty() && c->firstPlaylistEntry().contains(marker) && c->duration() > 0 && c->paused() &&
                   !c->buffering();
        }, 30000)) << qPrintable(c->firstPlaylistEntry());
        EXPECT_FALSE(c->playing());
        QSignalSpy snacks(&screen, &VideoPlayerFace::snackBar);
        StateRecorder<PlayerBloc> states(*m_serverBloc);
        AppClock::advance(VideoPlayerFace::kDefaultWatchdogMs);
        // Only to see that no failover follows.
        testsupport::spinFor(500);
        EXPECT_TRUE(snacks.isEmpty());
        EXPECT_TRUE(states.states().empty());
        EXPECT_TRUE(c->firstPlaylistEntry().contains(marker));
        m_item->setController(nullptr);
        m_server.reset();
        AppClock::useSystemClock();
        services().streamBackend().closeConnections();
    }
}

// While a new source loads after a source change the controls do not say "playing": they stay on screen, and
// the play key plays the incoming stream rather than pausing it.
TEST_F(PlayerScreensTest, ServerControlsDoNotSayPlayingWhileANewSourceLoads) {
    auto hold = std::make_shared<fakes::FakeHold>();
    services().streamBackend().route("GET", QStringLiteral("/media/held.mp4"), [hold](const fakes::FakeRequest &r) {
        return FakeReply::file(fakes::playbackMediaPath(QStringLiteral("clip_40s.mp4")), r, "video/mp4").heldBy(hold);
    });
    serveServerSources({backendMedia("clip_40s.mp4"), backendMedia("held.mp4")});
    AppClock::useManualClock(1'000'000);
    VideoPlayerFace &screen = openServer(params());
    MpvController *c = screen.controller();
    ASSERT_TRUE(playsPast(c, 1.0));
    ASSERT_TRUE(screen.core()->playing());
    screen.selectSource(1);
    ASSERT_TRUE(spinUntil([&] { return hold->waiting() == 1; }, 15000));
    EXPECT_FALSE(screen.core()->playing());
    screen.core()->startControlsTimer();
    AppClock::advance(PlayerScreenCore::kControlsHideMs);
    EXPECT_TRUE(screen.core()->controlsVisible());
    screen.core()->playPause();  // the play key
    hold->release();
    ASSERT_TRUE(spinUntil([&] { return c->firstPlaylistEntry().contains("held.mp4") && c->playing() && c->position() > 0.5; }, 30000))
        << qPrintable(c->firstPlaylistEntry()) << " paused " << c->paused();
    EXPECT_TRUE(screen.core()->playing());
}

// `file` of the media folder served up to the start of its media data and no further: every request gets the
// bytes it asks for up to there, then the connection stays open with nothing more. The file loads (its length
// is known) and never shows a frame.
void routeHeaderOnly(fakes::FakeServer &server, const QString &path, const char *file) {
    QFile in(fakes::playbackMediaPath(QString::fromLatin1(file)));
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const qint64 mediaData = bytes.indexOf("mdat") + 4;
    server.route("GET", path, [bytes, mediaData](const fakes::FakeRequest &r) {
        static const QRegularExpression form(QStringLiteral("^bytes=(\\d+)-"));
        const QRegularExpressionMatch range = form.match(QString::fromLatin1(r.header("Range").trimmed()));
        const qint64 first = range.hasMatch() ? range.captured(1).toLongLong() : 0;
        FakeReply reply;
        reply.status = range.hasMatch() ? 206 : 200;
        reply.header("Content-Type", "video/mp4").header("Accept-Ranges", "bytes");
        if (range.hasMatch())
            reply.header("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(bytes.size() - 1) +
                                              '/' + QByteArray::number(bytes.size()));
        auto stream = std::make_shared<fakes::FakeBodyStream>();
        stream->offset = first;
        stream->length = bytes.size() - first;
        stream->bytes = [bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); };
        stream->stallAfter = std::max<qint64>(0, mediaData - first);
        reply.stream = stream;
        return reply;
    });
}

// A stream that loaded and was sent to the page's start position but never played (its data stops after the
// header): the load check takes it for stalled, and the next source starts at that position, not at 0.
TEST_F(PlayerScreensTest, ServerStreamThatLoadedButNeverPlayedFailsOverToTheStartPosition) {
    routeHeaderOnly(services().streamBackend(), QStringLiteral("/media/header_only.mp4"), "clip_40s.mp4");
    serveServerSources({backendMedia("header_only.mp4"), backendMedia("clip_40s.mp4") + "?copy=2"});
    AppClock::useManualClock(1'000'000);
    VideoPlayerFace &screen = openServer(params(28000));
    MpvController *c = screen.controller();
    QSignalSpy loads(c, &MpvController::fileLoaded);
    QSignalSpy snacks(&screen, &VideoPlayerFace::snackBar);
    ASSERT_TRUE(spinUntil([&] { return !loads.isEmpty() && c->duration() > 0 && c->position() > 27.0; }, 30000))
        << qPrintable(c->firstPlaylistEntry()) << " at " << c->position();
    ASSERT_TRUE(c->firstPlaylistEntry().contains("header_only.mp4"));
    EXPECT_FALSE(c->playing());
    const auto resumed = watchFirstPosition(c, QStringLiteral("copy=2"));
    AppClock::advance(VideoPlayerFace::kDefaultWatchdogMs);
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0][0].toString(), VideoPlayerFace::kStalledMessage);
    ASSERT_TRUE(spinUntil([&] { return resumed->seconds >= 0; }, 30000)) << qPrintable(c->firstPlaylistEntry());
    EXPECT_GT(resumed->seconds, 27.5);
    EXPECT_LT(resumed->seconds, 35.0);
    m_item->setController(nullptr);
    m_server.reset();
    services().streamBackend().closeConnections();
}

// The MovieBox screen's next-episode countdown stands still while the window is in the background: nothing is
// asked for and no advertisement gate runs unseen. Back in front it counts on from where it stood.
TEST_F(PlayerScreensTest, MovieBoxCountdownStandsStillInTheBackground) {
    serveSeries();
    serveMovieBoxEpisodes("clip_40s.mp4");
    AppClock::useManualClock(1'000'000);
    MovieBoxPlayerFace &screen = openMovieBox(episodeParams(1, 1, 33000));  // 7 s before the end
    int gateCalls = 0;
    screen.setAdGate([&gateCalls](ViewContext) -> QCoro::Task<std::optional<bool>> {
        ++gateCalls;
        co_return true;
    });
    ASSERT_TRUE(spinUntil([&] { return screen.core()->countdownActive(); }, 30000));
    AppClock::advance(2000);
    ASSERT_EQ(screen.core()->countdownSeconds(), 8);
    screen.setBackground(true);
    AppClock::advance(60'000);
    EXPECT_TRUE(screen.core()->countdownActive());
    EXPECT_EQ(screen.core()->countdownSeconds(), 8);
    EXPECT_EQ(gateCalls, 0);
    EXPECT_EQ(screen.core()->currentEpisode(), 1);

    screen.setBackground(false);
    AppClock::advance(7000);
    EXPECT_EQ(screen.core()->countdownSeconds(), 1);
    EXPECT_EQ(gateCalls, 0);
    AppClock::advance(1000);
    EXPECT_EQ(gateCalls, 1);
    ASSERT_TRUE(spinUntil([&] { return screen.core()->currentEpisode() == 2 && !screen.core()->busy(); }, 15000));
}

// Away 15 minutes or more during the countdown: back in front, the player is rebuilt for the episode that was
// playing while the countdown counts on. When the countdown ends before the rebuilt player has its stream, the
// stream of the episode left arrives under the advertisement gate and is not played: one gate, one request for
// the next episode, and the next episode plays.
TEST_F(PlayerScreensTest, MovieBoxRebuiltDuringTheCountdownGoesOnToTheNextEpisodeOnce) {
    serveSeries();
    serveMovieBoxEpisodes("clip_40s.mp4");
    AppClock::useManualClock(1'000'000);
    MovieBoxPlayerFace &screen = openMovieBox(episodeParams(1, 1, 33000));  // 7 s before the end
    QTimer gate;
    gate.setSingleShot(true);
    int gateCalls = 0;
    screen.setAdGate([&gate, &gateCalls](ViewContext) -> QCoro::Task<std::optional<bool>> {
        ++gateCalls;
        co_await qCoro(&gate, &QTimer::timeout);
        co_return true;
    });
    ASSERT_TRUE(spinUntil([&] { return screen.core()->countdownActive(); }, 30000));
    AppClock::advance(2000);
    ASSERT_EQ(screen.core()->countdownSeconds(), 8);
    MpvController *first = screen.controller();

    // The lookup of the rebuilt player waits until the gate is up.
    auto lookup = std::make_shared<fakes::FakeHold>();
    serveMovieBoxEpisodes("clip_40s.mp4", lookup);
    services().movieBox().clearLog();
    screen.setBackground(true);
    AppClock::advance(MovieBoxPlayerFace::kStaleAfterMs);
    screen.setBackground(false);
    MpvController *rebuilt = screen.controller();
    ASSERT_NE(rebuilt, first);
    m_item->setController(rebuilt);
    QSignalSpy loads(rebuilt, &MpvController::fileLoaded);
    ASSERT_TRUE(spinUntil([&] { return lookup->waiting() == 1; }, 15000));
    EXPECT_TRUE(screen.core()->countdownActive());
    AppClock::advance(8000);
    ASSERT_EQ(gateCalls, 1);
    EXPECT_TRUE(screen.core()->busy());

    // Episode 1's stream comes while the gate is up: nothing plays under it.
    StateRecorder<MovieBoxPlayerBloc> states(*m_movieBoxBloc);
    lookup->release();
    ASSERT_TRUE(spinUntil([&] {
        return !states.states().empty() && std::holds_alternative<MovieBoxPlayerReady>(states.states().back());
    }, 15000));
    testsupport::spinFor(500);
    EXPECT_TRUE(rebuilt->firstPlaylistEntry().isEmpty()) << qPrintable(rebuilt->firstPlaylistEntry());
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_FALSE(rebuilt->playing());
    EXPECT_TRUE(screen.core()->busy());
    EXPECT_EQ(screen.core()->currentEpisode(), 2);

    const auto next = watchFirstPosition(rebuilt, QStringLiteral("ep=2"));
    gate.start(0);
    ASSERT_TRUE(spinUntil([&] { return next->seconds >= 0; }, 30000)) << qPrintable(rebuilt->firstPlaylistEntry());
    // Any countdown started meanwhile would have ended by now.
    AppClock::advance(11'000);
    testsupport::spinFor(500);
    EXPECT_EQ(gateCalls, 1);
    EXPECT_EQ(requestsWith(services().movieBox(), QStringLiteral("/api/moviebox/streams"), QStringLiteral("episode"), QStringLiteral("2")), 1);
    EXPECT_EQ(screen.core()->currentEpisode(), 2);
    EXPECT_TRUE(rebuilt->firstPlaylistEntry().contains(QStringLiteral("ep=2")));
    EXPECT_TRUE(rebuilt->playing());
    EXPECT_FALSE(screen.core()->busy());
}

// The player rebuilt after 15 minutes in the background plays at the volume and speed the controls show.
TEST_F(PlayerScreensTest, MovieBoxRebuiltAfterALongAbsenceKeepsTheVolumeAndSpeed) {
    using testsupport::engineProperty;
    serveMovieBoxStreams({movieBoxMedia("clip_40s.mp4")});
    MovieBoxPlayerFace &screen = openMovieBox(params());
    MpvController *first = screen.controller();
    ASSERT_TRUE(playsPast(first, 1.0));
    screen.core()->setPlayerVolume(0.2);
    screen.core()->setPlaybackSpeed(1.5);
    ASSERT_TRUE(spinUntil([&] {
        return engineProperty(*first, "volume").toDouble() == 20.0 && engineProperty(*first, "speed").toDouble() == 1.5;
    }, 15000));
    AppClock::useManualClock(AppClock::nowMs());
    screen.setBackground(true);
    AppClock::advance(MovieBoxPlayerFace::kStaleAfterMs);
    screen.setBackground(false);
    ASSERT_NE(screen.controller(), first);
    AppClock::useSystemClock();
    MpvController *rebuilt = screen.controller();
    m_item->setController(rebuilt);
    ASSERT_TRUE(playsPast(rebuilt, 1.0));
    EXPECT_EQ(screen.core()->volume(), 0.2);
    EXPECT_EQ(screen.core()->speed(), 1.5);
    EXPECT_EQ(engineProperty(*rebuilt, "volume").toDouble(), 20.0);
    EXPECT_EQ(engineProperty(*rebuilt, "speed").toDouble(), 1.5);
}

// A stream that breaks off while it plays (the connection closes, or stays open and sends nothing more) does
// not freeze on its last frame: the player moves on, and the next source starts where the broken one was. On
// the MovieBox screen the holder's retry of the broken source fails before it plays; its failure still carries
// the position, and no report sends the history back to the start.
TEST_F(PlayerScreensTest, ABrokenStreamFailsOverAndTheNextSourceResumesWhereItPlayed) {
    for (const bool movieBox : {true, false}) {
        for (const bool close : {true, false}) {
            SCOPED_TRACE(std::string(movieBox ? "moviebox" : "server") + (close ? " closed" : " stalled"));
            fakes::FakeServer &server = movieBox ? services().movieBox() : services().streamBackend();
            const QString broken = close ? QStringLiteral("/media/broken_closed.mp4") : QStringLiteral("/media/broken_stalled.mp4");
            routeBrokenOnce(server, broken, "clip_40s.mp4", 0.3, close);
            const QString first = server.origin() + broken;
            const QString second = server.origin() + "/media/clip_40s.mp4?copy=2";
            MpvController *c = nullptr;
            if (movieBox) {
                serveMovieBoxStreams({first, second});
                c = openMovieBox(params()).controller();
            } else {
                serveServerSources({first, second});
                VideoPlayerFace::setWatchdogMs(15000);
                c = openServer(params()).controller();
            }
            m_ticks.clear();
            double lastPlayed = 0;
            QObject::connect(c, &MpvController::positionChanged, c, [&] {
                if (c->playing() && c->firstPlaylistEntry().contains("broken")) lastPlayed = c->position();
            });
            const auto resumed = watchFirstPosition(c, QStringLiteral("copy=2"));
            ASSERT_TRUE(spinUntil([&] { return resumed->seconds >= 0; }, 90000))
                << lastPlayed << " " << qPrintable(c->firstPlaylistEntry());
            EXPECT_GT(lastPlayed, 3.0);
            EXPECT_GT(resumed->seconds, lastPlayed - 2.0);
            EXPECT_LT(resumed->seconds, lastPlayed + 8.0);
            for (const LibraryProgressTick &t : m_ticks) EXPECT_GE(t.positionMs, 2500) << "no report moved the history back";
            m_item->setController(nullptr);
            m_movieBox.reset();
            m_server.reset();
            server.closeConnections();
        }
    }
}

// The MovieBox page whose video surface does not come (its window is not shown) shows the error panel after 15 s,
// and the open that waited for the surface goes with it: a surface that comes later plays nothing under the
// panel. "Try another source" then opens the stream on it.
TEST_F(PlayerScreensTest, MovieBoxWithoutAVideoSurfaceShowsTheErrorPanelAfterFifteenSeconds) {
    serveMovieBoxStreams({movieBoxMedia("clip_6s.mp4")});
    AppClock::useManualClock(1'000'000);
    const QVariantMap p = params();
    auto repository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
    m_movieBoxBloc = std::make_shared<MovieBoxPlayerBloc>(repository);
    m_movieBoxBloc->add(MovieBoxPlayerInitializeRequested::from(PlayerParams::fromMap(p)));
    m_movieBox = std::make_unique<MovieBoxPlayerFace>(m_movieBoxBloc, PlayerParams::fromMap(p));
    MovieBoxPlayerFace &screen = *m_movieBox;
    m_item->setController(screen.controller());  // the window stays hidden: the item never draws
    ASSERT_TRUE(spinUntil([&] { return screen.controller()->awaitingVideo(); }, 15000));
    EXPECT_TRUE(screen.loading());
    AppClock::advance(MovieBoxPlayerFace::kSurfaceWaitMs - 1);
    EXPECT_FALSE(screen.errorShown());
    AppClock::advance(1);
    EXPECT_TRUE(screen.errorShown());
    EXPECT_FALSE(screen.loading());

    m_window->show();
    ASSERT_TRUE(spinUntil([&] { return screen.controller()->isVideoAttached(); }, 15000));
    EXPECT_EQ(screen.controller()->loadsSent(), 0) << "a stream opened under the panel";
    EXPECT_TRUE(screen.errorShown());
    screen.tryAnotherSource();
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_FALSE(screen.errorShown());
    EXPECT_EQ(screen.controller()->loadsSent(), 1);
}

// The server page is rebuilt for positions at most once per 250 ms, while the rules see every position.
TEST_F(PlayerScreensTest, ServerPositionRebuildsAtMostFourTimesASecond) {
    serveServerSources({backendMedia("clip_40s.mp4")});
    VideoPlayerFace &screen = openServer(params());
    MpvController *c = screen.controller();
    ASSERT_TRUE(playsPast(c, 1.0));
    AppClock::useManualClock(AppClock::nowMs() + 1000);  // past the last rebuild's 250 ms
    QSignalSpy rebuilds(screen.core(), &PlayerScreenCore::timeChanged);
    const double from = c->position();
    ASSERT_TRUE(spinUntil([&] { return c->position() > from + 1.0; }, 15000));
    EXPECT_EQ(rebuilds.size(), 1) << "the clock stands still after the first rebuild";
    EXPECT_NEAR(double(screen.core()->positionMs()) / 1000.0, c->position(), 0.3) << "stored all the same";
    AppClock::advance(250);
    ASSERT_TRUE(spinUntil([&] { return rebuilds.size() == 2; }, 15000));
}

// A failover that names the same address on another server opens it again (and the watchdog watches it).
TEST_F(PlayerScreensTest, ServerFailoverToTheSameAddressOnAnotherServerOpensItAgain) {
    auto served = std::make_shared<int>(0);
    services().streamBackend().route("GET", QStringLiteral("/media/twice.mp4"), [served](const fakes::FakeRequest &r) {
        if ((*served)++ == 0) return FakeReply::hang();
        return FakeReply::file(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), r, "video/mp4");
    });
    services().streamBackend().route(
        "GET", QStringLiteral("/servers"),
        FakeReply::json(compact(QJsonObject{{"servers", QJsonArray{
            QJsonObject{{"id", 1}, {"name", "Nitro"}, {"scraper", "nitro"}, {"web_support", true}, {"types", QJsonArray{"movie", "tv"}}},
            QJsonObject{{"id", 2}, {"name", "MBox"}, {"scraper", "mbox"}, {"web_support", true}, {"types", QJsonArray{"movie", "tv"}}}}}})));
    const QString url = backendMedia("twice.mp4");
    services().streamBackend().route("GET", QStringLiteral("/sources/*"), [url](const fakes::FakeRequest &) {
        return FakeReply::json(compact(QJsonObject{{"sources", QJsonArray{QJsonObject{
            {"id", "s1"}, {"org_uri", url}, {"quality", "720p"}, {"label", "Source"}}}}}));
    });
    VideoPlayerFace::setWatchdogMs(2000);
    VideoPlayerFace &screen = openServer(params());
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_EQ(*served, 2);
    EXPECT_EQ(screen.currentServerName().isEmpty(), false);
}

// An address the engine refuses is a failed source: the next one plays, and no "all streams failed" shows.
TEST_F(PlayerScreensTest, ServerRefusedAddressMovesOnWithoutTheFinalMessage) {
    serveServerSources({QStringLiteral("ftp://127.0.0.1/film.mp4"), backendMedia("clip_6s.mp4")});
    VideoPlayerFace::setWatchdogMs(60000);
    VideoPlayerFace &screen = openServer(params());
    QSignalSpy snacks(&screen, &VideoPlayerFace::snackBar);
    ASSERT_TRUE(playsPast(screen.controller(), 0.5));
    EXPECT_TRUE(screen.controller()->firstPlaylistEntry().contains("clip_6s.mp4"));
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_TRUE(screen.errorMessage().isEmpty());
}

}  // namespace
