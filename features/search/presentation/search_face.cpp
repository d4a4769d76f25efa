#include "features/search/presentation/search_face.h"

#include "core/di/app_providers.h"
#include "features/search/presentation/search_navigation.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <exception>

Q_LOGGING_CATEGORY(lcSearchFace, "zentaphor.search")

namespace {

QList<QByteArray> rowRoles() {
    return {"key", "id", "mediaType", "title", "overview", "posterUrl", "year", "rating", "voteAverage", "typeLabel"};
}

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

SearchFace::SearchFace(QObject *parent) : StateFace(parent), _results(rowRoles(), "key") {
    // The root view owns the holder: the face only listens.
    if (std::shared_ptr<SearchBloc> bloc = providedBloc()) {
        _bloc.emplace(this, std::move(bloc), [this](const SearchState &state) { _fill(state); }, false);
        _fill(_bloc->state());
    }
}

SearchFace::SearchFace(std::shared_ptr<SearchBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), _results(rowRoles(), "key") {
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

QVariantMap SearchFace::rowOf(const MediaListModel &item) {
    return {
        {QStringLiteral("key"), item.mediaType() + QLatin1Char(':') + QString::number(item.id())},
        {QStringLiteral("id"), item.id()},
        {QStringLiteral("mediaType"), item.mediaType()},
        {QStringLiteral("title"), item.title().value_or(QString())},
        {QStringLiteral("overview"), item.overview()},
        {QStringLiteral("posterUrl"), item.posterUrl().value_or(QString())},
        {QStringLiteral("year"), item.year()},
        {QStringLiteral("rating"), item.rating()},
        {QStringLiteral("voteAverage"), item.voteAverage()},
        {QStringLiteral("typeLabel"), item.typeLabel()},
    };
}

void SearchFace::_fill(const SearchState &state) {
    if (std::holds_alternative<SearchLoading>(state)) return;
    _items = resultsOf(state);
    QList<QVariantMap> rows;
    rows.reserve(_items.size());
    for (const MediaListModel &item : _items) rows.append(rowOf(item));
    _results.setRows(rows);
}
