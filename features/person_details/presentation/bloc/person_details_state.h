/*
 * The four states of a person page: not asked yet, loading, a loaded person, or an error message
 * to show.
 */
#pragma once

#include "features/person_details/data/models/person_details_model.h"

#include <QString>

#include <variant>

struct PersonDetailsInitial {};
struct PersonDetailsLoading {};
struct PersonDetailsLoaded {
    PersonDetailsModel person;
};
struct PersonDetailsError {
    QString message;
};

using PersonDetailsState =
    std::variant<PersonDetailsInitial, PersonDetailsLoading, PersonDetailsLoaded, PersonDetailsError>;
