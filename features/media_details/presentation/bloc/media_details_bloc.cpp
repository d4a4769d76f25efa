/*
 * Runs the title page's state machine. A load request fetches the film or series and shows it at
 * once, then merges the similar titles and, for a series, the opening season's episodes into
 * whatever state is current when they arrive. Two OperationCounter tickets guard these merges:
 * m_loads drops answers from a load that a newer request replaced, and m_seasonRequests lets a
 * season chosen later own the episode area. Each load also reports a view through the injected
 * reporter, which by default looks up AnalyticsRepository in the service locator.
 */
#include "features/media_details/presentation/bloc/media_details_bloc.h"

#include "core/di/service_locator.h"
#include "features/analytics/data/analytics_event.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/media_details/data/repositories/media_details_repository.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMediaDetailsBloc, "zentaphor.media_details.bloc")

namespace {

// Keeps the repository alive until the report has gone; sendEvent swallows its own failures.
QCoro::Task<void> sendView(std::shared_ptr<AnalyticsRepository> analytics, qint64 id, QString mediaType) {
    AnalyticsEventDetails details;
    details.mediaId = QString::number(id);
    details.mediaType = std::move(mediaType);
    co_await analytics->sendEvent(AnalyticsEvent::mediaView, std::move(details));
}

void reportThroughRegistry(qint64 id, const QString &mediaType) {
    std::shared_ptr<AnalyticsRepository> analytics;
    // If the registry lookup throws, no view is reported and the load is unaffected.
    try {
        analytics = sl.get<AnalyticsRepository>();
    } catch (...) {
        return;
    }
    // The task is started and dropped, not awaited. sendView holds its own copy of the shared
    // pointer.
    static_cast<void>(sendView(std::move(analytics), id, mediaType));
}

template<typename Details>
QList<qint64> genreIdsOf(const Details &details) {
    QList<qint64> ids;
    for (const auto &g : details.genres) ids.append(g.id);
    return ids;
}

template<typename Details>
std::optional<qint64> leadCastOf(const Details &details) {
    if (details.cast.isEmpty()) return std::nullopt;
    return details.cast.first().id;
}

}  // namespace

// An empty reporter is replaced by the registry-based one, so m_report is always callable.
MediaDetailsBloc::MediaDetailsBloc(std::shared_ptr<MediaDetailsRepository> repository, ViewReporter report)
    : Bloc(MediaDetailsInitial{}), m_repository(std::move(repository)),
      m_report(report ? std::move(report) : ViewReporter(reportThroughRegistry)) {
    on<MediaDetailsRequested>(&MediaDetailsBloc::_onRequested);
    on<MediaSeasonSelected>(&MediaDetailsBloc::_onSeasonSelected);
}

// Seasons numbered 0, 1, 2 give 1; a series with only season 0 gives 0; a series with no seasons
// gives 1.
qint64 MediaDetailsBloc::initialSeason(const SeriesDetailsModel &details) {
    for (const SeriesSeason &s : details.seasons)
        if (s.seasonNumber > 0) return s.seasonNumber;
    if (!details.seasons.isEmpty()) return details.seasons.first().seasonNumber;
    return 1;
}

Handler MediaDetailsBloc::_onRequested(MediaDetailsRequested event) {
    // Counted when the handler runs, so hasRequest turns true with the first handled request.
    ++m_requests;
    // A new ticket makes every earlier load stale, and their later answers are dropped at the
    // isCurrent checks.
    const OperationCounter::Ticket load = m_loads.next();
    emit(MediaDetailsLoading{});
    m_report(event.id, event.mediaType);

    // The local copy of the shared pointer keeps the repository alive across the awaits.
    const std::shared_ptr<MediaDetailsRepository> repository = m_repository;
    try {
        if (event.mediaType == QLatin1String("movie")) {
            MovieDetailsModel details = co_await repository->getMovieDetails(event.id);
            // After every await the load checks that no newer request has replaced it before
            // touching the state.
            if (!m_loads.isCurrent(load)) co_return;
            // The similar titles are asked before the page builds its head, so the request runs meanwhile.
            QCoro::Task<QList<MediaListModel>> similarTask =
                repository->getSimilars(event.id, genreIdsOf(details), leadCastOf(details), event.mediaType);
            emit(MovieDetailsLoaded{std::move(details), {}});
            QList<MediaListModel> similar = co_await std::move(similarTask);
            if (!m_loads.isCurrent(load)) co_return;
            // The merge reads the state current now, not the details captured above, so it keeps
            // anything emitted meanwhile. If the film is no longer shown, the logic_error goes to
            // the catch below.
            const auto *current = std::get_if<MovieDetailsLoaded>(&state());
            if (!current) throw std::logic_error("the film is no longer shown");
            emit(current->copyWith(std::move(similar)));
        } else if (event.mediaType == QLatin1String("tv")) {
            SeriesDetailsModel details = co_await repository->getSeriesDetails(event.id);
            if (!m_loads.isCurrent(load)) co_return;
            const qint64 season = initialSeason(details);
            // The opening episodes take a season ticket. A chip tapped while they load takes a
            // later ticket and wins the episode area.
            const OperationCounter::Ticket episodesTicket = m_seasonRequests.next();
            // Both start before the page builds its head, so they run meanwhile; the load waits for both.
            QCoro::Task<QList<EpisodeModel>> episodesTask = repository->getSeasonEpisodes(season, event.id);
            QCoro::Task<QList<MediaListModel>> similarTask =
                repository->getSimilars(event.id, genreIdsOf(details), leadCastOf(details), event.mediaType);
            // The series is shown with no episodes and isLoadingEpisodes true until the awaits
            // below finish.
            emit(SeriesDetailsLoaded{std::move(details), season, {}, true, {}});
            QList<EpisodeModel> episodes = co_await std::move(episodesTask);
            // Both tasks are already running, so awaiting them in turn still lets them overlap.
            // The similar titles are applied even when the episodes are discarded.
            QList<MediaListModel> similar = co_await std::move(similarTask);
            if (!m_loads.isCurrent(load)) co_return;
            const auto *current = std::get_if<SeriesDetailsLoaded>(&state());
            if (!current) throw std::logic_error("the series is no longer shown");
            SeriesDetailsLoaded next = *current;
            next.similarTitles = std::move(similar);
            // A season chosen meanwhile owns the episode area.
            if (m_seasonRequests.isCurrent(episodesTicket)) {
                next.episodes = std::move(episodes);
                next.isLoadingEpisodes = false;
            }
            emit(std::move(next));
        } else {
            throw std::invalid_argument("unknown media type");
        }
    } catch (...) {
        qCDebug(lcMediaDetailsBloc).noquote()
            << QStringLiteral("[MediaDetailsBloc] Load of %1 %2 failed: %3")
                   .arg(event.mediaType)
                   .arg(event.id)
                   .arg(StateHolderBase::describe(std::current_exception()));
        // Only the current load may replace the page with the error state; a stale load's failure
        // is just logged.
        if (m_loads.isCurrent(load)) emit(MediaDetailsError{});
    }
}

Handler MediaDetailsBloc::_onSeasonSelected(MediaSeasonSelected event) {
    // Season chips act only on a loaded series; in any other state the event is ignored.
    const auto *start = std::get_if<SeriesDetailsLoaded>(&state());
    if (!start) co_return;
    const OperationCounter::Ticket ticket = m_seasonRequests.next();
    // Marks the chosen season as loading while the old episodes stay visible until the new ones
    // arrive.
    emit(start->copyWith(true, event.seasonNumber));
    const std::shared_ptr<MediaDetailsRepository> repository = m_repository;
    QList<EpisodeModel> episodes = co_await repository->getSeasonEpisodes(event.seasonNumber, event.seriesId);
    if (!m_seasonRequests.isCurrent(ticket)) co_return;  // a later chip owns the episode area
    const auto *current = std::get_if<SeriesDetailsLoaded>(&state());
    // The page may have left the series state, for example through a new load, while the episodes
    // were fetched.
    if (!current) co_return;
    emit(current->copyWith(false, event.seasonNumber, std::move(episodes)));
}
