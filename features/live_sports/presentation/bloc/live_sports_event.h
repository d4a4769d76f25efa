/*
 * Requests the live-sports bloc accepts: load, refresh, or filter by one sport.
 */
#pragma once

#include <QString>

#include <variant>

struct LiveSportsLoadRequested {};
struct LiveSportsRefreshRequested {};
struct LiveSportsSportSelected {
    QString sport;  // empty: all sports
};

using LiveSportsEvent = std::variant<LiveSportsLoadRequested, LiveSportsRefreshRequested, LiveSportsSportSelected>;
