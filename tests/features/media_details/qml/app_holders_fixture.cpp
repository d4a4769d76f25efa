/*
 * Builds real library and watchlist holders over a throw-away box home and exposes what they
 * report to QML tests. The constructor installs a share-channel handler on the fixture's own
 * messenger that records each shared text. start() points the box home and the engine host at
 * test-owned resources, opens the library and playlist boxes, builds and subscribes to both
 * holders, and only then provides them app-wide. stop() undoes those steps in reverse and restores
 * the earlier box home. The two store helpers skip the holders: each builds a fresh repository and
 * waits on it synchronously.
 */
#include "app_holders_fixture.h"

#include "core/di/app_providers.h"
#include "core/platform/engine_host.h"
#include "core/platform/share_client.h"
#include "core/services/box.h"
#include "features/library/data/library_repository.h"
#include "features/library/presentation/library_bloc.h"
#include "features/playlist/data/playlist_repository.h"
#include "features/watchlist/data/watchlist_repository.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QCoroTask>

DetailsAppHolders::DetailsAppHolders(QObject *parent) : QObject(parent) {
    // The text is appended before changed() so a QML binding woken by the signal already sees it,
    // and the result is answered with "dismissed" so the awaited share call completes.
    m_messenger.setMethodHandler(QString::fromLatin1(ShareClient::kChannel),
                                 [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                     m_shared.append(call.arguments["text"].toString());
                                     Q_EMIT changed();
                                     result->success(QStringLiteral("dismissed"));
                                 });
}

DetailsAppHolders::~DetailsAppHolders() { stop(); }

void DetailsAppHolders::start() {
    // Tearing down first lets start() run twice without stacking a second home; on the first call
    // stop() returns at once because there is no directory yet.
    stop();
    m_dir = std::make_unique<QTemporaryDir>();
    // Saved before init() so stop() can put back the home the rest of the run was using.
    m_oldBoxHome = Boxes::homeDirectory();
    Boxes::init(m_dir->path());
    EngineHost::setMessengerForTesting(&m_messenger);
    BoxOpenOptions options;
    options.valueType = BoxValueType::Map;
    // Both boxes are opened as map boxes and waited on synchronously, so they are open before the
    // holders below are built.
    for (const char *box : {LibraryRepository::kBoxName, PlaylistRepository::kBoxName})
        QCoro::waitFor(Boxes::open(QString::fromLatin1(box), options));
    m_library = std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>());
    m_watchlist = std::make_shared<WatchlistBloc>(std::make_shared<WatchlistRepository>());
    // Every Loading state bumps the load count, even one without a later Loaded; the folder list
    // is rebuilt only from a Loaded state. changed() fires for any state.
    auto library = m_library->listen([this](const LibraryState &state) {
        if (std::holds_alternative<LibraryLoading>(state)) ++m_libraryLoads;
        if (const auto *loaded = std::get_if<LibraryLoaded>(&state)) {
            m_folders.clear();
            for (const PlaylistModel &p : loaded->playlists) m_folders.append(p.title());
        }
        Q_EMIT changed();
    });
    // Unlike the library listener, this one emits changed() only for a Loaded state.
    auto watchlist = m_watchlist->listen([this](const WatchlistState &state) {
        if (const auto *loaded = std::get_if<WatchlistLoaded>(&state)) {
            m_watchlistIds.clear();
            for (const MediaListModel &m : loaded->items) m_watchlistIds.append(m.id());
            Q_EMIT changed();
        }
    });
    // Both subscriptions are kept behind one type-erased pointer, so the single reset in stop()
    // releases them together before the holders close.
    m_subscriptions = std::make_shared<std::pair<Subscription, Subscription>>(std::move(library), std::move(watchlist));
    // The load is requested after the listener exists, so its Loading state is counted; the
    // holders are provided only after that.
    m_library->add(LibraryLoadRequested{});
    AppProviders::provide<LibraryBloc>(m_library);
    AppProviders::provide<WatchlistBloc>(m_watchlist);
}

void DetailsAppHolders::stop() {
    if (!m_dir) return;
    // Providers are removed first, so nothing reads the holders from them while they close.
    AppProviders::remove<LibraryBloc>();
    AppProviders::remove<WatchlistBloc>();
    EngineHost::setMessengerForTesting(nullptr);
    m_subscriptions.reset();
    m_library->close();
    m_watchlist->close();
    m_library.reset();
    m_watchlist.reset();
    // Boxes are closed after the holders, then the old home is restored, and the temporary
    // directory is deleted last, once nothing has its files open.
    QCoro::waitFor(Boxes::closeAll());
    Boxes::init(m_oldBoxHome);
    m_dir.reset();
}

bool DetailsAppHolders::storedInWatchlist(qint64 id) const {
    // A fresh repository reads the store itself, not the holder's cached state, so a test can
    // check what was actually written.
    WatchlistRepository repository;
    return QCoro::waitFor(repository.isInWatchlist(id));
}

void DetailsAppHolders::createFolderInStore(const QString &title) {
    PlaylistRepository repository;
    QCoro::waitFor(repository.createPlaylist(title, QStringLiteral("bookmark")));
}
