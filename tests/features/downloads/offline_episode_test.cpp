// A downloaded episode played offline from the downloads face through the application's own /player route (the
// real holder and face, libmpv in a window under X), then continued from its history record through the source
// chooser: what the history holds afterwards and where "Continue Watching" starts.
#include "app/app_routes.h"
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/di/app_providers.h"
#include "core/di/service_locator.h"
#include "core/downloads/background_download_manager.h"
#include "core/playback/mpv_controller.h"
#include "core/playback/mpv_video_item.h"
#include "core/platform/media_engine.h"
#include "core/router/app_router.h"
#include "core/router/route_scope.h"
#include "core/services/media_folder.h"
#include "fakes/playback_routes.h"
#include "features/downloads/data/downloads_repository.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/downloads/presentation/downloads_face.h"
#include "features/library/presentation/library_bloc.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "features/player/presentation/player_bloc.h"
#include "features/player/presentation/server_selector_face.h"
#include "features/player/presentation/video_player_face.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"

#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace {

using storagetest::run;
using testsupport::spinUntil;

// The show id shared by the stored history record, the downloaded episode and the lookups in
// record().
constexpr qint64 kShow = 501;

// A history entry of the demo show at 60% progress, with the given season, episode and position in
// milliseconds and a fixed watched-at time.
MediaListModel historyRecord(std::optional<qint64> season, std::optional<qint64> episode, qint64 positionMs) {
    MediaListModel::Fields f;
    f.id = kShow;
    f.title = QStringLiteral("Demo Show");
    f.mediaType = QStringLiteral("tv");
    f.progress = 0.6;
    f.lastPositionMs = positionMs;
    f.seasonNumber = season;
    f.episodeNumber = episode;
    f.lastWatchedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return MediaListModel(f);
}

class OfflineEpisodeTest : public apitest::ApiFixture {
protected:
    // For the whole suite: mpv uses a null audio output and a cache inside a temporary directory,
    // and the app's routes are installed once so that "/player" can be pushed.
    static void SetUpTestSuite() {
        ApiFixture::SetUpTestSuite();
        MediaEngine::ensureInitialized();
        s_dir = new QTemporaryDir();
        MpvSettings settings;
        settings.audioOutput = QStringLiteral("null");
        settings.cacheDirectory = s_dir->filePath(QStringLiteral("cache"));
        MpvSettings::setCurrent(settings);
        AppRoutes::install();
    }
    static void TearDownTestSuite() {
        // The temporary directory that MpvSettings' cache pointed into is removed after the last
        // test.
        delete s_dir;
        ApiFixture::TearDownTestSuite();
    }

    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_home.useAsDataHome();
        // The library and playlist boxes are opened as maps in the home's boxes folder before the
        // library repository is made.
        m_home.openBoxesIn(m_home.filePath(QStringLiteral("boxes")));
        BoxOpenOptions options;
        options.valueType = BoxValueType::Map;
        run(Boxes::open(QString::fromLatin1(LibraryRepository::kBoxName), options));
        run(Boxes::open(QString::fromLatin1(PlaylistRepository::kBoxName), options));
        history = std::make_shared<LibraryRepository>();
        library = std::make_shared<LibraryBloc>(history);
        // Provided app-wide, so code that asks AppProviders for a LibraryBloc receives the one the
        // test watches.
        AppProviders::provide<LibraryBloc>(library);

        std::shared_ptr<ApiClient> api(client());
        // Each PlayerBloc requested from the locator gets a StreamingRepository over the fixture's
        // API client.
        sl.registerFactory<PlayerBloc>(
            [api] { return std::make_shared<PlayerBloc>(std::make_shared<StreamingRepository>(api)); });
        DownloadsBloc::Parts parts;
        parts.streamingRepository = std::make_shared<MovieBoxStreamingRepository>(api);
        // The bloc gets a raw pointer to the fixture's manager. TearDown resets the bloc before
        // that member is destroyed.
        parts.manager = &m_manager;
        downloads = std::make_shared<DownloadsBloc>(std::make_shared<DownloadsRepository>(), parts);
        face = std::make_unique<DownloadsFace>(downloads, false);

        // Every feature asked for answers its default, play-start reports do nothing, the ad gate
        // passes at once, and each push is recorded in chooserPushes instead of navigating.
        ServerSelectorHooks hooks;
        hooks.featureEnabled = [](const ViewContext &, const QString &, bool defaultValue) { return defaultValue; };
        hooks.sendPlayStart = [](const QString &, const QString &, const QString &) {};
        hooks.adGate = [](ViewContext) -> QCoro::Task<std::optional<bool>> { co_return true; };
        hooks.push = [this](const QString &location, const QVariant &extra) { chooserPushes.append({location, extra}); };
        ServerSelectorHooks::setForTesting(hooks);

        // A small window with an MpvVideoItem in which the player's controller draws; playOffline
        // wires it up.
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(320, 240);
        m_item = new MpvVideoItem(m_window->contentItem());
        m_item->setSize(QSizeF(320, 240));
    }
    void TearDown() override {
        // The item drops its controller before the window, and the item with it, goes away. Face
        // goes before bloc, and blocs close before the locator resets. The home is left last, and
        // a failure to leave is reported as a test failure instead of escaping TearDown.
        m_item->setController(nullptr);
        m_window.reset();
        ServerSelectorHooks::resetForTesting();
        face.reset();
        downloads->close();
        downloads.reset();
        library->close();
        AppProviders::remove<LibraryBloc>();
        sl.reset();
        try {
            m_home.leave();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        ApiFixture::TearDown();
    }

    // The history record stored through the holder, as the chooser stores one when a watch begins.
    void stored(const MediaListModel &record) {
        // Created before the event, so the one state that follows it is counted.
        StateRecorder<LibraryBloc> states(*library);
        library->add(LibraryProgressUpdated{record});
        ASSERT_TRUE(states.waitForCount(1));
    }

    // A finished download of the show's episode: the test clip in the media folder and its record.
    QString downloaded(qint64 season, qint64 episode) {
        const QString file = MediaFolder::path() + QStringLiteral("/Demo_Show_S%1E%2_720p.mp4").arg(season).arg(episode);
        EXPECT_TRUE(QFile::copy(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), file));
        // Saved through a separate repository into the same box. The bloc is then asked to load
        // and waited on until its list is not empty. The returned key is the one the face's play
        // takes.
        run(DownloadsRepository().saveCompletedDownload(
            kShow, QStringLiteral("Demo Show (S%1 E%2)").arg(season).arg(episode), std::nullopt, file,
            QStringLiteral("tv"), QStringLiteral("720p"), season, episode));
        StateRecorder<DownloadsBloc> states(*downloads);
        downloads->add(DownloadsLoadRequested{});
        EXPECT_TRUE(states.waitUntil([](const DownloadsState &s) {
            const auto *loaded = std::get_if<DownloadsLoaded>(&s);
            return loaded && !loaded->items.isEmpty();
        }));
        return DownloadsRepository::downloadKey(kShow, QStringLiteral("720p"), season, episode);
    }

    // Plays the download of `key` as its card's play does, through the page the router opens for it, past
    // `seconds` seconds, then closes the page as leaving it does; answers once the library has been read again.
    void playOffline(const QString &key, double seconds) {
        QObject page;
        RouteScope *scope = nullptr;
        // The router hands the new page's RouteScope to pushRequested. The scope adopts `page` and
        // is kept here.
        const QMetaObject::Connection opened =
            QObject::connect(AppRouter::instance(), &AppRouter::pushRequested, &page, [&](RouteScope *s) {
                s->adopt(&page);
                scope = s;
            });
        face->play(key);
        // Disconnected right after play, so only the push made during play is caught, and it must
        // happen before play returns.
        QObject::disconnect(opened);
        ASSERT_NE(scope, nullptr) << "the play opened no page";
        EXPECT_EQ(scope->location(), QStringLiteral("/player"));
        auto *player = qobject_cast<VideoPlayerFace *>(scope->face());
        ASSERT_NE(player, nullptr) << qPrintable(scope->error());
        // Attaching the controller to the item and showing the window lets mpv draw while playing.
        m_item->setController(player->controller());
        m_window->show();
        MpvController *c = player->controller();
        // Waits, for up to 30 seconds, until playback runs past `seconds`.
        ASSERT_TRUE(spinUntil([&] { return c->playing() && c->position() > seconds; }, 30000));
        StateRecorder<LibraryBloc> states(*library);
        // Detached first, because deleting the scope closes the page whose controller the item is
        // using.
        m_item->setController(nullptr);
        delete scope;
        // The LibraryBloc reaching Loaded again shows that the library was read after the page
        // closed.
        ASSERT_TRUE(states.waitUntil([](const LibraryState &s) { return std::holds_alternative<LibraryLoaded>(s); }));
    }

    // The chooser's native row for the history card, as "Continue Watching" opens it: the player parameters it
    // pushed.
    PlayerParams continueWatching(const MediaListModel &card) {
        StateRecorder<LibraryBloc> states(*library);
        const qsizetype before = chooserPushes.size();
        ServerSelectorFace chooser;
        chooser.setItem(card);
        chooser.setSeasonNumber(card.seasonNumber() ? QVariant(*card.seasonNumber()) : QVariant());
        chooser.setEpisodeNumber(card.episodeNumber() ? QVariant(*card.episodeNumber()) : QVariant());
        // The native choice pushes through the hook; the test waits for that push and for one
        // library state.
        chooser.chooseNative();
        EXPECT_TRUE(spinUntil([&] { return chooserPushes.size() > before; }));
        EXPECT_TRUE(states.waitForCount(1));
        // With no push it returns default parameters, so the later expectations fail instead of
        // reading a missing entry.
        return chooserPushes.size() > before ? PlayerParams::fromMap(chooserPushes.last().second.toMap())
                                             : PlayerParams{};
    }

    std::optional<MediaListModel> record() { return run(history->fetchItem(kShow)); }

    std::shared_ptr<LibraryRepository> history;
    std::shared_ptr<LibraryBloc> library;
    std::shared_ptr<DownloadsBloc> downloads;
    std::unique_ptr<DownloadsFace> face;
    QList<QPair<QString, QVariant>> chooserPushes;

private:
    testsupport::TestHome m_home;
    BackgroundDownloadManager m_manager;
    std::unique_ptr<QQuickWindow> m_window;
    MpvVideoItem *m_item = nullptr;
    static inline QTemporaryDir *s_dir = nullptr;
};

// S2E5 stored at 95 s; the downloaded S1E1 played for a second or two. The history then holds S1E1 at where it
// stopped, and continuing the series starts S1E1 there, not S2E5 at S1E1's position.
TEST_F(OfflineEpisodeTest, AnOfflineEpisodeStoresItsOwnEpisodeAndContinueWatchingResumesIt) {
    // Before the offline watch, the history says S2E5 at 95 seconds.
    stored(historyRecord(2, 5, 95000));
    const QString key = downloaded(1, 1);
    // Plays 1.2 seconds of the 6-second clip.
    ASSERT_NO_FATAL_FAILURE(playOffline(key, 1.2));

    const std::optional<MediaListModel> after = record();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->seasonNumber(), std::optional<qint64>(1));
    EXPECT_EQ(after->episodeNumber(), std::optional<qint64>(1));
    // The stored position lies between the 1.2 seconds played and the clip's 6-second length.
    EXPECT_GE(after->lastPositionMs(), 1200);
    EXPECT_LT(after->lastPositionMs(), 6000);

    const auto *loaded = std::get_if<LibraryLoaded>(&library->state());
    ASSERT_TRUE(loaded && !loaded->history.isEmpty());
    // The history's first entry is the card that "Continue Watching" opens.
    const PlayerParams resumed = continueWatching(loaded->history.first());
    EXPECT_EQ(resumed.seasonNumber, std::optional<qint64>(1));
    EXPECT_EQ(resumed.episodeNumber, std::optional<qint64>(1));
    EXPECT_EQ(resumed.startPositionMs, after->lastPositionMs());
}

}  // namespace
