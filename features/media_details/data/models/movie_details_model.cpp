/*
 * Reads the film record and its parts from a details answer and writes them back to value maps,
 * each reader naming its record in errors through the constants below. fromJson fills the fields
 * one by one with the jsonfield readers, then takes the cast from credits.cast, capped at
 * kCastLimit. toJson writes the same keys but puts the cast under a top-level "cast", so writing
 * and then reading loses the cast. The remaining methods derive display texts and image addresses
 * from the stored fields.
 */
#include "features/media_details/data/models/movie_details_model.h"

#include "features/media_details/data/models/details_json.h"

using namespace jsonfield;
using details_json::optionalValue;

namespace {
// Record names passed to each reader, so that a read error says which record held the bad value.
constexpr const char *kCompany = "MovieProductionCompany";
constexpr const char *kLanguage = "MovieSpokenLanguage";
constexpr const char *kMovie = "MovieDetailsModel";

// Makes the QString key that the readers and maps use from a Latin-1 literal.
QString key(const char *k) { return QString::fromLatin1(k); }
}  // namespace

// Braced initialisation fills the fields in declaration order and evaluates left to right. These
// reads must therefore stay in the header's field order, and the first bad field is the one
// reported.
MovieProductionCompany MovieProductionCompany::fromJson(const engine::ValueMap &json) {
    return {truncatedInteger(json, key("id"), kCompany), optionalText(json, key("logo_path"), kCompany),
            text(json, key("name"), kCompany), text(json, key("origin_country"), kCompany)};
}

engine::ValueMap MovieProductionCompany::toJson() const {
    return {{key("id"), id}, {key("logo_path"), optionalValue(logoPath)}, {key("name"), name},
            {key("origin_country"), originCountry}};
}

MovieSpokenLanguage MovieSpokenLanguage::fromJson(const engine::ValueMap &json) {
    return {text(json, key("english_name"), kLanguage), text(json, key("iso_639_1"), kLanguage),
            text(json, key("name"), kLanguage)};
}

engine::ValueMap MovieSpokenLanguage::toJson() const {
    return {{key("english_name"), englishName}, {key("iso_639_1"), iso6391}, {key("name"), name}};
}

MovieDetailsModel MovieDetailsModel::fromJson(const engine::ValueMap &json) {
    MovieDetailsModel m;
    m.adult = flag(json, key("adult"), kMovie, false);
    m.backdropPath = optionalText(json, key("backdrop_path"), kMovie);
    m.budget = truncatedInteger(json, key("budget"), kMovie);
    m.genres = details_json::readList<MovieGenre>(json, key("genres"), kMovie);
    m.homepage = optionalText(json, key("homepage"), kMovie);
    m.id = truncatedInteger(json, key("id"), kMovie);
    m.imdbId = optionalText(json, key("imdb_id"), kMovie);
    // The last argument is false here, while the series reader passes true for the same key and
    // drops empty texts there.
    m.originCountry = textList(json, key("origin_country"), kMovie, false);
    m.originalLanguage = optionalText(json, key("original_language"), kMovie);
    m.originalTitle = optionalText(json, key("original_title"), kMovie);
    m.overview = text(json, key("overview"), kMovie);
    m.popularity = real(json, key("popularity"), kMovie);
    m.posterPath = optionalText(json, key("poster_path"), kMovie);
    m.productionCompanies = details_json::readList<MovieProductionCompany>(json, key("production_companies"), kMovie);
    m.productionCountries = details_json::readList<MovieProductionCountry>(json, key("production_countries"), kMovie);
    m.releaseDate = optionalText(json, key("release_date"), kMovie);
    m.revenue = truncatedInteger(json, key("revenue"), kMovie);
    m.runtime = truncatedInteger(json, key("runtime"), kMovie);
    m.spokenLanguages = details_json::readList<MovieSpokenLanguage>(json, key("spoken_languages"), kMovie);
    m.status = optionalText(json, key("status"), kMovie);
    m.tagline = optionalText(json, key("tagline"), kMovie);
    m.title = optionalText(json, key("title"), kMovie);
    m.video = flag(json, key("video"), kMovie, false);
    m.voteAverage = real(json, key("vote_average"), kMovie);
    m.voteCount = truncatedInteger(json, key("vote_count"), kMovie);
    // A credits.cast of 40 entries keeps the first 15, and a missing credits object gives an empty
    // cast.
    m.cast = details_json::readCast<MovieCastMember>(json, kMovie, kCastLimit);
    return m;
}

engine::ValueMap MovieDetailsModel::toJson() const {
    engine::ValueList countries;
    for (const QString &c : originCountry) countries.append(c);
    return {{key("adult"), adult},
            {key("backdrop_path"), optionalValue(backdropPath)},
            {key("budget"), budget},
            {key("genres"), details_json::writeList(genres)},
            {key("homepage"), optionalValue(homepage)},
            {key("id"), id},
            {key("imdb_id"), optionalValue(imdbId)},
            {key("origin_country"), countries},
            {key("original_language"), optionalValue(originalLanguage)},
            {key("original_title"), optionalValue(originalTitle)},
            {key("overview"), overview},
            {key("popularity"), popularity},
            {key("poster_path"), optionalValue(posterPath)},
            {key("production_companies"), details_json::writeList(productionCompanies)},
            {key("production_countries"), details_json::writeList(productionCountries)},
            {key("release_date"), optionalValue(releaseDate)},
            {key("revenue"), revenue},
            {key("runtime"), runtime},
            {key("spoken_languages"), details_json::writeList(spokenLanguages)},
            {key("status"), optionalValue(status)},
            {key("tagline"), optionalValue(tagline)},
            {key("title"), optionalValue(title)},
            {key("video"), video},
            {key("vote_average"), voteAverage},
            {key("vote_count"), voteCount},
            {key("cast"), details_json::writeList(cast)}};
}

// Names come out in the answer's genre order, and duplicates are kept.
QStringList MovieDetailsModel::genreNames() const {
    QStringList names;
    for (const MovieGenre &g : genres) names.append(g.name);
    return names;
}

QString MovieDetailsModel::formattedRuntime() const {
    // Runtime is in minutes. 125 gives h 2 and m 5, so "2h 5m"; 120 drops the minutes ("2h"), 45
    // drops the hours ("45m"), and 0 or a negative value gives "".
    if (runtime < 1) return {};
    const qint64 h = runtime / 60;
    const qint64 m = runtime % 60;
    if (h == 0) return QStringLiteral("%1m").arg(m);
    if (m == 0) return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h %2m").arg(h).arg(m);
}

// An absent or empty poster path gives "" rather than a bare server address.
QString MovieDetailsModel::posterUrl() const { return details_json::imageUrl(posterPath, QStringLiteral("w500")); }

QString MovieDetailsModel::backdropUrl() const {
    return details_json::imageUrl(backdropPath, QStringLiteral("original"));
}
