#pragma once

#include "core/models/media_list_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// Every state carries the recent searches, newest first.

// No query: the pages show their landing content.
struct SearchIdle {
    QStringList history;
};

// A non-empty query waits for its debounce or runs.
struct SearchLoading {
    QStringList history;
};

// The last search found something.
struct SearchSuccess {
    QString query;  // trimmed
    QList<MediaListModel> results;
    QStringList history;
};

// The last search found nothing (or failed inside the repository).
struct SearchEmpty {
    QString query;  // trimmed
    QStringList history;
};

// An error outside the repository ended the search.
struct SearchError {
    QStringList history;
};

using SearchState = std::variant<SearchIdle, SearchLoading, SearchSuccess, SearchEmpty, SearchError>;

const QStringList &historyOf(const SearchState &state);
// The state's query; "" for a state without one.
QString queryOf(const SearchState &state);
// The state's results; empty for a state without any.
QList<MediaListModel> resultsOf(const SearchState &state);
// "idle", "loading", "success", "empty" or "error".
QString statusOf(const SearchState &state);
