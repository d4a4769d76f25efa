// The library pages under load: the real LibraryScreen (desktop) and WatchHistoryScreen over boxes holding
// 5,000 history records and 200 folders of 10 titles, against the same pages over empty boxes, in one run; and
// the folder page of the first folder over the same boxes.
// Prints per page and box set: push-to-first-frame, the p95 frame time of a scripted scroll of the history to its
// end, the time from a PlaylistMediaToggled to the repainted page, and the peak memory of the process.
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
#include <cstdio>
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

// Milliseconds until the window has swapped one frame after `action`.
double untilFrame(QQuickWindow &window, const std::function<void()> &action) {
    bool swapped = false;
    auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer t;
    t.start();
    action();
    window.update();
    while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return t.nsecsElapsed() / 1e6;
}

void waitLoaded(const std::shared_ptr<LibraryBloc> &bloc) {
    while (!std::holds_alternative<LibraryLoaded>(bloc->state())) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QQuickItem *named(QQuickItem *root, const QString &name) {
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = named(child, name)) return found;
    return nullptr;
}

void run(QQmlEngine &engine, const char *label, int history, int folders) {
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
        const auto *loadedNow = std::get_if<LibraryLoaded>(&bloc->state());
        if (folderPage && (!loadedNow || loadedNow->playlists.isEmpty())) continue;
        QQuickWindow window;
        window.resize(1280, 800);
        window.show();
        untilFrame(window, [] {});
        const QString folder = QLatin1String(folderPage ? "playlist" : "library");
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/features/%1/presentation/%2.qml")
                                                  .arg(folder, QLatin1String(page))));
        if (!component.isReady()) {
            std::printf("%s: %s\n", page, qPrintable(component.errorString()));
            return;
        }
        QQuickItem *item = nullptr;
        const double open = untilFrame(window, [&] {
            QVariantMap initial;
            if (folderPage) initial.insert(QStringLiteral("playlist"), QVariant::fromValue(loadedNow->playlists.first()));
            item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial));
            item->setParentItem(window.contentItem());
            item->setSize(window.size());
        });
        // Scroll the history to its end, one step a frame.
        QQuickItem *flick = named(item, QLatin1String(page[0] == 'L' ? "desktopLibraryPage" : "historyGrid"));
        if (flick && QString::fromLatin1(page) == QStringLiteral("WatchHistoryScreen"))
            flick = flick->childItems().value(0);
        std::vector<double> frames;
        if (flick) {
            for (int step = 0; step < 400; ++step) {
                const double contentHeight = flick->property("contentHeight").toDouble();
                const double y = flick->property("contentY").toDouble();
                if (y + flick->height() >= contentHeight) break;
                frames.push_back(untilFrame(window, [&] { flick->setProperty("contentY", y + 120); }));
            }
        }
        std::sort(frames.begin(), frames.end());
        const double p95 = frames.empty() ? 0 : frames[std::min(frames.size() - 1, size_t(frames.size() * 0.95))];
        // A toggle in the first folder, until the page has repainted with the holder's next state.
        double toggle = 0;
        if (std::holds_alternative<LibraryLoaded>(bloc->state())) {
            const auto playlists = std::get<LibraryLoaded>(bloc->state()).playlists;
            if (!playlists.isEmpty()) {
                bool reloaded = false;
                Subscription subscription = bloc->listen([&](const LibraryState &state) {
                    if (std::holds_alternative<LibraryLoaded>(state)) reloaded = true;
                });
                QElapsedTimer t;
                t.start();
                bloc->add(PlaylistMediaToggled{playlists.first().id(), title(1)});
                while (!reloaded) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                untilFrame(window, [] {});
                toggle = t.nsecsElapsed() / 1e6;
            }
        }
        std::printf("%-6s %-20s open %.1f ms  scroll p95 %.1f ms (%zu frames)  toggle-to-paint %.1f ms  peak %ld kB\n",
                    label, page, open, p95, frames.size(), toggle, peakKb());
        delete item;
    }
    AppProviders::remove<LibraryBloc>();
    bloc->close();
    QCoro::waitFor(Boxes::closeAll());
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    // Referencing App keeps the linker from dropping it, which would leave its QML module unregistered.
    (void)EngineHost::context();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    run(engine, "empty", 0, 0);
    run(engine, "full", 5000, 200);
    return 0;
}
