#pragma once

#include "core/bloc/bloc.h"
#include "core/bloc/operation_counter.h"
#include "features/media_details/presentation/bloc/media_details_state.h"

#include <functional>
#include <memory>

class MediaDetailsRepository;

// The state holder of one title page: loads the film or series, its similar titles and the selected season's
// episodes. Every answer merges into the state current when it arrives, so a later answer never throws away
// what an earlier one brought; episodes apply only while their season is the latest one asked for.
class MediaDetailsBloc : public Bloc<MediaDetailsEvent, MediaDetailsState> {
public:
    // Sends the "media_view" event (id as decimal text, media type); not awaited.
    using ViewReporter = std::function<void(qint64 id, const QString &mediaType)>;

    // `report` empty: through the registry's AnalyticsRepository.
    explicit MediaDetailsBloc(std::shared_ptr<MediaDetailsRepository> repository, ViewReporter report = {});

    // The season a loaded series opens on: the first numbered above 0, else the first one, else 1.
    static qint64 initialSeason(const SeriesDetailsModel &details);
    // Whether a MediaDetailsRequested was ever added (the page's start-up guard reads it).
    bool hasRequest() const { return m_requests > 0; }

private:
    Handler _onRequested(MediaDetailsRequested event);
    Handler _onSeasonSelected(MediaSeasonSelected event);

    std::shared_ptr<MediaDetailsRepository> m_repository;
    ViewReporter m_report;
    int m_requests = 0;
    OperationCounter m_loads;
    OperationCounter m_seasonRequests;
};
