/*
 * Drives the search screen's states. The constructor registers handlers for the three events and
 * queues SearchInitRequested, so the first state carries the saved history. Each query change
 * takes a ticket from m_queries and cancels the pending debounce. It then either returns to idle,
 * or emits loading and schedules runSearch after the short or the television delay. runSearch
 * awaits the repository, reports long queries, saves searches that found something and emits
 * success, empty or error only while its ticket is still current; every emitted state re-reads the
 * history box.
 */
#include "features/search/presentation/search_bloc.h"

#include "core/di/service_locator.h"
#include "core/platform/tv_query.h"
#include "core/services/box.h"
#include "features/analytics/data/analytics_event.h"
#include "features/analytics/data/analytics_repository.h"

#include <QLoggingCategory>

#include <exception>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcSearchBloc, "zentaphor.search.bloc")


namespace {

// Keeps the repository alive until the report has gone; sendEvent swallows its own failures.
QCoro::Task<void> sendSearchEvent(std::shared_ptr<AnalyticsRepository> analytics, QString query) {
    // Only the query field of the details is set here.
    AnalyticsEventDetails details;
    details.query = std::move(query);
    co_await analytics->sendEvent(AnalyticsEvent::search, std::move(details));
}

// The default reportSearch looks the repository up at each call. The returned task is dropped
// rather than awaited, so the caller never waits for the send.
void reportThroughRegistry(const QString &query) {
    std::shared_ptr<AnalyticsRepository> analytics = sl.get<AnalyticsRepository>();
    static_cast<void>(sendSearchEvent(std::move(analytics), query));
}

// Looked up by name on every call, so each read and write goes to whatever box Boxes returns at
// that moment.
std::shared_ptr<Box> historyBox() { return Boxes::box(QString::fromLatin1(SearchBloc::kHistoryBoxName)); }

// The first entry in key order equal to `text` when letter case is ignored.
std::optional<BoxKey> findSaved(const Box &box, const QString &text) {
    // The loop stops at the first match, so when several entries differ only in case, only the
    // earliest key is returned.
    const QString lower = text.toLower();
    for (const BoxKey &key : box.keys())
        if (box.get(key).toString().toLower() == lower) return key;
    return std::nullopt;
}

// Logged at debug level only; the error is not rethrown.
void logError(const char *what, std::exception_ptr error) {
    qCDebug(lcSearchBloc).noquote() << "[SearchBloc]" << what << StateHolderBase::describe(error);
}

}  // namespace

// Delegates with empty Options, so the television query, registry reporting and the event loop's
// timer are filled in below.
SearchBloc::SearchBloc(std::shared_ptr<SearchRepository> repository, QObject *parent)
    : SearchBloc(std::move(repository), Options(), parent) {}

SearchBloc::SearchBloc(std::shared_ptr<SearchRepository> repository, Options options, QObject *parent)
    : Bloc(SearchIdle(), parent), m_repository(std::move(repository)), m_options(std::move(options)) {
    // Empty hooks are filled here, so the rest of the class calls isTv and reportSearch without
    // checking them.
    if (!m_options.isTv) m_options.isTv = [] { return TvQuery::isTv(); };
    if (!m_options.reportSearch) m_options.reportSearch = reportThroughRegistry;
    // m_debounce is used without a null check in onClose and onQueryChanged, so a factory must
    // return a timer.
    m_debounce = m_options.makeTimer ? m_options.makeTimer() : std::make_unique<QtDebounceTimer>();

    // The handlers are registered before the init event is added.
    on<SearchInitRequested>(&SearchBloc::onInitRequested);
    on<SearchQueryChanged>(&SearchBloc::onQueryChanged);
    on<SearchHistoryCleared>(&SearchBloc::onHistoryCleared);
    add(SearchInitRequested());
    checkDeviceType();
}

void SearchBloc::checkDeviceType() {
    try {
        // When the query raises, m_isTv keeps its previous value, false on first use.
        m_isTv = m_options.isTv();
    } catch (...) {
        logError("Television query failed:", std::current_exception());
    }
}

// Cancelling drops the stored callback, so no new runSearch starts for a closing holder.
void SearchBloc::onClose() { m_debounce->cancel(); }

void SearchBloc::onInitRequested(const SearchInitRequested &) { emit(SearchIdle{loadHistory()}); }

void SearchBloc::onQueryChanged(const SearchQueryChanged &event) {
    // Trimmed so "  dune " and "dune" search the same text and a field of blanks counts as empty.
    const QString query = event.query.trimmed();
    // Every change, the clearing one too, makes runs still waiting or searching stale.
    const OperationCounter::Ticket ticket = m_queries.next();
    // Cancelled before the empty check, so clearing the field also discards a pending run.
    m_debounce->cancel();
    if (query.isEmpty()) {
        emit(SearchIdle{loadHistory()});
        return;
    }
    // The timer is set before the loading state goes out, so a listener's own edit replaces it.
    m_debounce->start(m_isTv ? kTvDebounce : kDebounce,
                     [this, query, ticket] { static_cast<void>(runSearch(query, ticket)); });
    emit(SearchLoading{loadHistory()});
}

Handler SearchBloc::onHistoryCleared(SearchHistoryCleared) {
    try {
        // A failed clear is only logged, and idle with an empty history is emitted either way.
        co_await historyBox()->clear();
    } catch (...) {
        logError("Clearing the history failed:", std::current_exception());
    }
    emit(SearchIdle());
}

Handler SearchBloc::runSearch(QString query, OperationCounter::Ticket ticket) {
    // Stays empty when anything below raises, which selects the error state.
    std::optional<SearchState> settled;
    try {
        QList<MediaListModel> results = co_await m_repository->search(query);
        // Happens whether or not anything was found, and before the ticket check. "dun" is not
        // reported; "dune" is. A raising reportSearch skips the history save and ends in the error
        // state.
        if (query.length() >= kReportedLength) m_options.reportSearch(query);
        if (!results.isEmpty()) co_await saveQuery(query);
        settled = settledState(query, std::move(results));
    } catch (...) {
        logError("Search failed:", std::current_exception());
    }
    // Checked after all awaits, since a newer query may arrive while the repository or the box is
    // busy.
    if (!m_queries.isCurrent(ticket)) co_return;  // a newer query owns the screen
    emit(settled ? std::move(*settled) : errorState());
}

SearchState SearchBloc::settledState(const QString &query, QList<MediaListModel> results) const {
    if (results.isEmpty()) return SearchEmpty{query, loadHistory()};
    return SearchSuccess{query, std::move(results), loadHistory()};
}

SearchState SearchBloc::errorState() const { return SearchError{loadHistory()}; }

QStringList SearchBloc::loadHistory() const {
    QStringList history;
    try {
        // Walking the values backwards turns the oldest-first box order into newest first: saved
        // "a", "b", "c" give ["c", "b", "a"].
        const QList<engine::Value> values = historyBox()->values();
        history.reserve(values.size());
        for (auto it = values.crbegin(); it != values.crend(); ++it) history.append(it->toString());
    } catch (...) {
        // Any read failure gives an empty list, so building a state never raises here.
        return {};
    }
    return history;
}

HolderTask<void> SearchBloc::saveQuery(QString text) {
    const QString query = text.trimmed();
    if (query.isEmpty()) co_return;
    const std::shared_ptr<Box> box = historyBox();
    // Example: the history holds "Dune" and the text is "dune". The old key goes and "dune" is
    // added as newest, so case variants do not pile up.
    if (const std::optional<BoxKey> saved = findSaved(*box, query)) co_await box->remove(*saved);
    // With 15 saved and a new distinct query, the length reaches 16 and the loop below removes the
    // first key once.
    co_await box->add(engine::Value(query));
    while (box->length() > kHistoryLimit) co_await box->remove(box->keys().constFirst());
}
