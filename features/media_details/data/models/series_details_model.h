#pragma once

#include "features/media_details/data/models/movie_details_model.h"

#include "engine/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The series record of the title page and the episodes of one season. A family of its own, parallel to the
// film's; the differences from the film twins are noted on the records.

struct SeriesCreatedBy {
    qint64 id = 0;
    std::optional<QString> creditId;
    QString name;
    qint64 gender = 0;
    std::optional<QString> profilePath;

    static SeriesCreatedBy fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

struct SeriesGenreTag {
    static constexpr const char *kName = "SeriesGenre";
};
using SeriesGenre = details_json::GenreRecord<SeriesGenreTag>;

struct SeriesLastEpisodeToAir {
    qint64 id = 0;
    std::optional<QString> name;
    QString overview;
    double voteAverage = 0.0;
    qint64 voteCount = 0;
    std::optional<QString> airDate;
    qint64 episodeNumber = 0;
    std::optional<QString> episodeType;
    std::optional<QString> productionCode;
    qint64 runtime = 0;
    qint64 seasonNumber = 0;
    qint64 showId = 0;
    std::optional<QString> stillPath;

    static SeriesLastEpisodeToAir fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

// No film twin. origin_country: the value's text form, whatever its kind.
struct SeriesNetwork {
    qint64 id = 0;
    std::optional<QString> logoPath;
    QString name;
    std::optional<QString> originCountry;

    static SeriesNetwork fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

// origin_country of any kind; a blank or missing one is absent (the film twin requires a text).
struct SeriesProductionCompany {
    qint64 id = 0;
    std::optional<QString> logoPath;
    QString name;
    std::optional<QString> originCountry;

    static SeriesProductionCompany fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

struct SeriesProductionCountryTag {
    static constexpr const char *kName = "SeriesProductionCountry";
};
using SeriesProductionCountry = details_json::ProductionCountryRecord<SeriesProductionCountryTag>;

struct SeriesSeason {
    std::optional<QString> airDate;
    qint64 episodeCount = 0;
    qint64 id = 0;
    QString name;
    QString overview;
    std::optional<QString> posterPath;
    qint64 seasonNumber = 0;
    double voteAverage = 0.0;

    static SeriesSeason fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
    QString posterUrl() const;  // "/t/p/w500"
};

// Missing english_name or iso_639_1 stay absent (the film twin reads them as "").
struct SeriesSpokenLanguage {
    std::optional<QString> englishName;
    std::optional<QString> iso6391;
    QString name;

    static SeriesSpokenLanguage fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;
};

struct SeriesCastMemberTag {
    static constexpr const char *kName = "SeriesCastMember";
};
using SeriesCastMember = details_json::CastMemberRecord<SeriesCastMemberTag>;  // profileUrl(): "/t/p/w185"

struct SeriesDetailsModel {
    static constexpr int kCastLimit = 15;

    bool adult = false;
    std::optional<QString> backdropPath;
    QList<SeriesCreatedBy> createdBy;
    QList<qint64> episodeRunTime;
    std::optional<QString> firstAirDate;
    QList<SeriesGenre> genres;
    std::optional<QString> homepage;
    qint64 id = 0;
    bool inProduction = false;
    QStringList languages;  // empty texts dropped
    std::optional<QString> lastAirDate;
    std::optional<SeriesLastEpisodeToAir> lastEpisodeToAir;
    std::optional<QString> name;
    QList<SeriesNetwork> networks;
    qint64 numberOfEpisodes = 0;
    qint64 numberOfSeasons = 0;
    QStringList originCountry;  // empty texts dropped
    std::optional<QString> originalLanguage;
    std::optional<QString> originalName;
    QString overview;
    double popularity = 0.0;
    std::optional<QString> posterPath;
    QList<SeriesProductionCompany> productionCompanies;
    QList<SeriesProductionCountry> productionCountries;
    QList<SeriesSeason> seasons;
    QList<SeriesSpokenLanguage> spokenLanguages;
    std::optional<QString> status;
    std::optional<QString> tagline;
    std::optional<QString> type;
    double voteAverage = 0.0;
    qint64 voteCount = 0;
    QList<SeriesCastMember> cast;  // the first 15 of credits.cast

    static SeriesDetailsModel fromJson(const engine::ValueMap &json);
    engine::ValueMap toJson() const;

    QStringList genreNames() const;
    // "1 Season", else "<n> Seasons" (0 included).
    QString seasonsLabel() const;
    QString posterUrl() const;    // "/t/p/w500"
    QString backdropUrl() const;  // "/t/p/original"
};

// One episode of a season. vote_average must be a number or null and is then dropped. No writer.
struct EpisodeModel {
    qint64 id = 0;
    QString name;
    QString overview;
    qint64 episodeNumber = 0;
    qint64 seasonNumber = 0;
    std::optional<QString> stillPath;
    std::optional<qint64> runtime;

    static EpisodeModel fromJson(const engine::ValueMap &json);
    // "" without a still, else ApiConstants::posterBaseUrl() + the path.
    QString stillUrl() const;
    // "" when absent or below 1, else "<runtime>m".
    QString durationText() const;
};
