// Title page benchmarks, in one process against the loopback movie database:
// - opening a series page (desktop layout) until its head and rows are painted, against the same requests
//   (series, first season, similar titles, and similar titles without the lead actor when those are few, as the
//   page's repository asks) made by a bare ApiClient; goal: at most 1.5x. Timed twice: on a first visit (no
//   picture of the page on disk or in Qt Quick's memory cache, so the page fetches, stores, decodes and fades in
//   its pictures while its rows load) and opened again once the first page's pictures have arrived (in memory);
// - the episodes dialog painting a season of 300 episodes against one of 5, from the episodes' arrival to the
//   painted frame, both with their pictures to fetch; goal: at most 1.5x (the list builds only the tiles in view).
// The fakes serve from a thread of their own; pictures load through the network-image provider as in the
// program. Prints the build type, the renderer, the medians, the ratios and the peak memory; a run that does not
// reach what it times ends the program with the reason and exit status 1.
#include "bench_common.h"
#include "fake_thread.h"
#include "frame_after.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/constants/env.h"
#include "core/images/network_image_cache.h"
#include "core/images/network_image_provider.h"
#include "core/platform/engine_host.h"
#include "core/services/box.h"
#include "features/media_details/data/repositories/media_details_repository.h"
#include "features/media_details/presentation/media_details_face.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

// Qt Quick keeps released pictures in memory (a few MB, the latest released first); the class is private, its
// function exported. A benchmark of a first visit empties it, or the pictures a run keeps depend on what the run
// before it released last.
class QQuickPixmap {
public:
    static void purgeCache();
};

namespace {

constexpr qint64 kSeries = 6001;

bench::FakeThread *g_services = nullptr;

std::shared_ptr<ApiClient> freshClient() {
    ApiClientSettings settings;
    settings.extraCaCertificates = g_services->caCertificates;
    settings.cacheOptions = CacheOptions::clientWide(std::make_shared<MemoryCacheStore>());
    return std::make_shared<ApiClient>(settings);
}

// Waits for events rather than spinning: a busy loop would take a core from the render thread and the software
// renderer, which the page needs and the bare requests do not. The timer wakes the loop for what another thread
// sets (a presented frame).
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QCoro::Task<void> bareRequests(std::shared_ptr<ApiClient> client, bool *done, QString *error) {
    try {
        const ApiResponse series = co_await client->get(ApiConstants::seriesDetails(kSeries));
        auto season = client->get(ApiConstants::tvSeasonDetails(kSeries, 1));
        auto similar = client->get(ApiConstants::customHistoryRecommendations({18, 10751}, kSeries, 9003, "tv"));
        const ApiResponse similarAnswer = co_await std::move(similar);
        // As the page's repository does: a short list with the lead actor is followed by one without.
        ApiResponse moreAnswer = similarAnswer;  // checked again when no further request is made
        const engine::Value results = similarAnswer.data.isMap()
                                          ? similarAnswer.data.toMap().value(QStringLiteral("results"))
                                          : engine::Value();
        if (results.isList() && results.toList().size() <= 4) {
            const QList<qint64> genres{18, 10751};
            const QString address = ApiConstants::customHistoryRecommendations(genres, kSeries, std::nullopt, "tv");
            moreAnswer = co_await client->get(address);
        }
        const ApiResponse seasonAnswer = co_await std::move(season);
        const int codes[] = {series.statusCode, seasonAnswer.statusCode, similarAnswer.statusCode, moreAnswer.statusCode};
        for (const int code : codes)
            if (code != 200) *error = QStringLiteral("a bare request answered %1").arg(code);
    } catch (const std::exception &e) {
        *error = QStringLiteral("a bare request failed: %1").arg(QString::fromUtf8(e.what()));
    }
    *done = true;
}

double timeBare() {
    auto client = freshClient();
    bool done = false;
    QString error;
    QElapsedTimer t;
    t.start();
    bareRequests(client, &done, &error);
    if (!spinUntil([&] { return done; })) bench::fail(QStringLiteral("the bare requests did not finish in 20 s"));
    if (!error.isEmpty()) bench::fail(error);
    return double(t.nsecsElapsed()) / 1e6;
}

// Asks for a frame and waits until the window has presented it (what is pending, as new delegates, is polished
// into it). The content item has no content of its own: its update() would ask for nothing.
bool nextFrame(QQuickWindow &window) {
    const bench::FrameAfter frame(window);
    window.update();
    return spinUntil([&] { return frame.presented(); });
}

struct Page {
    MediaDetailsFace *face = nullptr;
    QQuickItem *item = nullptr;
};

Page openPage(QQmlEngine &engine, QQuickWindow &window, MediaDetailsFace *face) {
    QQmlComponent component(&engine, QUrl(QStringLiteral(
        "qrc:/qt/qml/Zentaphor/features/media_details/presentation/pages/DesktopMediaDetailsScreen.qml")));
    // Built at the window's size, as the program's page stack builds it.
    QObject *object = component.createWithInitialProperties({{QStringLiteral("face"), QVariant::fromValue(face)},
                                                             {QStringLiteral("width"), window.width()},
                                                             {QStringLiteral("height"), window.height()}});
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) bench::fail(QStringLiteral("the series page was not created: %1").arg(component.errorString()));
    item->setParentItem(window.contentItem());
    return {face, item};
}

// Takes the page down as the program's stack does; what goes with it later (a sheet it opened) goes now, as the
// program's event loop would delete it: the benchmark only spins processEvents(), which keeps deferred deletes.
void closePage(Page &page) {
    delete page.item;
    page.item = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The application's shared client exists before a page opens, so it is made before the clock starts.
MediaDetailsFace *newFace(QObject *parent, std::shared_ptr<ApiClient> client = freshClient()) {
    auto repository = std::make_shared<MediaDetailsRepository>(std::move(client));
    auto bloc = std::make_shared<MediaDetailsBloc>(repository, [](qint64, const QString &) {});
    MediaListModel::Fields card;
    card.id = kSeries;
    card.mediaType = QStringLiteral("tv");
    card.title = QStringLiteral("Loading...");
    auto *face = new MediaDetailsFace(bloc, MediaListModel(card), parent);
    bloc->add(MediaDetailsRequested{kSeries, QStringLiteral("tv")});
    return face;
}

// The movie database's requests since `from` (BENCH_DETAILS_STEPS prints what a page asked).
QStringList requestsSince(qsizetype from, qsizetype *count = nullptr) {
    QStringList targets;
    g_services->run([&](fakes::FakeServices &s) {
        const QList<fakes::FakeRequest> all = s.movieDatabase().requests();
        if (count) *count = all.size();
        for (qsizetype i = from; i < all.size(); ++i) targets.append(QString::fromUtf8(all[i].target));
    });
    return targets;
}

// Processor time of the calling thread and of the whole process, in ms.
double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double timePage(QQmlEngine &engine, QQuickWindow &window) {
    const bool steps = qEnvironmentVariableIsSet("BENCH_DETAILS_STEPS");
    qsizetype before = 0;
    if (steps) requestsSince(0, &before);
    QObject owner;
    std::shared_ptr<ApiClient> client = freshClient();
    const double threadCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID), processCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer t;
    t.start();
    MediaDetailsFace *face = newFace(&owner, client);
    QString changes;  // with BENCH_DETAILS_STEPS: when each state reached the face
    QObject::connect(face, &StateFace::stateChanged, face, [&] {
        changes += QStringLiteral(" %1:%2").arg(face->isLoadingEpisodes() ? "s" : "S").arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 1);
    });
    std::atomic_int frames{0};  // presented while the page loads (counted on the render thread)
    auto counting = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    Page page = openPage(engine, window, face);
    const double created = double(t.nsecsElapsed()) / 1e6;
    if (!spinUntil([&] { return face->status() == MediaDetailsFace::SeriesLoaded; }))
        bench::fail(QStringLiteral("the series page did not load its head in 20 s (status %1)").arg(int(face->status())));
    const double head = double(t.nsecsElapsed()) / 1e6;
    if (!spinUntil([&] {
            return face->status() == MediaDetailsFace::SeriesLoaded && !face->isLoadingEpisodes() &&
                   face->similarTitles()->count() > 0;
        }))
        bench::fail(QStringLiteral("the series page did not load its episodes and similar titles in 20 s"));
    const double rows = double(t.nsecsElapsed()) / 1e6;
    if (!nextFrame(window)) bench::fail(QStringLiteral("the window presented no frame in 20 s"));
    if (steps)
        std::fprintf(stderr, "steps: created %.1f head %.1f rows %.1f painted %.1f; frames %d; processor ms: page's thread %.1f, "
                     "all threads %.1f; states%s; requests %s\n",
                     created, head, rows, double(t.nsecsElapsed()) / 1e6, frames.load(),
                     cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadCpu, cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpu, qPrintable(changes),
                     qPrintable(requestsSince(before).join(QLatin1Char(' '))));
    QObject::disconnect(counting);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Untimed: the page stays up until its pictures have arrived and faded in, as a user looks at it, so that
    // they are in Qt Quick's memory cache when it is opened again (a page taken down at once drops the requests
    // under way).
    const auto picturesLoading = [&page] {
        for (const QQuickItem *item : page.item->findChildren<QQuickItem *>())
            if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2) return true;  // Loading
        return false;
    };
    if (!spinUntil([&] { return !picturesLoading(); }, 10000))
        bench::fail(QStringLiteral("the series page's pictures did not arrive in 10 s"));
    spinUntil([] { return false; }, 300);
    closePage(page);
    return ms;
}

// From the arrival of `season`'s episodes to the painted dialog.
double timeDialog(QQmlEngine &engine, QQuickWindow &window, int season) {
    QObject owner;
    MediaDetailsFace *face = newFace(&owner);
    Page page = openPage(engine, window, face);
    if (!spinUntil([&] { return face->status() == MediaDetailsFace::SeriesLoaded && !face->isLoadingEpisodes(); }))
        bench::fail(QStringLiteral("the series page did not load in 20 s"));
    if (!nextFrame(window)) bench::fail(QStringLiteral("the window presented no frame in 20 s"));
    QObject *actions = page.item->property("actions").value<QObject *>();
    if (!actions) bench::fail(QStringLiteral("the page has no actions"));
    // The dialog, whatever the window's width.
    actions->setProperty("viewWidth", 1280);
    QElapsedTimer t;
    const int expected = season == 7 ? 300 : 5;
    // The clock starts when the season's episodes reach the face's list (before the face tells the page).
    bool arrived = false;
    const auto arrival = [&] {
        if (!arrived && face->selectedSeason() == season && face->episodes()->count() == expected) {
            arrived = true;
            t.start();
        }
    };
    auto c = QObject::connect(face->episodes(), &QAbstractItemModel::rowsInserted, arrival);
    auto reset = QObject::connect(face->episodes(), &QAbstractItemModel::modelReset, arrival);
    auto removed = QObject::connect(face->episodes(), &QAbstractItemModel::rowsRemoved, arrival);
    // As the page opens it for a season.
    const bool called = QMetaObject::invokeMethod(actions, "openEpisodes", Q_ARG(QVariant, season));
    if (!called) bench::fail(QStringLiteral("the page's openEpisodes() could not be called"));
    // Made by the opening over the window, and deleted with the page.
    auto *dialog = window.contentItem()->findChild<QObject *>(QStringLiteral("episodesDialog"), Qt::FindDirectChildrenOnly);
    if (!dialog) bench::fail(QStringLiteral("no episodes dialog opened"));
    // Shown at once; "opened" waits for the end of its fade-in, which would hide what the list costs.
    if (!dialog->property("visible").toBool())
        bench::fail(QStringLiteral("the episodes dialog was not shown"));
    if (!spinUntil([&] { return arrived; }))
        bench::fail(QStringLiteral("season %1's %2 episodes did not arrive in 20 s").arg(season).arg(expected));
    if (!nextFrame(window)) bench::fail(QStringLiteral("the window presented no frame in 20 s"));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    QObject::disconnect(reset);
    QObject::disconnect(removed);
    if (face->isLoadingEpisodes() || face->episodes()->count() != expected)
        bench::fail(QStringLiteral("season %1 showed %2 episodes, not %3").arg(season).arg(face->episodes()->count()).arg(expected));
    // Untimed: the fade-in ends, so that it does not run into the next measurement.
    if (!spinUntil([&] { return dialog->property("opened").toBool(); }))
        bench::fail(QStringLiteral("the episodes dialog did not finish opening"));
    closePage(page);
    return ms;
}

// Season 7 of the series has 300 episodes, season 8 five.
void serveLargeSeasons(fakes::FakeServer &server) {
    for (const auto &[n, count] : {std::pair{7, 300}, std::pair{8, 5}}) {
        QJsonArray episodes;
        for (int e = 1; e <= count; ++e)
            episodes.append(QJsonObject{{QStringLiteral("id"), n * 1000 + e},
                                        {QStringLiteral("name"), QStringLiteral("Chapter %1").arg(e)},
                                        {QStringLiteral("overview"), QStringLiteral("Episode %1.").arg(e)},
                                        {QStringLiteral("episode_number"), e},
                                        {QStringLiteral("season_number"), n},
                                        {QStringLiteral("runtime"), 42},
                                        {QStringLiteral("still_path"), QStringLiteral("/fx_b_s%1_%2.png").arg(n).arg(e)}});
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("episodes"), episodes}}).toJson(QJsonDocument::Compact);
        server.route("GET", QStringLiteral("/3/tv/%1/season/%2").arg(kSeries).arg(n), fakes::FakeReply::json(body));
    }
}

}  // namespace

int main(int argc, char **argv) {
    bench::start();
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    bench::FakeThread services([](fakes::FakeServices &s) { serveLargeSeasons(s.movieDatabase()); });
    g_services = &services;
    Env::loadFromString(services.envText);

    // The page asks whether the title is on the watchlist, which the program keeps in its store.
    QTemporaryDir store;
    Boxes::init(store.path());
    QQmlEngine engine;
    (void)EngineHost::context();  // keeps App linked, so its QML module is registered
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Pictures from the fakes' image server through the program's provider and disk cache.
    QTemporaryDir imageFolder;
    NetworkImageCache::Settings imageSettings;
    imageSettings.directory = imageFolder.filePath(QStringLiteral("network_images"));
    imageSettings.extraCaCertificates = services.caCertificates;
    // On a thread of its own, as the program's cache.
    auto *images = new NetworkImageCache(imageSettings);
    NetworkImageCache::runOnOwnThread(images);
    const bench::ThreadStop stopImages(images->thread());
    NetworkImageProvider::install(&engine, images);
    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    if (!nextFrame(window)) bench::fail(QStringLiteral("the window presented no first frame in 20 s"));

    // BENCH_DETAILS_PROFILE=<qrc url>: only time creating that component (a look at where page creation goes).
    if (qEnvironmentVariableIsSet("BENCH_DETAILS_PROFILE")) {
        QObject owner;
        MediaDetailsFace *face = newFace(&owner);
        QQmlComponent component(&engine, QUrl(qEnvironmentVariable("BENCH_DETAILS_PROFILE")));
        for (int i = 0; i < 4; ++i) {
            QElapsedTimer t;
            t.start();
            QObject *o = component.createWithInitialProperties({{QStringLiteral("face"), QVariant::fromValue(face)}});
            if (!o) std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::printf("created in %.1f ms\n", double(t.nsecsElapsed()) / 1e6);
            delete o;
        }
        return 0;
    }
    // BENCH_DETAILS_FRAMES: the mean time the loaded page takes to draw and present a frame, with a frame asked for
    // continuously for 1 s (what every frame of an animation over the page costs).
    if (qEnvironmentVariableIsSet("BENCH_DETAILS_FRAMES")) {
        for (int i = 0; i < 3; ++i) {
            QObject owner;
            Page page = openPage(engine, window, newFace(&owner));
            if (!spinUntil([&] { return page.face->status() == MediaDetailsFace::SeriesLoaded && !page.face->isLoadingEpisodes(); }))
                bench::fail(QStringLiteral("the series page did not load in 20 s"));
            spinUntil([] { return false; }, 1500);  // its pictures arrive and fade in
            std::atomic_int frames{0};  // counted on the render thread
            auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
            QTimer asker;
            QObject::connect(&asker, &QTimer::timeout, &window, [&] { window.update(); });
            asker.start(1);
            QElapsedTimer t;
            t.start();
            spinUntil([] { return false; }, 1000);
            QObject::disconnect(c);
            std::printf("loaded series page: %.2f ms a frame\n", double(t.elapsed()) / std::max(1, frames.load()));
            closePage(page);
        }
        return 0;
    }
    std::vector<double> page, again, bare, large, small;
    // Warm-up: QML compiled, connections open, the image server's stored pictures of the page and both seasons.
    timePage(engine, window);
    timeBare();
    timeDialog(engine, window, 7);
    timeDialog(engine, window, 8);
    // Neither on disk nor in memory: what is timed next fetches its pictures, as on a first visit.
    const auto forgetPictures = [images] {
        images->clearAll();
        QQuickPixmap::purgeCache();
    };
    // What the page before left running (its pictures' fade-ins, 200 ms) ends before the next is timed, as a
    // user's next page comes later than the benchmark's.
    const auto settle = [] { spinUntil([] { return false; }, 300); };
    for (int i = 0; i < runs; ++i) {
        forgetPictures();
        settle();
        page.push_back(timePage(engine, window));
        again.push_back(timePage(engine, window));  // after the first page's 300 ms up
        bare.push_back(timeBare());
        forgetPictures();
        large.push_back(timeDialog(engine, window, 7));
        forgetPictures();
        small.push_back(timeDialog(engine, window, 8));
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double pageRatio = median(page) / std::max(0.001, median(bare));
    const double againRatio = median(again) / std::max(0.001, median(bare));
    const double dialogRatio = median(large) / std::max(0.001, median(small));
    std::printf("series page to head and rows painted, first visit: %.1f ms; bare requests: %.1f ms; ratio %.2f (goal <= 1.5) %s\n",
                median(page), median(bare), pageRatio, pageRatio <= 1.5 ? "ok" : "over");
    std::printf("series page opened again, its pictures in memory: %.1f ms; ratio %.2f (goal <= 1.5) %s\n",
                median(again), againRatio, againRatio <= 1.5 ? "ok" : "over");
    std::printf("episodes dialog, 300 episodes: %.1f ms; 5 episodes: %.1f ms; ratio %.2f (goal <= 1.5) %s\n",
                median(large), median(small), dialogRatio, dialogRatio <= 1.5 ? "ok" : "over");
    std::printf("peak memory: %.1f MB (%d runs)\n", usage.ru_maxrss / 1024.0, runs);
    return 0;
}
