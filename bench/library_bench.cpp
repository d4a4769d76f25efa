// The library pages under load: the real LibraryScreen (desktop) and WatchHistoryScreen over boxes holding
// 5,000 history records and 200 folders of 10 titles, against the same pages over 20 history records and the same
// folders, and over empty boxes, in one run; and the folder page of the first folder over the same boxes.
// Each page is built at the window's size (as the page stack builds it) and opened several times. Prints per page
// and box set: the median push-to-first-frame and, apart, the median time the page took to be made (its face's
// rows and the items made with it), the p95 frame time of a scripted scroll of the history to its end, the median
// time from a PlaylistMediaToggled to the repainted page, and the peak memory of the process; then the ratios
// against the goals: each page with 5,000 records at most 1.2x the same page with 20 (both draw the cards in view:
// what is left is what a long history costs), the toggle to paint at 5,000 records under 100 ms; and, on a
// second line, each page with 5,000 records against the empty page, which draws no card. A step that does not
// happen ends the program with the reason and exit status 1.
// Usage: bench_library [runs]   (default 5)
#include "bench_common.h"
#include "frame_after.h"

#include "app/app_routes.h"
#include "core/router/app_router.h"
#include "core/router/route_scope.h"

#include "core/di/app_providers.h"
#include "core/platform/engine_host.h"
#include "core/services/box.h"
#include "core/services/box_cipher.h"
#include "features/library/data/library_repository.h"
#include "features/library/presentation/library_bloc.h"
#include "features/playlist/data/playlist_repository.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

MediaListModel title(qint64 id) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Title %1").arg(id);
    f.overview = QStringLiteral("An overview long enough to wrap onto a second line in the history card of the page.");
    f.mediaType = id % 3 ? QStringLiteral("movie") : QStringLiteral("tv");
    f.voteAverage = 7.1;
    f.progress = 0.5;
    f.lastWatchedAt = QDateTime::currentDateTimeUtc().addSecs(-id);
    return MediaListModel(f);
}

void fill(int history, int folders) {
    LibraryRepository library;
    for (int i = 1; i <= history; ++i) QCoro::waitFor(library.saveProgress(title(i)));
    PlaylistRepository playlists;
    QCoro::waitFor(playlists.fetchPlaylists());
    for (int f = 0; f < folders; ++f) QCoro::waitFor(playlists.createPlaylist(QStringLiteral("Folder %1").arg(f), {}));
    int next = 100000;
    for (const PlaylistModel &p : QCoro::waitFor(playlists.fetchPlaylists()))
        for (int t = 0; folders > 0 && t < 10; ++t) QCoro::waitFor(playlists.toggleMediaInPlaylist(p.id(), title(next++)));
}

// Milliseconds until the window has swapped a frame whose scene was synchronised after `action`.
double untilFrame(QQuickWindow &window, const std::function<void()> &action) {
    const bench::FrameAfter frame(window);
    QElapsedTimer t;
    t.start();
    action();
    window.update();
    while (!frame.presented()) {
        if (t.elapsed() > 20000) bench::fail(QStringLiteral("the window presented no frame in 20 s"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return t.nsecsElapsed() / 1e6;
}

void waitLoaded(const std::shared_ptr<LibraryBloc> &bloc) {
    QElapsedTimer t;
    t.start();
    while (!std::holds_alternative<LibraryLoaded>(bloc->state())) {
        if (t.elapsed() > 60000) bench::fail(QStringLiteral("the library holder did not load in 60 s"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct PageFigures {
    double open = 0;
    // Of which the page's creation (the face's rows and the items made while the page is made).
    double create = 0;
    double scrollP95 = 0;
    size_t scrollFrames = 0;
    double toggle = 0;
};
// Per box set ("empty", "full") and page.
std::map<std::string, std::map<std::string, PageFigures>> g_figures;

QQuickItem *named(QQuickItem *root, const QString &name) {
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = named(child, name)) return found;
    return nullptr;
}

void run(QQmlEngine &engine, const char *label, int history, int folders, int runs) {
    QTemporaryDir dir;
    Boxes::init(dir.path());
    BoxOpenOptions options;
    options.cipher = std::make_shared<BoxCipher>(QByteArray("library-bench-key-of-32-bytes-ok"));
    options.valueType = BoxValueType::Map;
    QCoro::waitFor(Boxes::open(QString::fromLatin1(LibraryRepository::kBoxName), options));
    QCoro::waitFor(Boxes::open(QString::fromLatin1(PlaylistRepository::kBoxName), options));
    fill(history, folders);
    auto bloc = std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>());
    bloc->add(LibraryLoadRequested{});
    AppProviders::provide<LibraryBloc>(bloc);
    waitLoaded(bloc);

    for (const char *page : {"LibraryScreen", "WatchHistoryScreen", "PlaylistDetailsScreen"}) {
        const bool folderPage = QString::fromLatin1(page) == QStringLiteral("PlaylistDetailsScreen");
        const bool historyPage = QString::fromLatin1(page) == QStringLiteral("WatchHistoryScreen");
        const auto *loadedNow = std::get_if<LibraryLoaded>(&bloc->state());
        if (folderPage && (!loadedNow || loadedNow->playlists.isEmpty())) continue;
        QQuickWindow window;
        window.resize(1280, 800);
        window.show();
        untilFrame(window, [] {});
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/library/presentation/%1.qml")
                                                  .arg(QLatin1String(page))));
        if (!component.isReady()) bench::fail(QStringLiteral("%1: %2").arg(QLatin1String(page), component.errorString()));
        std::vector<double> opens, creates, toggles;
        PageFigures figures;
        for (int r = 0; r < runs; ++r) {
            QQuickItem *item = nullptr;
            QElapsedTimer created;
            opens.push_back(untilFrame(window, [&] {
                created.start();
                // Built at the window's size, as the page stack builds it.
                QVariantMap initial{{QStringLiteral("width"), window.width()}, {QStringLiteral("height"), window.height()}};
                // The folder page takes its folder from its route, as the router opens it.
                RouteScope *scope = nullptr;
                if (folderPage) {
                    scope = AppRouter::instance()->open(QStringLiteral("/playlist-details"),
                                                        QVariant::fromValue(loadedNow->playlists.first()));
                    if (!scope || scope->failed()) bench::fail(QStringLiteral("the folder route did not open"));
                    initial.insert(QStringLiteral("route"), QVariant::fromValue(scope));
                }
                item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial));
                if (!item) bench::fail(QStringLiteral("%1 was not created: %2").arg(QLatin1String(page), component.errorString()));
                if (scope) scope->adopt(item);
                item->setParentItem(window.contentItem());
                creates.push_back(created.nsecsElapsed() / 1e6);
            }));
            if (r == 0 && !folderPage) {
                // Scroll the page to its end, one step a frame.
                QQuickItem *flick = named(item, QLatin1String(historyPage ? "historyGrid" : "desktopLibraryPage"));
                if (flick && historyPage) flick = flick->childItems().value(0);
                if (!flick && history > 0)
                    bench::fail(QStringLiteral("%1 has no scrolling view to scroll").arg(QLatin1String(page)));
                std::vector<double> frames;
                for (int step = 0; flick && step < 400; ++step) {
                    const double contentHeight = flick->property("contentHeight").toDouble();
                    const double y = flick->property("contentY").toDouble();
                    if (y + flick->height() >= contentHeight) break;
                    frames.push_back(untilFrame(window, [&] { flick->setProperty("contentY", y + 120); }));
                }
                std::sort(frames.begin(), frames.end());
                figures.scrollFrames = frames.size();
                figures.scrollP95 = frames.empty() ? 0 : frames[std::min(frames.size() - 1, size_t(frames.size() * 0.95))];
            }
            // A toggle in the first folder, until the page has repainted with the holder's next state.
            const auto *loaded = std::get_if<LibraryLoaded>(&bloc->state());
            if (loaded && !loaded->playlists.isEmpty()) {
                bool reloaded = false;
                Subscription subscription = bloc->listen([&](const LibraryState &state) {
                    if (std::holds_alternative<LibraryLoaded>(state)) reloaded = true;
                });
                QElapsedTimer t;
                t.start();
                bloc->add(PlaylistMediaToggled{loaded->playlists.first().id(), title(1)});
                while (!reloaded) {
                    if (t.elapsed() > 20000) bench::fail(QStringLiteral("the library did not reload after a toggle in 20 s"));
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                }
                untilFrame(window, [] {});
                toggles.push_back(t.nsecsElapsed() / 1e6);
            }
            delete item;
        }
        figures.open = median(opens);
        figures.create = median(creates);
        figures.toggle = median(toggles);
        g_figures[label][page] = figures;
        std::printf("%-6s %-22s open %6.1f ms (created %5.1f)  scroll p95 %5.1f ms (%zu frames)  "
                    "toggle-to-paint %6.1f ms  peak %ld kB\n",
                    label, page, figures.open, figures.create, figures.scrollP95, figures.scrollFrames, figures.toggle,
                    peakKb());
        std::fflush(stdout);
    }
    AppProviders::remove<LibraryBloc>();
    bloc->close();
    QCoro::waitFor(Boxes::closeAll());
}

}  // namespace

int main(int argc, char **argv) {
    bench::start();
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QQmlEngine engine;
    // Referencing App keeps the linker from dropping it, which would leave its QML module unregistered.
    (void)EngineHost::context();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppRoutes::install();
    run(engine, "empty", 0, 0, runs);
    run(engine, "twenty", 20, 200, runs);
    run(engine, "full", 5000, 200, runs);
    std::printf("ratios, medians of %d opens:\n", runs);
    for (const char *page : {"LibraryScreen", "WatchHistoryScreen"}) {
        const PageFigures &empty = g_figures["empty"][page];
        const PageFigures &twenty = g_figures["twenty"][page];
        const PageFigures &full = g_figures["full"][page];
        const double growth = full.open / std::max(0.001, twenty.open);
        std::printf("  %-20s 5,000 records against 20: open %.2f (goal <= 1.2: %s)\n", page, growth,
                    growth <= 1.2 ? "met" : "missed");
        const double open = full.open / std::max(0.001, empty.open);
        std::printf("  %-20s 5,000 records against none: open %.2f (the empty page draws no card)", page, open);
        if (empty.scrollFrames > 0) {
            const double scroll = full.scrollP95 / std::max(0.001, empty.scrollP95);
            std::printf("  scroll p95 %.2f (goal <= 1.5: %s)\n", scroll, scroll <= 1.5 ? "met" : "missed");
        } else {
            std::printf("  scroll p95 %.1f ms (the empty page has nothing to scroll)\n", full.scrollP95);
        }
    }
    const double toggle = g_figures["full"]["LibraryScreen"].toggle;
    std::printf("  toggle to repaint at 5,000 records (library page): %.1f ms (goal < 100 ms: %s)\n", toggle,
                toggle < 100 ? "met" : "missed");
    return 0;
}
