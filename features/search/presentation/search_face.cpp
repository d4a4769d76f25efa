/*
 * Connects a SearchBloc to QML. A HolderBinding calls fill on each new state, and fill copies the
 * results into m_items and the keyed row model. The status, query and history properties read the
 * holder's current state when asked. Without a holder, every read falls back to a shared idle
 * state and the event methods do nothing.
 */
#include "features/search/presentation/search_face.h"

#include "core/di/app_providers.h"
#include "core/models/media_row.h"
#include "features/search/presentation/search_navigation.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <exception>

Q_LOGGING_CATEGORY(lcSearchFace, "zentaphor.search")

namespace {

// A failed read becomes a null holder, so a face made outside a provider tree stays idle instead
// of throwing from its constructor.
std::shared_ptr<SearchBloc> providedBloc() {
    try {
        return AppProviders::read<SearchBloc>();
    } catch (const std::exception &error) {
        qCDebug(lcSearchFace).noquote() << "[SearchFace] No search holder:" << error.what();
        return nullptr;
    }
}

// One static idle state lets currentState return a reference even without a holder.
const SearchState &idleState() {
    static const SearchState state = SearchIdle{};
    return state;
}

}  // namespace

SearchFace::SearchFace(QObject *parent) : StateFace(parent), m_results(media_row::roles(), "key") {
    // The root view owns the holder: the face only listens.
    if (std::shared_ptr<SearchBloc> bloc = providedBloc()) {
        // false: the face leaves the provider's holder open. The current state is filled at once
        // so the rows match it from the start.
        m_bloc.emplace(this, std::move(bloc), [this](const SearchState &state) { fill(state); }, false);
        fill(m_bloc->state());
    }
}

SearchFace::SearchFace(std::shared_ptr<SearchBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), m_results(media_row::roles(), "key") {
    m_bloc.emplace(this, std::move(bloc), [this](const SearchState &state) { fill(state); }, closesBloc);
    fill(m_bloc->state());
}

// Idle maps to Initial, so a cleared field reads the same as a fresh page.
LoadStatus::Status SearchFace::status() const {
    const SearchState &state = currentState();
    if (std::holds_alternative<SearchLoading>(state)) return LoadStatus::Loading;
    if (std::holds_alternative<SearchSuccess>(state) || std::holds_alternative<SearchEmpty>(state))
        return LoadStatus::Loaded;
    if (std::holds_alternative<SearchError>(state)) return LoadStatus::Error;
    return LoadStatus::Initial;
}

bool SearchFace::nothingFound() const { return std::holds_alternative<SearchEmpty>(currentState()); }
QString SearchFace::query() const { return queryOf(currentState()); }
QStringList SearchFace::history() const { return historyOf(currentState()); }

const SearchState &SearchFace::currentState() const { return m_bloc ? m_bloc->state() : idleState(); }

MediaListModel SearchFace::resultAt(int row) const {
    // A row outside the list gives a default item instead of reaching QList::at.
    if (row < 0 || row >= m_items.size()) return {};
    return m_items.at(row);
}

void SearchFace::openResult(int row) const {
    if (row < 0 || row >= m_items.size()) return;
    SearchNavigation::openResult(m_items.at(row));
}

void SearchFace::changeQuery(const QString &text) {
    // Sent untrimmed; the holder trims the text.
    if (m_bloc) m_bloc->holder().add(SearchQueryChanged{text});
}

void SearchFace::clearHistory() {
    if (m_bloc) m_bloc->holder().add(SearchHistoryCleared());
}

void SearchFace::fill(const SearchState &state) {
    // Error and idle states clear the rows, since resultsOf gives an empty list for them.
    if (std::holds_alternative<SearchLoading>(state)) return;
    m_items = resultsOf(state);
    m_results.setRows(media_row::of(m_items));
}
