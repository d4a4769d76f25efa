#pragma once

#include "engine/value.h"

#include <QMap>
#include <QString>

// Readers shared by the stream sources' records.
namespace wirevalue {

// The text form of a JSON value: texts as they are, whole numbers in decimal, other numbers as the shortest
// decimal with a fraction ("2.5", "5.0"), flags as "true"/"false", null as "", lists and maps as compact JSON.
QString textOf(const engine::Value &value);

// The "seasons" of a movie-database series answer as season number -> episode count: items whose
// "season_number" and "episode_count" are both numbers, truncated; seasons below 1 and counts not above 0 are
// skipped; a later season replaces an earlier one. Anything not a list gives an empty map.
QMap<int, int> seasonEpisodeCounts(const engine::Value &answer);

}  // namespace wirevalue
