#include "search_face_stand_in.h"

#include "core/models/media_row.h"

SearchFaceStandIn::SearchFaceStandIn(QObject *parent)
    : SearchFace(parent), m_rows(media_row::roles(), QByteArrayLiteral("key")) {}

void SearchFaceStandIn::setKind(const QString &kind) {
    m_kind = kind;
    Q_EMIT stateChanged();
}

// Both "success" and "empty" count as loaded, and nothingFound tells them apart. "idle" and any
// unrecognised kind fall back to Initial.
LoadStatus::Status SearchFaceStandIn::status() const {
    if (m_kind == QLatin1String("loading")) return LoadStatus::Loading;
    if (m_kind == QLatin1String("success") || m_kind == QLatin1String("empty")) return LoadStatus::Loaded;
    if (m_kind == QLatin1String("error")) return LoadStatus::Error;
    return LoadStatus::Initial;
}

void SearchFaceStandIn::setQuery(const QString &query) {
    m_query = query;
    Q_EMIT stateChanged();
}

void SearchFaceStandIn::setHistory(const QStringList &history) {
    m_history = history;
    Q_EMIT stateChanged();
}

void SearchFaceStandIn::addResult(const QVariantMap &row) {
    // Fields left out of the map keep their defaults, except mediaType, which defaults to "movie".
    // Title and poster are set only when non-empty.
    MediaListModel::Fields fields;
    fields.id = row.value(QStringLiteral("id")).toLongLong();
    fields.mediaType = row.value(QStringLiteral("mediaType"), QStringLiteral("movie")).toString();
    const QString title = row.value(QStringLiteral("title")).toString();
    if (!title.isEmpty()) fields.title = title;
    fields.overview = row.value(QStringLiteral("overview")).toString();
    const QString poster = row.value(QStringLiteral("posterUrl")).toString();
    if (!poster.isEmpty()) fields.posterPath = poster;  // "http…" paths are used as they stand
    const QString year = row.value(QStringLiteral("year")).toString();
    // A year Y becomes the release date Y-01-01, the first day of that year.
    if (!year.isEmpty()) fields.releaseDate = year + QStringLiteral("-01-01");
    // The rating is read through a string, so a number and a numeric text both work; anything else
    // gives 0.
    fields.voteAverage = row.value(QStringLiteral("rating")).toString().toDouble();
    m_items.append(MediaListModel(fields));
    // The whole row list is rebuilt from m_items each time, so rows stay in the order they were
    // added.
    m_rows.setRows(media_row::of(m_items));
}

MediaListModel SearchFaceStandIn::resultAt(int row) const {
    // Out-of-range rows, negative ones included, give a default MediaListModel instead of failing.
    if (row < 0 || row >= m_items.size()) return {};
    return m_items.at(row);
}

// Only records the request: the state is untouched, so stateChanged is not emitted.
void SearchFaceStandIn::openResult(int row) {
    m_opened.append(row);
    Q_EMIT recorded();
}

void SearchFaceStandIn::changeQuery(const QString &text) {
    m_queries.append(text);
    Q_EMIT recorded();
}

// Changes both the count the test reads and the shown history, hence both signals.
void SearchFaceStandIn::clearHistory() {
    ++m_clears;
    m_history.clear();
    Q_EMIT recorded();
    Q_EMIT stateChanged();
}
