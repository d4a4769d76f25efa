/*
 * Handles each PersonDetailsRequested as a coroutine: it takes a ticket, emits loading, and awaits
 * the repository. It then emits loaded, an error holding the exception's text, or kLoadFailed when
 * none comes back.
 */
#include "features/person_details/presentation/bloc/person_details_bloc.h"

#include <exception>
#include <optional>

PersonDetailsBloc::PersonDetailsBloc(std::shared_ptr<PersonDetailsRepository> repository, QObject *parent)
    : Bloc(PersonDetailsInitial{}, parent), m_repository(std::move(repository)) {
    on<PersonDetailsRequested>(&PersonDetailsBloc::_onPersonDetailsRequested);
}

Handler PersonDetailsBloc::_onPersonDetailsRequested(PersonDetailsRequested event) {
    const OperationCounter::Ticket request = m_requests.next();
    emit(PersonDetailsLoading{});
    // The repository is held by the frame, so it outlives a wait even if the holder goes.
    const std::shared_ptr<PersonDetailsRepository> repository = m_repository;
    std::optional<PersonDetailsModel> person;
    std::exception_ptr escaped;
    try {
        person = co_await repository->getPersonDetails(event.personId);
    } catch (...) {
        escaped = std::current_exception();
    }
    // e.g. request A then B: if A finishes after B started, A's ticket is stale and its answer is
    // discarded without any emit.
    if (!m_requests.isCurrent(request)) co_return;
    if (escaped)
        emit(PersonDetailsError{QStringLiteral("Network error: ") + StateHolderBase::describe(escaped)});
    else if (person)
        emit(PersonDetailsLoaded{std::move(*person)});
    else
        emit(PersonDetailsError{kLoadFailed});
}
