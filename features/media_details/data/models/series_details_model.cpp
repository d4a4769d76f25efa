/*
 * Reads the series record, its parts and single episodes from details answers, and writes
 * everything except the episode back to value maps. Each reader names its record in errors through
 * the constants below, and each fromJson calls the jsonfield readers in field order, so the first
 * bad field is the one reported. SeriesDetailsModel nests the other records: lists come through
 * readList, the last episode is read only when present, and the cast comes from credits.cast,
 * capped at kCastLimit. Its toJson writes the cast under a top-level "cast", so the cast is lost
 * when that output is read again. EpisodeModel is read only.
 */
#include "features/media_details/data/models/series_details_model.h"

#include "core/constants/api_constants.h"
#include "features/media_details/data/models/details_json.h"

using namespace jsonfield;
using details_json::optionalValue;

namespace {
// Record names handed to the readers, so that a read error names the record that held the bad
// value.
constexpr const char *kCreatedBy = "SeriesCreatedBy";
constexpr const char *kLast = "SeriesLastEpisodeToAir";
constexpr const char *kNetwork = "SeriesNetwork";
constexpr const char *kCompany = "SeriesProductionCompany";
constexpr const char *kSeason = "SeriesSeason";
constexpr const char *kLanguage = "SeriesSpokenLanguage";
constexpr const char *kSeries = "SeriesDetailsModel";
constexpr const char *kEpisode = "EpisodeModel";

// Makes a QString key from a Latin-1 literal.
QString key(const char *k) { return QString::fromLatin1(k); }

// Copies texts into a value list so that string lists can be stored in a value map.
engine::ValueList textValues(const QStringList &texts) {
    engine::ValueList out;
    for (const QString &t : texts) out.append(t);
    return out;
}
}  // namespace

// Braced initialisation fills the fields in declaration order and evaluates left to right, so the
// reads follow the header's order: id, credit_id, name, gender, profile_path.
SeriesCreatedBy SeriesCreatedBy::fromJson(const engine::ValueMap &json) {
    return {truncatedInteger(json, key("id"), kCreatedBy), optionalText(json, key("credit_id"), kCreatedBy),
            text(json, key("name"), kCreatedBy), truncatedInteger(json, key("gender"), kCreatedBy),
            optionalText(json, key("profile_path"), kCreatedBy)};
}

engine::ValueMap SeriesCreatedBy::toJson() const {
    return {{key("id"), id}, {key("credit_id"), optionalValue(creditId)}, {key("name"), name},
            {key("gender"), gender}, {key("profile_path"), optionalValue(profilePath)}};
}

// The fields are assigned by name rather than through a braced list, so their order here is free.
// The reads run top to bottom, and the first bad field raises the error.
SeriesLastEpisodeToAir SeriesLastEpisodeToAir::fromJson(const engine::ValueMap &json) {
    SeriesLastEpisodeToAir e;
    e.id = truncatedInteger(json, key("id"), kLast);
    e.name = optionalText(json, key("name"), kLast);
    e.overview = text(json, key("overview"), kLast);
    e.voteAverage = real(json, key("vote_average"), kLast);
    e.voteCount = truncatedInteger(json, key("vote_count"), kLast);
    e.airDate = optionalText(json, key("air_date"), kLast);
    e.episodeNumber = truncatedInteger(json, key("episode_number"), kLast);
    e.episodeType = optionalText(json, key("episode_type"), kLast);
    e.productionCode = optionalText(json, key("production_code"), kLast);
    e.runtime = truncatedInteger(json, key("runtime"), kLast);
    e.seasonNumber = truncatedInteger(json, key("season_number"), kLast);
    e.showId = truncatedInteger(json, key("show_id"), kLast);
    e.stillPath = optionalText(json, key("still_path"), kLast);
    return e;
}

engine::ValueMap SeriesLastEpisodeToAir::toJson() const {
    return {{key("id"), id},
            {key("name"), optionalValue(name)},
            {key("overview"), overview},
            {key("vote_average"), voteAverage},
            {key("vote_count"), voteCount},
            {key("air_date"), optionalValue(airDate)},
            {key("episode_number"), episodeNumber},
            {key("episode_type"), optionalValue(episodeType)},
            {key("production_code"), optionalValue(productionCode)},
            {key("runtime"), runtime},
            {key("season_number"), seasonNumber},
            {key("show_id"), showId},
            {key("still_path"), optionalValue(stillPath)}};
}

// A null origin_country is absent. Any other value, whatever its kind, is kept as its text form,
// so a blank text stays a present empty string.
SeriesNetwork SeriesNetwork::fromJson(const engine::ValueMap &json) {
    const engine::Value origin = json.value(key("origin_country"));
    return {truncatedInteger(json, key("id"), kNetwork), optionalText(json, key("logo_path"), kNetwork),
            text(json, key("name"), kNetwork),
            origin.isNull() ? std::nullopt : std::optional<QString>(textForm(origin))};
}

engine::ValueMap SeriesNetwork::toJson() const {
    return {{key("id"), id}, {key("logo_path"), optionalValue(logoPath)}, {key("name"), name},
            {key("origin_country"), optionalValue(originCountry)}};
}

// Unlike the network, every origin_country goes through textForm, and the result decides. A text
// that is blank after trimming, such as "  ", is absent; anything else is kept untrimmed.
SeriesProductionCompany SeriesProductionCompany::fromJson(const engine::ValueMap &json) {
    const QString origin = textForm(json.value(key("origin_country")));
    return {truncatedInteger(json, key("id"), kCompany), optionalText(json, key("logo_path"), kCompany),
            text(json, key("name"), kCompany),
            origin.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(origin)};
}

engine::ValueMap SeriesProductionCompany::toJson() const {
    return {{key("id"), id}, {key("logo_path"), optionalValue(logoPath)}, {key("name"), name},
            {key("origin_country"), optionalValue(originCountry)}};
}

SeriesSeason SeriesSeason::fromJson(const engine::ValueMap &json) {
    SeriesSeason s;
    s.airDate = optionalText(json, key("air_date"), kSeason);
    s.episodeCount = truncatedInteger(json, key("episode_count"), kSeason);
    s.id = truncatedInteger(json, key("id"), kSeason);
    // For a season, name and overview are plain text, while air_date and poster_path stay
    // optional.
    s.name = text(json, key("name"), kSeason);
    s.overview = text(json, key("overview"), kSeason);
    s.posterPath = optionalText(json, key("poster_path"), kSeason);
    s.seasonNumber = truncatedInteger(json, key("season_number"), kSeason);
    s.voteAverage = real(json, key("vote_average"), kSeason);
    return s;
}

engine::ValueMap SeriesSeason::toJson() const {
    return {{key("air_date"), optionalValue(airDate)}, {key("episode_count"), episodeCount}, {key("id"), id},
            {key("name"), name}, {key("overview"), overview}, {key("poster_path"), optionalValue(posterPath)},
            {key("season_number"), seasonNumber}, {key("vote_average"), voteAverage}};
}

// Uses the same w500 size as the series poster, and an absent or empty path gives "".
QString SeriesSeason::posterUrl() const { return details_json::imageUrl(posterPath, QStringLiteral("w500")); }

// english_name and iso_639_1 go through optionalText, so missing ones stay absent, while name is
// read as text.
SeriesSpokenLanguage SeriesSpokenLanguage::fromJson(const engine::ValueMap &json) {
    return {optionalText(json, key("english_name"), kLanguage), optionalText(json, key("iso_639_1"), kLanguage),
            text(json, key("name"), kLanguage)};
}

engine::ValueMap SeriesSpokenLanguage::toJson() const {
    return {{key("english_name"), optionalValue(englishName)}, {key("iso_639_1"), optionalValue(iso6391)},
            {key("name"), name}};
}

SeriesDetailsModel SeriesDetailsModel::fromJson(const engine::ValueMap &json) {
    SeriesDetailsModel m;
    m.adult = flag(json, key("adult"), kSeries, false);
    m.backdropPath = optionalText(json, key("backdrop_path"), kSeries);
    m.createdBy = details_json::readList<SeriesCreatedBy>(json, key("created_by"), kSeries);
    // Run times come as a list of integers, and toJson writes them back as one Value per entry.
    m.episodeRunTime = integerList(json, key("episode_run_time"), kSeries);
    m.firstAirDate = optionalText(json, key("first_air_date"), kSeries);
    m.genres = details_json::readList<SeriesGenre>(json, key("genres"), kSeries);
    m.homepage = optionalText(json, key("homepage"), kSeries);
    m.id = truncatedInteger(json, key("id"), kSeries);
    m.inProduction = flag(json, key("in_production"), kSeries, false);
    // The last argument is true for languages and origin_country, where the film reader passes
    // false; the header notes that empty texts are dropped.
    m.languages = textList(json, key("languages"), kSeries, true);
    m.lastAirDate = optionalText(json, key("last_air_date"), kSeries);
    // last_episode_to_air is optional. A null value leaves lastEpisodeToAir empty, a map is read
    // as a SeriesLastEpisodeToAir, and any other kind goes to wrongKind.
    const engine::Value last = json.value(key("last_episode_to_air"));
    if (!last.isNull()) {
        if (!last.isMap()) wrongKind(kSeries, key("last_episode_to_air"), "an object", last);
        m.lastEpisodeToAir = SeriesLastEpisodeToAir::fromJson(last.toMap());
    }
    m.name = optionalText(json, key("name"), kSeries);
    m.networks = details_json::readList<SeriesNetwork>(json, key("networks"), kSeries);
    m.numberOfEpisodes = truncatedInteger(json, key("number_of_episodes"), kSeries);
    m.numberOfSeasons = truncatedInteger(json, key("number_of_seasons"), kSeries);
    m.originCountry = textList(json, key("origin_country"), kSeries, true);
    m.originalLanguage = optionalText(json, key("original_language"), kSeries);
    m.originalName = optionalText(json, key("original_name"), kSeries);
    m.overview = text(json, key("overview"), kSeries);
    m.popularity = real(json, key("popularity"), kSeries);
    m.posterPath = optionalText(json, key("poster_path"), kSeries);
    m.productionCompanies = details_json::readList<SeriesProductionCompany>(json, key("production_companies"), kSeries);
    m.productionCountries = details_json::readList<SeriesProductionCountry>(json, key("production_countries"), kSeries);
    m.seasons = details_json::readList<SeriesSeason>(json, key("seasons"), kSeries);
    m.spokenLanguages = details_json::readList<SeriesSpokenLanguage>(json, key("spoken_languages"), kSeries);
    m.status = optionalText(json, key("status"), kSeries);
    m.tagline = optionalText(json, key("tagline"), kSeries);
    m.type = optionalText(json, key("type"), kSeries);
    m.voteAverage = real(json, key("vote_average"), kSeries);
    m.voteCount = truncatedInteger(json, key("vote_count"), kSeries);
    // Uses the same cap as the film: of 30 cast entries the first 15 are kept, and missing credits
    // give none.
    m.cast = details_json::readCast<SeriesCastMember>(json, kSeries, kCastLimit);
    return m;
}

engine::ValueMap SeriesDetailsModel::toJson() const {
    engine::ValueList runTimes;
    for (qint64 r : episodeRunTime) runTimes.append(engine::Value(r));
    // An empty lastEpisodeToAir is written as a null Value, which fromJson reads back as absent.
    return {{key("adult"), adult},
            {key("backdrop_path"), optionalValue(backdropPath)},
            {key("created_by"), details_json::writeList(createdBy)},
            {key("episode_run_time"), runTimes},
            {key("first_air_date"), optionalValue(firstAirDate)},
            {key("genres"), details_json::writeList(genres)},
            {key("homepage"), optionalValue(homepage)},
            {key("id"), id},
            {key("in_production"), inProduction},
            {key("languages"), textValues(languages)},
            {key("last_air_date"), optionalValue(lastAirDate)},
            {key("last_episode_to_air"), lastEpisodeToAir ? engine::Value(lastEpisodeToAir->toJson()) : engine::Value()},
            {key("name"), optionalValue(name)},
            {key("networks"), details_json::writeList(networks)},
            {key("number_of_episodes"), numberOfEpisodes},
            {key("number_of_seasons"), numberOfSeasons},
            {key("origin_country"), textValues(originCountry)},
            {key("original_language"), optionalValue(originalLanguage)},
            {key("original_name"), optionalValue(originalName)},
            {key("overview"), overview},
            {key("popularity"), popularity},
            {key("poster_path"), optionalValue(posterPath)},
            {key("production_companies"), details_json::writeList(productionCompanies)},
            {key("production_countries"), details_json::writeList(productionCountries)},
            {key("seasons"), details_json::writeList(seasons)},
            {key("spoken_languages"), details_json::writeList(spokenLanguages)},
            {key("status"), optionalValue(status)},
            {key("tagline"), optionalValue(tagline)},
            {key("type"), optionalValue(type)},
            {key("vote_average"), voteAverage},
            {key("vote_count"), voteCount},
            {key("cast"), details_json::writeList(cast)}};
}

// Genre names come out in the answer's order, and duplicates are kept.
QStringList SeriesDetailsModel::genreNames() const {
    QStringList names;
    for (const SeriesGenre &g : genres) names.append(g.name);
    return names;
}

// Only exactly 1 takes the singular, so 0 gives "0 Seasons" and 3 gives "3 Seasons".
QString SeriesDetailsModel::seasonsLabel() const {
    if (numberOfSeasons == 1) return QStringLiteral("1 Season");
    return QStringLiteral("%1 Seasons").arg(numberOfSeasons);
}

// Gives the w500 poster, or "" when the path is absent or empty.
QString SeriesDetailsModel::posterUrl() const { return details_json::imageUrl(posterPath, QStringLiteral("w500")); }

QString SeriesDetailsModel::backdropUrl() const {
    return details_json::imageUrl(backdropPath, QStringLiteral("original"));
}

// Unlike the other records, this one has no toJson. Its fields are assigned one by one, so the
// reads happen top to bottom.
EpisodeModel EpisodeModel::fromJson(const engine::ValueMap &json) {
    EpisodeModel e;
    e.id = truncatedInteger(json, key("id"), kEpisode);
    // Here name is read as plain text, while the last-episode record keeps its name optional.
    e.name = text(json, key("name"), kEpisode);
    e.overview = text(json, key("overview"), kEpisode);
    e.episodeNumber = truncatedInteger(json, key("episode_number"), kEpisode);
    e.seasonNumber = truncatedInteger(json, key("season_number"), kEpisode);
    e.stillPath = optionalText(json, key("still_path"), kEpisode);
    // runtime goes through optionalTruncatedInteger into an optional, which durationText checks
    // before formatting.
    e.runtime = optionalTruncatedInteger(json, key("runtime"), kEpisode);
    // vote_average is read only so that a value of the wrong kind still raises the read error; the
    // number itself is then discarded.
    static_cast<void>(real(json, key("vote_average"), kEpisode));
    return e;
}

// The still address is posterBaseUrl plus the path, not the "/t/p/" size form that the other image
// getters build through imageUrl.
QString EpisodeModel::stillUrl() const {
    if (!stillPath || stillPath->isEmpty()) return {};
    return ApiConstants::posterBaseUrl() + *stillPath;
}

// An absent runtime, 0 or a negative value gives "". 42 gives "42m", with no hour split as in the
// film's formattedRuntime.
QString EpisodeModel::durationText() const {
    if (!runtime || *runtime < 1) return {};
    return QStringLiteral("%1m").arg(*runtime);
}
