/*
 * Builds real home, library and watchlist holders over boxes in a temporary folder, with a home
 * repository whose every getHomeData call is answered by answer(). start() sets everything up and
 * provides the holders application-wide; stop() withdraws and closes them before closing the
 * boxes. The event methods count home states through a subscription and spin the event loop until
 * the expected states arrive or, while holding, until a request waits. The released signal resumes
 * held answers, whether emitted by release() or by stop().
 */
#include "home_screen_fixture.h"

#include "core/di/app_providers.h"
#include "core/services/box.h"
#include "engine/value.h"
#include "features/home/presentation/home_bloc.h"
#include "features/library/data/library_repository.h"
#include "features/library/presentation/library_bloc.h"
#include "features/playlist/data/playlist_repository.h"
#include "features/watchlist/data/watchlist_repository.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QPointer>

#include <functional>

namespace {

class ScriptedHomeRepository : public HomeRepository {
public:
    explicit ScriptedHomeRepository(HomeScreenFixture *fixture) : HomeRepository(nullptr), m_fixture(fixture) {}

    QCoro::Task<HomeData> getHomeData() override {
        // The fixture is reached through QPointer, so a call after it is destroyed throws
        // HomeMessageError instead of touching a freed object.
        QPointer<HomeScreenFixture> fixture = m_fixture;
        if (!fixture) throw HomeMessageError(QStringLiteral("The fixture is gone"));
        co_return co_await fixture->answer();
    }

private:
    QPointer<HomeScreenFixture> m_fixture;
};

// Runs the event loop until `done` holds; a guard against a holder that never answers, not a timed check.
bool spinUntil(const std::function<bool()> &done) {
    // Ten seconds at most, processing events for up to 20 ms per pass, so a missing answer ends in
    // false instead of a hang. The callers here ignore the result.
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A missing or non-list row gives an empty list, since toList of such a QVariant is empty.
QList<MediaListModel> itemsOf(const QVariant &rows) {
    QList<MediaListModel> items;
    for (const QVariant &json : rows.toList()) items.append(HomeScreenFixture::item(json.toMap()));
    return items;
}

}  // namespace

HomeScreenFixture::HomeScreenFixture(QObject *parent) : QObject(parent) {}

// Destruction tears down exactly as a restart does, so the providers never keep holders of a
// destroyed fixture.
HomeScreenFixture::~HomeScreenFixture() { stop(); }

void HomeScreenFixture::setHolding(bool holding) {
    m_holding = holding;
    Q_EMIT scriptChanged();
}

void HomeScreenFixture::start() {
    // A second start() tears the previous run down first; stop() does nothing before the first
    // start, while m_dir is null.
    stop();
    m_dir = std::make_unique<QTemporaryDir>();
    // The three boxes named by the repositories' kBoxName are opened as map boxes before any
    // holder is built.
    Boxes::init(m_dir->path());
    BoxOpenOptions options;
    options.valueType = BoxValueType::Map;
    QCoro::waitFor(Boxes::open(QString::fromLatin1(LibraryRepository::kBoxName), options));
    QCoro::waitFor(Boxes::open(QString::fromLatin1(WatchlistRepository::kBoxName), options));
    QCoro::waitFor(Boxes::open(QString::fromLatin1(PlaylistRepository::kBoxName), options));
    m_rows = {};
    m_failure.clear();
    m_holding = false;
    m_requests = m_waiting = m_answered = m_states = 0;
    // One library repository is shared by the home and library holders.
    auto library = std::make_shared<LibraryRepository>();
    m_home = std::make_shared<HomeBloc>(std::make_shared<ScriptedHomeRepository>(this), library);
    // Every state the home holder emits raises m_states; waitUntilSettled relies on this count.
    m_subscription = std::make_shared<Subscription>(m_home->listen([this](const HomeState &) { ++m_states; }));
    m_library = std::make_shared<LibraryBloc>(library);
    m_watchlist = std::make_shared<WatchlistBloc>(std::make_shared<WatchlistRepository>());
    AppProviders::provide<HomeBloc>(m_home);
    AppProviders::provide<LibraryBloc>(m_library);
    AppProviders::provide<WatchlistBloc>(m_watchlist);
    Q_EMIT scriptChanged();
    Q_EMIT requestsChanged();
}

void HomeScreenFixture::stop() {
    if (!m_dir) return;
    AppProviders::remove<HomeBloc>();
    AppProviders::remove<LibraryBloc>();
    AppProviders::remove<WatchlistBloc>();
    // Answers that still wait end with the holders, which take nothing after close().
    m_subscription.reset();
    m_home->close();
    m_library->close();
    m_watchlist->close();
    // Emitted after the holders are closed but while they still exist, so each waiting answer
    // resumes and finishes into a closed holder.
    Q_EMIT released();
    m_home.reset();
    m_library.reset();
    m_watchlist.reset();
    // The boxes close only after the holders are gone, and the folder goes last.
    QCoro::waitFor(Boxes::closeAll());
    m_dir.reset();
}

MediaListModel HomeScreenFixture::item(const QVariantMap &json) {
    return MediaListModel::fromJson(engine::Value::fromVariant(json).toMap(), QStringLiteral("movie"));
}

void HomeScreenFixture::setRows(const QVariantMap &rows) {
    m_rows.trending = itemsOf(rows.value(QStringLiteral("trending")));
    m_rows.indiaTopMovies = itemsOf(rows.value(QStringLiteral("indiaTopMovies")));
    m_rows.popularMovies = itemsOf(rows.value(QStringLiteral("popularMovies")));
    m_rows.popularSeries = itemsOf(rows.value(QStringLiteral("popularSeries")));
    setHistory(rows.value(QStringLiteral("continueWatching")).toList());
}

void HomeScreenFixture::setHistory(const QVariantList &items) {
    const auto box = Boxes::box(QString::fromLatin1(LibraryRepository::kBoxName));
    // Clearing first makes the history exactly the given list.
    QCoro::waitFor(box->clear());
    // Latest first: each later item was watched a minute before the one ahead of it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < items.size(); ++i) {
        MediaListModel::Fields fields = item(items.at(i).toMap()).fields();
        // Three items get now−60 s, now−120 s and now−180 s, so the first item counts as the
        // latest.
        fields.lastWatchedAt = now.addSecs(-60 * (i + 1));
        const MediaListModel watched(fields);
        // Stored under the item's id, so of two items with the same id only the later one in the
        // list, the older-dated one, remains.
        QCoro::waitFor(box->put(BoxKey(watched.id()), engine::Value(watched.toJson())));
    }
}

QCoro::Task<HomeData> HomeScreenFixture::answer() {
    QPointer<HomeScreenFixture> self(this);
    // Counted on every call, held or not.
    ++m_requests;
    if (m_holding) {
        ++m_waiting;
        Q_EMIT requestsChanged();
        // Suspends until released fires, from release() or stop(). The QPointer check then catches
        // a fixture destroyed in the meantime.
        co_await qCoro(this, &HomeScreenFixture::released);
        if (!self) throw HomeMessageError(QStringLiteral("The fixture is gone"));
        --m_waiting;
    }
    ++m_answered;
    Q_EMIT requestsChanged();
    // The failure text is read when the answer is given, not when it was asked, so a failure set
    // while holding applies on release.
    if (!m_failure.isEmpty()) throw HomeMessageError(m_failure);
    co_return m_rows;
}

// Returns once at least one state beyond statesBefore has arrived, and the holder is either out of
// loading or has an answer waiting.
void HomeScreenFixture::waitUntilSettled(int statesBefore) {
    // A load emits loading first; every request ends with one more state once its answer is taken.
    spinUntil([&] {
        if (!m_home || m_states <= statesBefore) return false;
        return !std::holds_alternative<HomeLoading>(m_home->state()) || m_waiting > 0;
    });
}

void HomeScreenFixture::load() {
    if (!m_home) return;
    const int before = m_states;
    m_home->add(HomeLoadRequested{});
    // While holding, this returns at once and the answer waits for release().
    if (m_holding) return;
    // A load emits loading and then its result, hence before + 1. From 3 states, it waits until
    // m_states is 5.
    waitUntilSettled(before + 1);
}

void HomeScreenFixture::refresh() {
    if (!m_home) return;
    const int before = m_states;
    m_home->add(HomeRefreshRequested{});
    if (m_holding) return;
    // A refresh is waited on from before with no extra step, unlike load.
    waitUntilSettled(before);
}

void HomeScreenFixture::updateContinueWatching() {
    // The holder updates a loaded page only.
    if (!m_home || !std::holds_alternative<HomeLoaded>(m_home->state())) return;
    const int before = m_states;
    m_home->add(HomeUpdateContinueWatchingRequested{});
    waitUntilSettled(before);
}

void HomeScreenFixture::release() {
    if (!m_home) return;
    const int before = m_states;
    // Read before released is emitted, since the answers it frees lower m_waiting. With nothing
    // waiting there is no new state to wait for.
    const bool anyWaiting = m_waiting > 0;
    // Holding goes off first, so requests made after this are answered at once.
    m_holding = false;
    Q_EMIT scriptChanged();
    Q_EMIT released();
    if (anyWaiting) waitUntilSettled(before);
}

void HomeScreenFixture::reloadLibrary() {
    // Fire-and-forget: nothing waits for the library holder to settle.
    if (m_library) m_library->add(LibraryLoadRequested{});
}

void HomeScreenFixture::addToWatchlist(const QVariantMap &json) {
    // Goes straight to the watchlist box through a fresh repository, bypassing the provided
    // watchlist holder.
    WatchlistRepository repository;
    QCoro::waitFor(repository.toggleWatchlist(item(json)));
}

QVariantList HomeScreenFixture::watchlistIds() const {
    WatchlistRepository repository;
    QVariantList ids;
    // Waits synchronously on the box read, so the ids reflect the box at the moment of the call.
    for (const MediaListModel &m : QCoro::waitFor(repository.fetchWatchlist())) ids.append(m.id());
    return ids;
}
