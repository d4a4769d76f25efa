// Title page benchmarks, in one process against the loopback movie database:
// - opening a series page (desktop layout) until its head and rows are painted, against the same three requests
//   (series, first season, similar titles) made by a bare ApiClient; goal: at most 2x;
// - the episodes dialog painting a season of 300 episodes against one of 5, from the episodes' arrival to the
//   painted frame; goal: at most 1.5x (the list builds only the tiles in view).
// Prints the medians, the ratios and the peak memory.
#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/constants/env.h"
#include "core/platform/engine_host.h"
#include "features/media_details/data/repositories/media_details_repository.h"
#include "features/media_details/presentation/media_details_face.h"
#include "fakes/fake_services.h"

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
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kSeries = 6001;

fakes::FakeServices *g_services = nullptr;

std::shared_ptr<ApiClient> freshClient() {
    ApiClientSettings settings;
    settings.extraCaCertificates = g_services->caCertificates();
    settings.cacheOptions = CacheOptions::clientWide(std::make_shared<MemoryCacheStore>());
    return std::make_shared<ApiClient>(settings);
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QCoro::Task<void> bareRequests(std::shared_ptr<ApiClient> client, bool *done) {
    try {
        co_await client->get(ApiConstants::seriesDetails(kSeries));
        auto season = client->get(ApiConstants::tvSeasonDetails(kSeries, 1));
        auto similar = client->get(ApiConstants::customHistoryRecommendations({18, 10751}, kSeries, 9003, "tv"));
        co_await std::move(season);
        co_await std::move(similar);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "request failed: %s\n", e.what());
    }
    *done = true;
}

double timeBare() {
    auto client = freshClient();
    bool done = false;
    QElapsedTimer t;
    t.start();
    bareRequests(client, &done);
    spinUntil([&] { return done; });
    return double(t.nsecsElapsed()) / 1e6;
}

// Waits for the next frame the window presents.
bool nextFrame(QQuickWindow &window) {
    bool swapped = false;
    auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.contentItem()->update();
    const bool ok = spinUntil([&] { return swapped; });
    QObject::disconnect(c);
    return ok;
}

struct Page {
    MediaDetailsFace *face = nullptr;
    QQuickItem *item = nullptr;
};

Page openPage(QQmlEngine &engine, QQuickWindow &window, MediaDetailsFace *face) {
    QQmlComponent component(&engine, QUrl(QStringLiteral(
        "qrc:/qt/qml/Zentaphor/features/media_details/presentation/pages/DesktopMediaDetailsScreen.qml")));
    QObject *object = component.createWithInitialProperties({{QStringLiteral("face"), QVariant::fromValue(face)}});
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    return {face, item};
}

// The application's shared client exists before a page opens, so it is made before the clock starts.
MediaDetailsFace *newFace(QObject *parent, std::shared_ptr<ApiClient> client = freshClient()) {
    auto repository = std::make_shared<MediaDetailsRepository>(std::move(client));
    auto bloc = std::make_shared<MediaDetailsBloc>(repository, [](qint64, const QString &) {});
    auto *face = new MediaDetailsFace(bloc, parent);
    MediaListModel::Fields card;
    card.id = kSeries;
    card.mediaType = QStringLiteral("tv");
    card.title = QStringLiteral("Loading...");
    face->setCard(MediaListModel(card));
    bloc->add(MediaDetailsRequested{kSeries, QStringLiteral("tv")});
    return face;
}

double timePage(QQmlEngine &engine, QQuickWindow &window) {
    QObject owner;
    std::shared_ptr<ApiClient> client = freshClient();
    QElapsedTimer t;
    t.start();
    MediaDetailsFace *face = newFace(&owner, client);
    Page page = openPage(engine, window, face);
    if (!page.item) return -1;
    const double created = double(t.nsecsElapsed()) / 1e6;
    spinUntil([&] { return face->status() == MediaDetailsFace::SeriesLoaded; });
    const double head = double(t.nsecsElapsed()) / 1e6;
    spinUntil([&] {
        return face->status() == MediaDetailsFace::SeriesLoaded && !face->isLoadingEpisodes() &&
               face->similarTitles()->count() > 0;
    });
    const double rows = double(t.nsecsElapsed()) / 1e6;
    nextFrame(window);
    if (qEnvironmentVariableIsSet("BENCH_DETAILS_STEPS"))
        std::fprintf(stderr, "steps: created %.1f head %.1f rows %.1f painted %.1f\n", created, head, rows,
                     double(t.nsecsElapsed()) / 1e6);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    delete page.item;
    return ms;
}

// From the arrival of `season`'s episodes to the painted dialog.
double timeDialog(QQmlEngine &engine, QQuickWindow &window, int season) {
    QObject owner;
    MediaDetailsFace *face = newFace(&owner);
    Page page = openPage(engine, window, face);
    spinUntil([&] { return face->status() == MediaDetailsFace::SeriesLoaded && !face->isLoadingEpisodes(); });
    nextFrame(window);
    QObject *chooser = page.item->property("episodesChooser").value<QObject *>();
    QElapsedTimer t;
    bool arrived = false;
    auto c = QObject::connect(face, &StateFace::stateChanged, [&] {
        if (!arrived && face->selectedSeason() == season && !face->isLoadingEpisodes()) {
            arrived = true;
            t.start();
        }
    });
    QMetaObject::invokeMethod(chooser, "show", Q_ARG(QVariant, QVariant::fromValue<QObject *>(page.item)),
                              Q_ARG(QVariant, season), Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()),
                              Q_ARG(QVariant, kSeries), Q_ARG(QVariant, QStringLiteral("Coastline Diaries")),
                              Q_ARG(QVariant, QVariant()));
    spinUntil([&] { return arrived; });
    nextFrame(window);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    delete page.item;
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
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    fakes::FakeServices services;
    g_services = &services;
    Env::loadFromString(services.envText());
    serveLargeSeasons(services.movieDatabase());

    QQmlEngine engine;
    (void)EngineHost::context();  // keeps App linked, so its QML module is registered
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    nextFrame(window);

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
    std::vector<double> page, bare, large, small;
    timePage(engine, window);  // warm-up: QML compiled, connections open
    timeBare();
    for (int i = 0; i < runs; ++i) {
        page.push_back(timePage(engine, window));
        bare.push_back(timeBare());
        large.push_back(timeDialog(engine, window, 7));
        small.push_back(timeDialog(engine, window, 8));
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double pageRatio = median(page) / std::max(0.001, median(bare));
    const double dialogRatio = median(large) / std::max(0.001, median(small));
    std::printf("series page to head and rows painted: %.1f ms; bare requests: %.1f ms; ratio %.2f (goal <= 2) %s\n",
                median(page), median(bare), pageRatio, pageRatio <= 2 ? "ok" : "over");
    std::printf("episodes dialog, 300 episodes: %.1f ms; 5 episodes: %.1f ms; ratio %.2f (goal <= 1.5) %s\n",
                median(large), median(small), dialogRatio, dialogRatio <= 1.5 ? "ok" : "over");
    std::printf("peak memory: %.1f MB (%d runs)\n", usage.ru_maxrss / 1024.0, runs);
    return 0;
}
