#pragma once

#include "engine/value.h"
#include "features/media_details/data/models/details_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The film record of the title page, read from the film-details answer with its credits. Immutable values;
// readers raise ModelReadError on a value of the wrong kind.

struct MovieGenreTag {
    static constexpr const char *kName = "MovieGenre";
};
using MovieGenre = details_json::GenreRecord<MovieGenreTag>;

struct MovieProductionCompany {
    qint64 id = 0;
    std::optional<QString> logoPath;
    QString name;
    QString originCountry;

    static MovieProductionCompany fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

struct MovieProductionCountryTag {
    static constexpr const char *kName = "MovieProductionCountry";
};
using MovieProductionCountry = details_json::ProductionCountryRecord<MovieProductionCountryTag>;

struct MovieSpokenLanguage {
    QString englishName;
    QString iso6391;
    QString name;

    static MovieSpokenLanguage fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

struct MovieCastMemberTag {
    static constexpr const char *kName = "MovieCastMember";
};
using MovieCastMember = details_json::CastMemberRecord<MovieCastMemberTag>;  // profileUrl(): "/t/p/w185"

struct MovieDetailsModel {
    static constexpr int kCastLimit = 15;

    bool adult = false;
    std::optional<QString> backdropPath;
    qint64 budget = 0;
    QList<MovieGenre> genres;
    std::optional<QString> homepage;
    qint64 id = 0;
    std::optional<QString> imdbId;
    QStringList originCountry;
    std::optional<QString> originalLanguage;
    std::optional<QString> originalTitle;
    QString overview;
    double popularity = 0.0;
    std::optional<QString> posterPath;
    QList<MovieProductionCompany> productionCompanies;
    QList<MovieProductionCountry> productionCountries;
    std::optional<QString> releaseDate;
    qint64 revenue = 0;
    qint64 runtime = 0;
    QList<MovieSpokenLanguage> spokenLanguages;
    std::optional<QString> status;
    std::optional<QString> tagline;
    std::optional<QString> title;
    bool video = false;
    double voteAverage = 0.0;
    qint64 voteCount = 0;
    QList<MovieCastMember> cast;  // the first 15 of credits.cast

    static MovieDetailsModel fromJson(const engine::ValueMap &json);
    // The table's keys in order, the cast under "cast" (so it does not read back).
    engine::ValueMap toJson() const;

    QStringList genreNames() const;
    // "" below 1 minute, "45m", "2h", "2h 5m".
    QString formattedRuntime() const;
    QString posterUrl() const;    // "/t/p/w500"
    QString backdropUrl() const;  // "/t/p/original"
};
