#include "features/search/presentation/search_face.h"

#include <QVariantMap>

namespace {

QList<QByteArray> rowRoles() {
    return {"key", "id", "mediaType", "title", "overview", "posterUrl", "year", "rating", "typeLabel"};
}

}  // namespace

SearchFace::SearchFace(std::shared_ptr<SearchBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent),
      _results(rowRoles(), "key"),
      _bloc(this, std::move(bloc), [this](const SearchState &state) { _fill(state); }, closesBloc) {
    _fill(_bloc.state());
}

QString SearchFace::status() const { return statusOf(_bloc.state()); }
QString SearchFace::query() const { return queryOf(_bloc.state()); }
QStringList SearchFace::history() const { return historyOf(_bloc.state()); }

MediaListModel SearchFace::resultAt(int row) const {
    if (row < 0 || row >= _items.size()) return {};
    return _items.at(row);
}

void SearchFace::changeQuery(const QString &text) { _bloc.holder().add(SearchQueryChanged{text}); }

void SearchFace::clearHistory() { _bloc.holder().add(SearchHistoryCleared()); }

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
