#include "features/search/presentation/search_face.h"

#include "core/di/app_providers.h"
#include "core/models/media_row.h"
#include "features/search/presentation/search_navigation.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <exception>

Q_LOGGING_CATEGORY(lcSearchFace, "zentaphor.search")

namespace {

std::shared_ptr<SearchBloc> providedBloc() {
    try {
        return AppProviders::read<SearchBloc>();
    } catch (const std::exception &error) {
        qCDebug(lcSearchFace).noquote() << "[SearchFace] No search holder:" << error.what();
        return nullptr;
    }
}

const SearchState &idleState() {
    static const SearchState state = SearchIdle{};
    return state;
}

}  // namespace

SearchFace::SearchFace(QObject *parent) : StateFace(parent), _results(media_row::roles(), "key") {
    // The root view owns the holder: the face only listens.
    if (std::shared_ptr<SearchBloc> bloc = providedBloc()) {
        _bloc.emplace(this, std::move(bloc), [this](const SearchState &state) { _fill(state); }, false);
        _fill(_bloc->state());
    }
}

SearchFace::SearchFace(std::shared_ptr<SearchBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), _results(media_row::roles(), "key") {
    _bloc.emplace(this, std::move(bloc), [this](const SearchState &state) { _fill(state); }, closesBloc);
    _fill(_bloc->state());
}

QString SearchFace::status() const { return statusOf(_state()); }
QString SearchFace::query() const { return queryOf(_state()); }
QStringList SearchFace::history() const { return historyOf(_state()); }

const SearchState &SearchFace::_state() const { return _bloc ? _bloc->state() : idleState(); }

MediaListModel SearchFace::resultAt(int row) const {
    if (row < 0 || row >= _items.size()) return {};
    return _items.at(row);
}

void SearchFace::openResult(int row) const {
    if (row < 0 || row >= _items.size()) return;
    SearchNavigation::openResult(_items.at(row));
}

void SearchFace::changeQuery(const QString &text) {
    if (_bloc) _bloc->holder().add(SearchQueryChanged{text});
}

void SearchFace::clearHistory() {
    if (_bloc) _bloc->holder().add(SearchHistoryCleared());
}

void SearchFace::_fill(const SearchState &state) {
    if (std::holds_alternative<SearchLoading>(state)) return;
    _items = resultsOf(state);
    _results.setRows(media_row::of(_items));
}
