#pragma once

#include "core/bloc/bloc.h"
#include "core/bloc/operation_counter.h"
#include "features/person_details/data/repositories/person_details_repository.h"
#include "features/person_details/presentation/bloc/person_details_event.h"
#include "features/person_details/presentation/bloc/person_details_state.h"

#include <memory>

// The state of one person page. Every request starts again from loading; of requests in flight only the
// newest one's answer is shown.
class PersonDetailsBloc : public Bloc<PersonDetailsEvent, PersonDetailsState> {
public:
    static inline const QString kLoadFailed = QStringLiteral("Failed to load cast details.");

    explicit PersonDetailsBloc(std::shared_ptr<PersonDetailsRepository> repository, QObject *parent = nullptr);

private:
    Handler _onPersonDetailsRequested(PersonDetailsRequested event);

    std::shared_ptr<PersonDetailsRepository> m_repository;
    OperationCounter m_requests;
};
