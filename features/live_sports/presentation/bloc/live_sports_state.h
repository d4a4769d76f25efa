#pragma once

#include "features/live_sports/data/models/live_event_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct LiveSportsInitial {};
struct LiveSportsLoading {
    QList<LiveEventModel> events;  // the last good list while the load runs
};
struct LiveSportsLoaded {
    QList<LiveEventModel> events;
    std::optional<QString> selectedSport;
};
struct LiveSportsError {
    QList<LiveEventModel> events;  // the last good list
};

using LiveSportsState = std::variant<LiveSportsInitial, LiveSportsLoading, LiveSportsLoaded, LiveSportsError>;

// The events of a state (none before the first load).
const QList<LiveEventModel> &eventsOf(const LiveSportsState &state);
