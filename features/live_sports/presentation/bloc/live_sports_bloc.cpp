/*
 * Runs the live-sports page's state machine. A load or refresh awaits the repository through
 * fetchEvents. On success it replaces m_cachedEvents with the full list; on failure it keeps the
 * old list and emits the error state. Sport selection needs no fetch and filters m_cachedEvents in
 * place. Each emitted state carries a list, so the page keeps showing the last good events through
 * loading and errors.
 */
#include "features/live_sports/presentation/bloc/live_sports_bloc.h"

#include <QLoggingCategory>

#include <exception>
#include <optional>

Q_LOGGING_CATEGORY(lcLiveSports, "zentaphor.live_sports")

namespace {

using Events = std::optional<QList<LiveEventModel>>;  // none: the fetch failed

// The fetched events, or none after logging the failure. Holds its own reference to the repository.
QCoro::Task<Events> fetchEvents(std::shared_ptr<LiveSportsRepository> repository) {
    // Failures of every type are caught and turned into none after logging, so the handlers never
    // see an exception.
    Events events;
    std::exception_ptr failure;
    try {
        events = co_await repository->getEvents();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCDebug(lcLiveSports).noquote() << QStringLiteral("[LiveSportsBloc] Failed to load events: ") +
                                               StateHolderBase::describe(failure);
    co_return events;
}

LiveSportsState loading(const QList<LiveEventModel> &events) { return LiveSportsLoading{events}; }
LiveSportsState loaded(const QList<LiveEventModel> &events, std::optional<QString> sport) {
    return LiveSportsLoaded{events, std::move(sport)};
}
LiveSportsState failed(const QList<LiveEventModel> &events) { return LiveSportsError{events}; }

}  // namespace

// The Initial state has no list and answers a shared empty one.
const QList<LiveEventModel> &eventsOf(const LiveSportsState &state) {
    static const QList<LiveEventModel> none;
    if (const auto *s = std::get_if<LiveSportsLoading>(&state)) return s->events;
    if (const auto *s = std::get_if<LiveSportsLoaded>(&state)) return s->events;
    if (const auto *s = std::get_if<LiveSportsError>(&state)) return s->events;
    return none;
}

LiveSportsBloc::LiveSportsBloc(std::shared_ptr<LiveSportsRepository> repository, QObject *parent)
    : Bloc(LiveSportsInitial{}, parent), m_repository(std::move(repository)) {
    on<LiveSportsLoadRequested>(&LiveSportsBloc::_onLoadRequested);
    on<LiveSportsRefreshRequested>(&LiveSportsBloc::_onRefreshRequested);
    on<LiveSportsSportSelected>(&LiveSportsBloc::_onSportSelected);
}

// Case is ignored: "Soccer" matches an event with sport "soccer".
QList<LiveEventModel> LiveSportsBloc::eventsOfSport(const QList<LiveEventModel> &events, const QString &sport) {
    QList<LiveEventModel> matching;
    const QString wanted = sport.toLower();
    for (const LiveEventModel &event : events)
        if (event.sport.toLower() == wanted) matching.append(event);
    return matching;
}

Handler LiveSportsBloc::_onLoadRequested(LiveSportsLoadRequested) {
    // The loading state carries the cached list, so the rows stay visible while the fetch runs.
    emit(loading(m_cachedEvents));
    // fetchEvents gets its own copy of the shared pointer, so the repository stays alive across
    // the suspension.
    const Events events = co_await fetchEvents(m_repository);
    if (events) {
        m_cachedEvents = *events;
        emit(loaded(m_cachedEvents, std::nullopt));
    } else {
        emit(failed(m_cachedEvents));
    }
}

Handler LiveSportsBloc::_onRefreshRequested(LiveSportsRefreshRequested) {
    const Events events = co_await fetchEvents(m_repository);
    if (!events) {
        // The error state carries no filter: a later refresh starts again from all sports.
        emit(failed(m_cachedEvents));
        co_return;
    }
    m_cachedEvents = *events;
    std::optional<QString> sport;
    // The filter is kept only when the current state is Loaded. If a load is running, so the state
    // is Loading, the refreshed list comes back unfiltered.
    if (const auto *current = std::get_if<LiveSportsLoaded>(&state())) sport = current->selectedSport;
    if (sport && !sport->isEmpty())
        emit(loaded(eventsOfSport(m_cachedEvents, *sport), sport));
    else
        emit(loaded(m_cachedEvents, std::nullopt));
}

// Runs at once from the cache with no fetch. Before any successful fetch, this gives an empty
// Loaded list.
void LiveSportsBloc::_onSportSelected(const LiveSportsSportSelected &event) {
    if (event.sport.isEmpty())
        emit(loaded(m_cachedEvents, std::nullopt));
    else
        emit(loaded(eventsOfSport(m_cachedEvents, event.sport), event.sport));
}
