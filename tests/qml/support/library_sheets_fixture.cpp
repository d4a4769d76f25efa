/*
 * Real library and watchlist blocs over encrypted boxes in a temporary folder, registered with
 * AppProviders the way the application registers them. start() builds the folder, boxes, blocs and
 * a state counter. stop() tears them down in reverse, and the destructor calls it. The folder
 * helpers bypass the blocs and read or write the playlist box through a fresh PlaylistRepository
 * on each call, blocking until it answers.
 */
#include "library_sheets_fixture.h"

#include "core/di/app_providers.h"
#include "core/services/box.h"
#include "core/services/box_cipher.h"
#include "features/library/presentation/library_bloc.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QCoroTask>

namespace {

// Both boxes open with a cipher over a fixed key and map values. The repositories made later reach
// these already opened boxes by name.
BoxOpenOptions encrypted() {
    BoxOpenOptions o;
    o.cipher = std::make_shared<BoxCipher>(QByteArray("library-sheets-test-key-32-bytes"));
    o.valueType = BoxValueType::Map;
    return o;
}

}  // namespace

LibrarySheetsFixture::LibrarySheetsFixture(QObject *parent) : QObject(parent) {}

LibrarySheetsFixture::~LibrarySheetsFixture() { stop(); }

QString LibrarySheetsFixture::artifactsDir() { return QStringLiteral(ZEN_ARTIFACTS_DIR); }

void LibrarySheetsFixture::start() {
    // Stopping first lets start() run again: the old blocs, boxes and folder are gone before new
    // ones are made.
    stop();
    m_dir = std::make_unique<QTemporaryDir>();
    Boxes::init(m_dir->path());
    QCoro::waitFor(Boxes::open(QString::fromLatin1(LibraryRepository::kBoxName), encrypted()));
    QCoro::waitFor(Boxes::open(QString::fromLatin1(PlaylistRepository::kBoxName), encrypted()));
    m_library = std::make_shared<LibraryBloc>(std::make_shared<LibraryRepository>());
    // The count is reset before listening, so it only counts states from this bloc.
    m_libraryStates = 0;
    auto subscription = std::make_shared<Subscription>(m_library->listen([this](const LibraryState &) { ++m_libraryStates; }));
    // Kept type-erased in a shared_ptr<void>, so the header needs no Subscription type. Dropping
    // it ends the listening.
    m_subscription = subscription;
    // The load is requested after the listener exists, so the states it produces are counted.
    m_library->add(LibraryLoadRequested{});
    m_watchlist = std::make_shared<WatchlistBloc>(std::make_shared<WatchlistRepository>());
    AppProviders::provide<LibraryBloc>(m_library);
    AppProviders::provide<WatchlistBloc>(m_watchlist);
}

void LibrarySheetsFixture::stop() {
    // Nothing to undo when start() never ran or stop() already ran. m_dir marks a started fixture.
    if (!m_dir) return;
    AppProviders::remove<LibraryBloc>();
    AppProviders::remove<WatchlistBloc>();
    m_subscription.reset();
    // The subscription goes before the blocs close, so the counter stops before the close. The
    // boxes close before the temporary folder is deleted under them.
    m_library->close();
    m_watchlist->close();
    m_library.reset();
    m_watchlist.reset();
    QCoro::waitFor(Boxes::closeAll());
    m_dir.reset();
}

MediaListModel LibrarySheetsFixture::title(qint64 id, const QString &name) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = name;
    return MediaListModel(f);
}

void LibrarySheetsFixture::addToFolder(const QString &folderId, const MediaListModel &media) {
    PlaylistRepository repository;
    QCoro::waitFor(repository.fetchPlaylists());
    QCoro::waitFor(repository.toggleMediaInPlaylist(folderId, media));
}

void LibrarySheetsFixture::createFolder(const QString &title, const QString &iconName) {
    PlaylistRepository repository;
    QCoro::waitFor(repository.createPlaylist(title, iconName));
}

void LibrarySheetsFixture::addUnreadableFolder() {
    const auto box = Boxes::box(QString::fromLatin1(PlaylistRepository::kBoxName));
    // Writes a map holding only an id under key "9" straight into the box, bypassing the
    // repository.
    QCoro::waitFor(box->put(BoxKey("9"), engine::Value(engine::ValueMap{{"id", "9"}})));
}

QStringList LibrarySheetsFixture::storedFolders() const {
    PlaylistRepository repository;
    QStringList out;
    for (const PlaylistModel &p : QCoro::waitFor(repository.fetchPlaylists())) {
        QStringList ids;
        for (const MediaListModel &m : p.mediaItems()) ids.append(QString::number(m.id()));
        // For example, a folder "Later" with icon "star" and items 1 and 2 gives "Later|star|1,2".
        // An empty folder ends in "|".
        out.append(p.title() + QLatin1Char('|') + p.iconName() + QLatin1Char('|') + ids.join(QLatin1Char(',')));
    }
    return out;
}

void LibrarySheetsFixture::reload() {
    // Does nothing before start() or after stop(), when no bloc exists.
    if (m_library) m_library->add(LibraryLoadRequested{});
}
