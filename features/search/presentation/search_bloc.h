#pragma once

#include "core/bloc/bloc.h"
#include "core/bloc/operation_counter.h"
#include "features/search/data/search_repository.h"
#include "features/search/presentation/debounce_timer.h"
#include "features/search/presentation/search_state.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <variant>

// Sent by the holder itself once, when it is created.
struct SearchInitRequested {};
// Every edit of a search field, choosing a recent search, and clearing the field (with "").
struct SearchQueryChanged {
    QString query;  // as the field holds it, untrimmed
};
// "Clear All" of the recent searches.
struct SearchHistoryCleared {};

using SearchEvent = std::variant<SearchInitRequested, SearchQueryChanged, SearchHistoryCleared>;

// The application-wide search: debounces the typed text into SearchRepository::search, reports settled queries
// to analytics and keeps the recent searches in the `search_history` box. Only the newest query's run changes
// the state: a run that settles after a newer SearchQueryChanged emits nothing (its report and history save
// still happen).
class SearchBloc : public Bloc<SearchEvent, SearchState> {
public:
    static constexpr std::chrono::milliseconds kDebounce{450};
    static constexpr std::chrono::milliseconds kTvDebounce{3000};
    static constexpr int kHistoryLimit = 15;
    // Queries of at least this many characters are reported to analytics.
    static constexpr int kReportedLength = 4;
    static constexpr const char *kHistoryBoxName = "search_history";

    struct Options {
        // Whether the device is a television; none: the host's television query.
        std::function<bool()> isTv;
        // Reports a settled query without waiting; may raise. None: the "search" event through the
        // registry's AnalyticsRepository, looked up at each report.
        std::function<void(const QString &query)> reportSearch;
        // None: the event loop's timer.
        DebounceTimer::Factory makeTimer;
    };

    explicit SearchBloc(std::shared_ptr<SearchRepository> repository, QObject *parent = nullptr);
    SearchBloc(std::shared_ptr<SearchRepository> repository, Options options, QObject *parent = nullptr);

    // Asks the television query; until it has answered, and when it fails, the short debounce applies.
    void checkDeviceType();
    bool isTv() const { return m_isTv; }

protected:
    void onClose() override;

private:
    void onInitRequested(const SearchInitRequested &event);
    void onQueryChanged(const SearchQueryChanged &event);
    Handler onHistoryCleared(SearchHistoryCleared event);

    Handler runSearch(QString query, OperationCounter::Ticket ticket);
    SearchState settledState(const QString &query, QList<MediaListModel> results) const;
    SearchState errorState() const;

    // The saved queries, newest first; empty when the box cannot be read.
    QStringList loadHistory() const;
    // Adds the trimmed text as the newest entry, dropping an entry equal but for letter case and the oldest
    // beyond the limit. Raises when the box refuses.
    HolderTask<void> saveQuery(QString text);

    std::shared_ptr<SearchRepository> m_repository;
    Options m_options;
    std::unique_ptr<DebounceTimer> m_debounce;
    OperationCounter m_queries;
    bool m_isTv = false;
};
