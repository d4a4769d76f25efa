/*
 * The single event a person page sends: load the person with this id.
 */
#pragma once

#include <QtGlobal>

#include <variant>

struct PersonDetailsRequested {
    qint64 personId = 0;
};

using PersonDetailsEvent = std::variant<PersonDetailsRequested>;
