/*
 * Works out what the title page shows and does from the card it was opened with and the holder's
 * state. pageValues starts from the card, lets a loaded film or series overwrite fields through
 * applyLoaded, then derives the display strings. actionItem picks the record that actions work on,
 * numberedSeasons filters the loaded series' seasons, and watchNowTarget and needsStartupRequest
 * decide from the state alone. WatchlistFlag settles the store's answers against local toggles
 * using a ticket.
 */
#include "features/media_details/presentation/media_details_rules.h"

#include "core/models/preview_text.h"

namespace media_details_view {

namespace {

// Serves both film and series details through the members they share; the caller passes the title,
// date and length that differ. Loaded values replace the card's only when present, so a sparse
// answer keeps what the card had, but genres and length are always taken, even when empty.
template<typename Details>
void applyLoaded(PageValues &v, const Details &details, const std::optional<QString> &title,
                 const std::optional<QString> &date, const QString &lengthText) {
    if (title && !title->isEmpty()) v.title = *title;
    if (!details.posterUrl().isEmpty()) v.posterUrl = details.posterUrl();
    if (!details.backdropUrl().isEmpty()) v.backdropUrl = details.backdropUrl();
    // A vote average of 0 or below keeps the card's rating rather than showing "0.0".
    if (details.voteAverage > 0) v.rating = MediaListModel::fixedOneDecimal(details.voteAverage);
    // The year is the date's first four characters, e.g. "2019-05-01" gives "2019"; a date shorter
    // than four keeps the card's year.
    if (date && date->size() >= 4) v.year = date->left(4);
    if (!details.overview.isEmpty()) v.overview = details.overview;
    v.genreNames = details.genreNames();
    v.lengthText = lengthText;
}

}  // namespace

PageValues pageValues(const MediaListModel &card, const MediaDetailsState &state) {
    PageValues v;
    v.title = card.title().value_or(QString());
    v.posterUrl = card.posterUrl().value_or(QString());
    v.backdropUrl = card.backdropUrl().value_or(QString());
    v.rating = card.rating();
    v.year = card.year();
    v.overview = card.overview();
    if (const auto *movie = std::get_if<MovieDetailsLoaded>(&state))
        applyLoaded(v, movie->details, movie->details.title, movie->details.releaseDate,
                    movie->details.formattedRuntime());
    else if (const auto *series = std::get_if<SeriesDetailsLoaded>(&state))
        applyLoaded(v, series->details, series->details.name, series->details.firstAirDate,
                    series->details.seasonsLabel());
    v.showRating = !v.rating.isEmpty() && v.rating != QLatin1String("0.0");
    // Placeholders show only while loading with no title at all, so a card with a title is shown
    // at once.
    v.headPlaceholders = std::holds_alternative<MediaDetailsLoading>(state) && v.title.isEmpty();
    v.shownTitle = v.title.isEmpty() ? QStringLiteral("Untitled") : v.title;
    v.facts = QStringList{card.typeLabel()};
    if (!v.year.isEmpty()) v.facts.append(v.year);
    if (!v.lengthText.isEmpty()) v.facts.append(v.lengthText);
    const QString noOverview = QStringLiteral("No synopsis available for this title.");
    v.shownOverview = v.overview.isEmpty() ? noOverview : v.overview;
    // The preview is shortened by preview_text::of only when there is an overview; the fallback
    // sentence is used as it is.
    v.overviewPreview = v.overview.isEmpty() ? noOverview : preview_text::of(v.overview);
    v.pictureUrl = v.backdropUrl.isEmpty() ? v.posterUrl : v.backdropUrl;
    // Counts only seasons numbered above 0 and is always plural; any state other than a loaded
    // series gives "0 Seasons".
    v.seasonCount = QStringLiteral("%1 Seasons").arg(numberedSeasons(state).size());
    return v;
}

MediaListModel actionItem(const MediaListModel &card, const PageValues &values) {
    // A card without pictures whose title the loaded page replaced (the placeholder of a page opened by its
    // address) gives way to what the page shows.
    const bool pictured = !card.posterUrl().value_or(QString()).isEmpty() || !card.backdropUrl().value_or(QString()).isEmpty();
    // The card is kept when its title is not empty and it either has a picture or its title equals
    // the shown one; otherwise a record is built from the shown values, keeping the card's id and
    // media type.
    if (card.title() && !card.title()->isEmpty() && (pictured || values.title == *card.title())) return card;
    MediaListModel::Fields f;
    f.adult = false;
    f.id = card.id();
    f.mediaType = card.mediaType();
    f.title = values.title;
    f.overview = values.overview;
    f.posterPath = values.posterUrl;
    f.backdropPath = values.backdropUrl;
    bool ok = false;
    // The shown rating is parsed back to a number; an empty or unparsable rating gives 0.0.
    const double rating = values.rating.toDouble(&ok);
    f.voteAverage = ok ? rating : 0.0;
    return MediaListModel(f);
}

QList<SeriesSeason> numberedSeasons(const MediaDetailsState &state) {
    QList<SeriesSeason> out;
    if (const auto *series = std::get_if<SeriesDetailsLoaded>(&state))
        for (const SeriesSeason &s : series->details.seasons)
            if (s.seasonNumber > 0) out.append(s);
    return out;
}

WatchNowTarget watchNowTarget(bool isSeries, const MediaDetailsState &state) {
    using Kind = WatchNowTarget::Kind;
    if (!isSeries) return {Kind::Play, std::nullopt, std::nullopt};
    if (!std::holds_alternative<SeriesDetailsLoaded>(state)) return {Kind::Play, 1, 1};
    const QList<SeriesSeason> seasons = numberedSeasons(state);
    // Starts on the first numbered season in the service's order, and season 1 wins wherever it
    // appears: seasons 3, 1, 2 give 1; seasons 2, 3 give 2; none gives 1.
    qint64 season = seasons.isEmpty() ? 1 : seasons.first().seasonNumber;
    for (const SeriesSeason &s : seasons)
        if (s.seasonNumber == 1) season = 1;
    return {Kind::EpisodesChooser, season, std::nullopt};
}

bool needsStartupRequest(const MediaDetailsState &state, bool holderHasRequest) {
    return std::holds_alternative<MediaDetailsInitial>(state) && !holderHasRequest;
}

// The ticket is the toggle count when asked; any toggle since then raises the count, so the answer
// is dropped. E.g. ask() gives 0, toggle() makes it 1, answer(0, true) changes nothing. An answer
// equal to the current value also returns false, so callers signal only real changes.
bool WatchlistFlag::answer(Ticket ticket, bool inWatchlist) {
    if (ticket != m_toggles || m_value == inWatchlist) return false;
    m_value = inWatchlist;
    return true;
}

}  // namespace media_details_view
