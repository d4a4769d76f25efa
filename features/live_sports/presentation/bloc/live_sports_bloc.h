#pragma once

#include "core/bloc/bloc.h"
#include "features/live_sports/data/repositories/live_sports_repository.h"
#include "features/live_sports/presentation/bloc/live_sports_event.h"
#include "features/live_sports/presentation/bloc/live_sports_state.h"

#include <memory>

// The live sports page's state: the last good event list, filtered by sport on request. Loads and refreshes
// run to their end side by side; their states arrive in the order the fetches finish.
class LiveSportsBloc : public Bloc<LiveSportsEvent, LiveSportsState> {
public:
    explicit LiveSportsBloc(std::shared_ptr<LiveSportsRepository> repository, QObject *parent = nullptr);

    // The events of `events` whose sport equals `sport` ignoring case, in their order.
    static QList<LiveEventModel> eventsOfSport(const QList<LiveEventModel> &events, const QString &sport);

private:
    Handler _onLoadRequested(LiveSportsLoadRequested event);
    Handler _onRefreshRequested(LiveSportsRefreshRequested event);
    void _onSportSelected(const LiveSportsSportSelected &event);

    std::shared_ptr<LiveSportsRepository> m_repository;
    QList<LiveEventModel> m_cachedEvents;  // the complete list of the last successful fetch
};
