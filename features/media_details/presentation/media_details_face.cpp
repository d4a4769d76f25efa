/*
 * Exposes a MediaDetailsBloc's state to the title page's QML. On every state change, refresh
 * rebuilds the page values and four keyed list models (seasons, cast, similar titles, episodes)
 * from the state and the card the page was opened with. The getters read the bloc's current state
 * directly. The watchlist flag is asked of a WatchlistRepository and kept in m_watchlist, whose
 * tickets decide which answer counts. startLayout is the page's start-up call: it asks about the
 * watchlist and sends the load request when needsStartupRequest allows it.
 */
#include "features/media_details/presentation/media_details_face.h"

#include "core/di/app_providers.h"
#include "core/services/app_share_service.h"
#include "features/library/presentation/library_bloc.h"
#include "features/watchlist/data/watchlist_repository.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QPointer>

namespace {

template<typename Member>
QList<QVariantMap> castRows(const QList<Member> &cast) {
    QList<QVariantMap> rows;
    for (const Member &m : cast)
        rows.append({{QStringLiteral("key"), QString::number(m.id)},
                     {QStringLiteral("id"), m.id},
                     {QStringLiteral("name"), m.name},
                     {QStringLiteral("character"), m.character},
                     {QStringLiteral("profileUrl"), m.profileUrl()}});
    return rows;
}

QList<QVariantMap> similarRows(const QList<MediaListModel> &items) {
    // The key joins media type and id, for example "tv/42", so a film and a series sharing an id
    // stay distinct rows.
    QList<QVariantMap> rows;
    for (const MediaListModel &item : items)
        rows.append({{QStringLiteral("key"), item.mediaType() + QLatin1Char('/') + QString::number(item.id())},
                     {QStringLiteral("item"), QVariant::fromValue(item)}});
    return rows;
}

// An absent number becomes an invalid QVariant, which QML reads as undefined.
QVariant optionalNumber(const std::optional<qint64> &n) { return n ? QVariant(*n) : QVariant(); }

}  // namespace

MediaDetailsFace::MediaDetailsFace(std::shared_ptr<MediaDetailsBloc> bloc, const MediaListModel &card,
                                   QObject *parent)
    : StateFace(parent),
      m_card(card),
      m_seasons({"key", "seasonNumber", "name", "posterUrl", "episodeCount"}, "key"),
      m_cast({"key", "id", "name", "character", "profileUrl"}, "key"),
      m_similar({"key", "item"}, "key"),
      m_episodes({"key", "id", "episodeNumber", "seasonNumber", "name", "overview", "stillUrl", "durationText"}, "key"),
      m_bloc(this, std::move(bloc), [this](const MediaDetailsState &state) { refresh(state); }) {
    // The listener refreshes on each later state, and this call covers the state the bloc already
    // holds.
    refresh(m_bloc.state());
}

MediaDetailsFace::~MediaDetailsFace() = default;

MediaDetailsFace::Status MediaDetailsFace::status() const {
    // The cases follow the alternative order of MediaDetailsState: Initial, Loading,
    // MovieDetailsLoaded, SeriesDetailsLoaded, then MediaDetailsError at index 4.
    switch (m_bloc.state().index()) {
    case 0: return Initial;
    case 1: return Loading;
    case 2: return MovieLoaded;
    case 3: return SeriesLoaded;
    default: return Error;
    }
}

void MediaDetailsFace::setCard(const MediaListModel &card) {
    m_card = card;
    refresh(m_bloc.state());
    // A card change does not pass through the bloc listener, so the signal is emitted here.
    Q_EMIT stateChanged();
}

MediaListModel MediaDetailsFace::actionItem() const { return media_details_view::actionItem(m_card, m_values); }

int MediaDetailsFace::selectedSeason() const {
    const auto *series = std::get_if<SeriesDetailsLoaded>(&m_bloc.state());
    // Outside a loaded series this gives 1, the same as SeriesDetailsLoaded's default
    // selectedSeason.
    return series ? int(series->selectedSeason) : 1;
}

bool MediaDetailsFace::hasSeasons() const {
    const auto *series = std::get_if<SeriesDetailsLoaded>(&m_bloc.state());
    return series && !series->details.seasons.isEmpty();
}

bool MediaDetailsFace::isLoadingEpisodes() const {
    const auto *series = std::get_if<SeriesDetailsLoaded>(&m_bloc.state());
    return series && series->isLoadingEpisodes;
}

void MediaDetailsFace::refresh(const MediaDetailsState &state) {
    m_values = media_details_view::pageValues(m_card, state);

    QList<QVariantMap> seasons;
    // The season rows are keyed by the season number as text.
    for (const SeriesSeason &s : media_details_view::numberedSeasons(state))
        seasons.append({{QStringLiteral("key"), QString::number(s.seasonNumber)},
                        {QStringLiteral("seasonNumber"), s.seasonNumber},
                        {QStringLiteral("name"), s.name},
                        {QStringLiteral("posterUrl"), s.posterUrl()},
                        {QStringLiteral("episodeCount"), s.episodeCount}});
    m_seasons.setRows(seasons);

    QList<QVariantMap> episodes;
    if (const auto *series = std::get_if<SeriesDetailsLoaded>(&state)) {
        m_cast.setRows(castRows(series->details.cast));
        m_similar.setRows(similarRows(series->similarTitles));
        // Episode keys join season and id, for example "2/1001".
        for (const EpisodeModel &e : series->episodes)
            episodes.append({{QStringLiteral("key"), QStringLiteral("%1/%2").arg(e.seasonNumber).arg(e.id)},
                             {QStringLiteral("id"), e.id},
                             {QStringLiteral("episodeNumber"), e.episodeNumber},
                             {QStringLiteral("seasonNumber"), e.seasonNumber},
                             {QStringLiteral("name"), e.name},
                             {QStringLiteral("overview"), e.overview},
                             {QStringLiteral("stillUrl"), e.stillUrl()},
                             {QStringLiteral("durationText"), e.durationText()}});
    } else if (const auto *movie = std::get_if<MovieDetailsLoaded>(&state)) {
        m_cast.setRows(castRows(movie->details.cast));
        m_similar.setRows(similarRows(movie->similarTitles));
    } else {
        // Outside a loaded title the cast and similar lists are emptied.
        m_cast.setRows({});
        m_similar.setRows({});
    }
    // Episodes are set in every state, so leaving a series clears them.
    m_episodes.setRows(episodes);
}

void MediaDetailsFace::startLayout() {
    // The store is made on the first start-up and reused afterwards.
    if (!m_watchlistStore) m_watchlistStore = std::make_shared<WatchlistRepository>();
    // The ticket lets m_watchlist decide whether this answer is still wanted; the signal fires
    // only when answer() accepts it.
    const auto ticket = m_watchlist.ask();
    QPointer<MediaDetailsFace> self(this);
    m_watchlistStore->isInWatchlist(m_card.id()).then([self, ticket](bool inWatchlist) {
        // The page may be gone by the time the store answers.
        if (self && self->m_watchlist.answer(ticket, inWatchlist)) Q_EMIT self->inWatchlistChanged();
    });
    // needsStartupRequest decides from the current state and from whether the bloc ever handled a
    // request.
    if (media_details_view::needsStartupRequest(m_bloc.state(), bloc().hasRequest()))
        bloc().add(MediaDetailsRequested{m_card.id(), m_card.mediaType()});
}

void MediaDetailsFace::selectSeason(qint64 seriesId, qint64 seasonNumber) {
    bloc().add(MediaSeasonSelected{seriesId, seasonNumber});
}

void MediaDetailsFace::toggleWatchlist() {
    if (auto watchlist = AppProviders::read<WatchlistBloc>()) watchlist->add(WatchlistToggleItem{actionItem()});
    // The local flag flips at once, without waiting for the WatchlistBloc, and it flips even when
    // no WatchlistBloc is provided.
    m_watchlist.toggle();
    Q_EMIT inWatchlistChanged();
}

EpisodeAction MediaDetailsFace::watchNowTarget() const {
    const auto target = media_details_view::watchNowTarget(isSeries(), m_bloc.state());
    // Any target other than the episodes chooser is shown as Play, carrying its season and
    // episode, or undefined for either one that is absent.
    const bool chooser = target.kind == media_details_view::WatchNowTarget::Kind::EpisodesChooser;
    return EpisodeAction(chooser ? EpisodeActionKind::Episodes : EpisodeActionKind::Play, optionalNumber(target.season),
                         optionalNumber(target.episode));
}

void MediaDetailsFace::requestLibrary() {
    if (auto library = AppProviders::read<LibraryBloc>()) library->add(LibraryLoadRequested{});
}

// The share call's result is discarded.
void MediaDetailsFace::share() { static_cast<void>(AppShareService::shareApp()); }
