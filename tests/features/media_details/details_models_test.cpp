// The film and series records: reading rules, twin differences, getters and writers.
#include "core/constants/api_constants.h"
#include "core/constants/env.h"
#include "core/models/model_read_error.h"
#include "features/media_details/data/models/movie_details_model.h"
#include "features/media_details/data/models/series_details_model.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Parses the JSON text into the engine's Value and takes its map. Every test string here is a JSON
// object.
ValueMap parse(const char *json) { return Value::fromJsonText(QByteArray(json)).toMap(); }

// Cast ids run 1..count in input order, so a test can tell by id which entries were kept and in
// what order.
ValueList castOf(int count) {
    ValueList cast;
    for (int i = 1; i <= count; ++i)
        cast.append(ValueMap{{"id", i}, {"name", QStringLiteral("Actor %1").arg(i)}, {"character", "C"}});
    return cast;
}

TEST(MovieDetailsModel, ReadsEveryFieldByItsRule) {
    // Traced rules: budget 120.9 becomes 120 and revenue -7.8 becomes -7, so whole-number fields
    // truncate toward zero. Integer vote_average and popularity read as doubles. The number 5 in
    // origin_country becomes the text "5". A null overview becomes an empty string, while a null
    // title or homepage stays absent. A runtime of 125 shows as "2h 5m".
    const MovieDetailsModel m = MovieDetailsModel::fromJson(parse(R"({
        "adult": false, "backdrop_path": "/b.png", "budget": 120.9, "genres": [{"id": 28, "name": "Action"},
        {"id": 12, "name": "Adventure"}], "homepage": null, "id": 42, "imdb_id": "tt1",
        "origin_country": ["IN", 5], "original_language": "hi", "original_title": "O", "overview": null,
        "popularity": 3, "poster_path": "/p.png", "production_companies": [{"id": 1, "name": "Studio"}],
        "production_countries": [{"iso_3166_1": "IN", "name": "India"}], "release_date": "2024-05-01",
        "revenue": -7.8, "runtime": 125, "spoken_languages": [{"name": "Hindi"}], "status": "Released",
        "tagline": null, "title": null, "video": true, "vote_average": 7, "vote_count": 10})"));
    EXPECT_EQ(m.budget, 120);
    EXPECT_EQ(m.revenue, -7);
    EXPECT_DOUBLE_EQ(m.voteAverage, 7.0);
    EXPECT_DOUBLE_EQ(m.popularity, 3.0);
    EXPECT_EQ(m.genreNames(), (QStringList{"Action", "Adventure"}));
    EXPECT_EQ(m.originCountry, (QStringList{"IN", "5"}));
    EXPECT_EQ(m.overview, QString());
    EXPECT_FALSE(m.title.has_value());
    EXPECT_FALSE(m.homepage.has_value());
    // A company without origin_country reads as an empty string on the film. The series reader
    // leaves the same field absent.
    EXPECT_EQ(m.productionCompanies.first().originCountry, QString());
    EXPECT_EQ(m.spokenLanguages.first().englishName, QString());  // the series twin leaves it absent
    // Without a "credits" key the cast is empty.
    EXPECT_TRUE(m.cast.isEmpty());
    EXPECT_EQ(m.formattedRuntime(), "2h 5m");
}

TEST(MovieDetailsModel, KeepsTheFirstFifteenCastInBillingOrder) {
    // From 40 members only ids 1..15 survive, in input order. Credits without a cast list, or no
    // credits at all, both give an empty cast.
    ValueMap json{{"credits", ValueMap{{"cast", castOf(40)}}}};
    const MovieDetailsModel m = MovieDetailsModel::fromJson(json);
    ASSERT_EQ(m.cast.size(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(m.cast[i].id, i + 1);
    EXPECT_TRUE(MovieDetailsModel::fromJson(ValueMap{{"credits", ValueMap{}}}).cast.isEmpty());
    EXPECT_TRUE(MovieDetailsModel::fromJson(ValueMap{}).cast.isEmpty());
}

TEST(MovieDetailsModel, RuntimeText) {
    // Zero or negative runtime gives empty text. Under an hour shows minutes only. Whole hours
    // drop the minutes ("2h"). Anything else shows both, e.g. 61 gives "1h 1m".
    const struct { qint64 minutes; const char *text; } cases[] = {
        {0, ""}, {-5, ""}, {1, "1m"}, {45, "45m"}, {59, "59m"}, {60, "1h"}, {120, "2h"}, {125, "2h 5m"}, {61, "1h 1m"}};
    for (const auto &c : cases) {
        MovieDetailsModel m;
        m.runtime = c.minutes;
        EXPECT_EQ(m.formattedRuntime(), QString::fromLatin1(c.text)) << c.minutes;
    }
}

TEST(DetailsModels, AValueOfTheWrongKindFailsTheWholeReading) {
    // std::function lets film, series and episode readers share one table. Each case holds exactly
    // one wrong-kind value, including ones nested inside genres, cast members, companies, seasons
    // and the last episode.
    const struct { const char *name; std::function<void()> read; } cases[] = {
        {"film adult as text", [] { MovieDetailsModel::fromJson(parse(R"({"adult": "yes"})")); }},
        {"film vote as text", [] { MovieDetailsModel::fromJson(parse(R"({"vote_average": "7.1"})")); }},
        {"film id as text", [] { MovieDetailsModel::fromJson(parse(R"({"id": "42"})")); }},
        {"film title as number", [] { MovieDetailsModel::fromJson(parse(R"({"title": 5})")); }},
        {"film genre not an object", [] { MovieDetailsModel::fromJson(parse(R"({"genres": [28]})")); }},
        {"film genres not a list", [] { MovieDetailsModel::fromJson(parse(R"({"genres": {"id": 28}})")); }},
        {"film cast member not an object", [] { MovieDetailsModel::fromJson(parse(R"({"credits": {"cast": ["a"]}})")); }},
        {"film cast name as number", [] { MovieDetailsModel::fromJson(parse(R"({"credits": {"cast": [{"name": 1}]}})")); }},
        {"film company country as number",
         [] { MovieDetailsModel::fromJson(parse(R"({"production_companies": [{"origin_country": 5}]})")); }},
        {"series run time with null", [] { SeriesDetailsModel::fromJson(parse(R"({"episode_run_time": [44, null]})")); }},
        {"series run time with text", [] { SeriesDetailsModel::fromJson(parse(R"({"episode_run_time": ["44"]})")); }},
        {"series last episode not an object", [] { SeriesDetailsModel::fromJson(parse(R"({"last_episode_to_air": 3})")); }},
        {"series season vote as text",
         [] { SeriesDetailsModel::fromJson(parse(R"({"seasons": [{"vote_average": "7.0"}]})")); }},
        {"series languages not a list", [] { SeriesDetailsModel::fromJson(parse(R"({"languages": "hi"})")); }},
        {"episode vote as text", [] { EpisodeModel::fromJson(parse(R"({"vote_average": "8"})")); }},
        {"episode runtime as text", [] { EpisodeModel::fromJson(parse(R"({"runtime": "42"})")); }},
    };
    for (const auto &c : cases) EXPECT_THROW(c.read(), ModelReadError) << c.name;
}

TEST(SeriesDetailsModel, ListRulesAndTwinDifferences) {
    // List rules: languages drop empty strings and nulls, so ["hi","",null,"en"] gives hi, en.
    // origin_country drops "" as well. Run time 44.5 truncates to 44.
    const SeriesDetailsModel s = SeriesDetailsModel::fromJson(parse(R"({
        "languages": ["hi", "", null, "en"], "origin_country": ["IN", ""], "episode_run_time": [44.5, 30],
        "production_companies": [{"name": "A", "origin_country": "   "}, {"name": "B", "origin_country": 5},
                                 {"name": "C"}, {"name": "D", "origin_country": "IN"}],
        "networks": [{"name": "N", "origin_country": ""}, {"name": "M"}, {"name": "O", "origin_country": 7}],
        "spoken_languages": [{"name": "Hindi"}],
        "seasons": [{"season_number": 0, "name": "Specials"}, {"season_number": 1}, {"season_number": 2},
                    {"season_number": 3}],
        "last_episode_to_air": null})"));
    EXPECT_EQ(s.languages, (QStringList{"hi", "en"}));
    EXPECT_EQ(s.originCountry, (QStringList{"IN"}));
    EXPECT_EQ(s.episodeRunTime, (QList<qint64>{44, 30}));
    // Company origin: blank "   " becomes absent, the number 5 becomes "5", and a missing key
    // stays absent.
    EXPECT_FALSE(s.productionCompanies[0].originCountry.has_value());
    EXPECT_EQ(s.productionCompanies[1].originCountry, QStringLiteral("5"));
    EXPECT_FALSE(s.productionCompanies[2].originCountry.has_value());
    EXPECT_EQ(s.productionCompanies[3].originCountry, QStringLiteral("IN"));
    // Networks keep "" as given, unlike companies, which turn a blank origin into absent.
    EXPECT_EQ(s.networks[0].originCountry, QString(""));
    EXPECT_FALSE(s.networks[1].originCountry.has_value());
    EXPECT_EQ(s.networks[2].originCountry, QStringLiteral("7"));
    // On the series, missing spoken language fields stay absent. On the film the English name
    // reads as an empty string.
    EXPECT_FALSE(s.spokenLanguages[0].englishName.has_value());
    EXPECT_FALSE(s.spokenLanguages[0].iso6391.has_value());
    ASSERT_EQ(s.seasons.size(), 4);
    // Season 0 ("Specials") is kept, first in list order, and is not filtered out.
    EXPECT_EQ(s.seasons[0].seasonNumber, 0);
    EXPECT_EQ(s.seasons[3].seasonNumber, 3);
    EXPECT_FALSE(s.lastEpisodeToAir.has_value());

    const SeriesDetailsModel withLast =
        SeriesDetailsModel::fromJson(parse(R"({"last_episode_to_air": {"id": 9, "runtime": 41.9, "name": null}})"));
    ASSERT_TRUE(withLast.lastEpisodeToAir.has_value());
    EXPECT_EQ(withLast.lastEpisodeToAir->runtime, 41);
    EXPECT_FALSE(withLast.lastEpisodeToAir->name.has_value());
}

TEST(SeriesDetailsModel, SeasonsLabel) {
    // Only exactly 1 takes the singular. Zero reads "0 Seasons".
    const struct { qint64 n; const char *label; } cases[] = {{0, "0 Seasons"}, {1, "1 Season"}, {2, "2 Seasons"}, {4, "4 Seasons"}};
    for (const auto &c : cases) {
        SeriesDetailsModel s;
        s.numberOfSeasons = c.n;
        EXPECT_EQ(s.seasonsLabel(), QString::fromLatin1(c.label));
    }
}

TEST(EpisodeModel, DurationAndStill) {
    const struct { const char *json; const char *duration; } cases[] = {
        {R"({})", ""}, {R"({"runtime": null})", ""}, {R"({"runtime": 0})", ""}, {R"({"runtime": 42})", "42m"},
        {R"({"runtime": 42.7})", "42m"}, {R"({"runtime": -3})", ""}};
    for (const auto &c : cases) EXPECT_EQ(EpisodeModel::fromJson(parse(c.json)).durationText(), QString::fromLatin1(c.duration)) << c.json;
    // A runtime of 0 is still stored as a value even though its text is empty. Only a missing key
    // leaves it absent.
    EXPECT_TRUE(EpisodeModel::fromJson(parse(R"({"runtime": 0})")).runtime.has_value());
    EXPECT_FALSE(EpisodeModel::fromJson(parse(R"({})")).runtime.has_value());
}

class DetailsPictures : public ::testing::Test {
protected:
    // The image base is loaded into Env before each test and reset afterwards. The addresses then
    // do not depend on the machine's environment, and the setting does not reach other tests.
    void SetUp() override { Env::loadFromString(QStringLiteral("TMDB_IMAGE_BASE_URL=https://img.test/t/p/\n")); }
    void TearDown() override { Env::reset(); }
};

TEST_F(DetailsPictures, AddressesFromThePaths) {
    // Expected form: the server root plus "/t/p/", a size, and the path. Posters use w500,
    // backdrops use original, and cast profiles use w185. An empty or missing path gives an empty
    // string, even on a default-built model.
    const QString server = ApiConstants::imageServerUrl();
    const MovieDetailsModel m = MovieDetailsModel::fromJson(parse(R"({"poster_path": "", "backdrop_path": "/b.png",
        "credits": {"cast": [{"id": 1, "profile_path": "/c.png"}, {"id": 2}]}})"));
    EXPECT_EQ(m.posterUrl(), QString());
    EXPECT_EQ(MovieDetailsModel{}.posterUrl(), QString());
    EXPECT_EQ(m.backdropUrl(), server + "/t/p/original/b.png");
    EXPECT_EQ(m.cast[0].profileUrl(), server + "/t/p/w185/c.png");
    EXPECT_EQ(m.cast[1].profileUrl(), QString());

    const SeriesDetailsModel s = SeriesDetailsModel::fromJson(parse(R"({"poster_path": "/p.png",
        "seasons": [{"poster_path": "/s.png"}, {"poster_path": ""}]})"));
    EXPECT_EQ(s.posterUrl(), server + "/t/p/w500/p.png");
    EXPECT_EQ(s.seasons[0].posterUrl(), server + "/t/p/w500/s.png");
    EXPECT_EQ(s.seasons[1].posterUrl(), QString());

    // Stills come from the movie database's own poster base.
    EXPECT_EQ(EpisodeModel::fromJson(parse(R"({"still_path": "/e.png"})")).stillUrl(), "https://img.test/t/p/w500/e.png");
    // An empty still path gives no address at all, not the bare base.
    EXPECT_EQ(EpisodeModel::fromJson(parse(R"({"still_path": ""})")).stillUrl(), QString());
}

TEST(DetailsWriters, TableOrderNullsAndCastAtTheTop) {
    // The film writer's keys must start with "adult", end with "cast", and number 26. A missing
    // backdrop is written as null. vote_average is written as a double even though the input was
    // the integer 7.
    ValueMap json = parse(R"({"id": 3, "title": "T", "vote_average": 7, "genres": [{"id": 1, "name": "G"}]})");
    json.insert("credits", ValueMap{{"cast", castOf(2)}});
    const ValueMap out = MovieDetailsModel::fromJson(json).toJson();
    const QStringList keys = out.keys();
    EXPECT_EQ(keys.first(), "adult");
    EXPECT_EQ(keys.last(), "cast");
    EXPECT_EQ(keys.size(), 26);
    EXPECT_TRUE(out.value("backdrop_path").isNull());
    EXPECT_TRUE(out.value("vote_average").isDouble());
    EXPECT_EQ(out.value("cast").toList().size(), 2);
    // The cast is written at the top level, not under "credits". That is why it is missing on a
    // reread, while genres survive the round trip.
    EXPECT_FALSE(out.contains("credits"));
    // The writer's cast does not read back.
    EXPECT_TRUE(MovieDetailsModel::fromJson(out).cast.isEmpty());
    EXPECT_EQ(MovieDetailsModel::fromJson(out).genreNames(), QStringList{"G"});

    const ValueMap series = SeriesDetailsModel::fromJson(parse(R"({"name": "S", "seasons": [{"season_number": 1}]})")).toJson();
    // The series writer emits 32 keys and a null for the missing last episode. Each season is
    // written with exactly these eight keys, in this order.
    EXPECT_EQ(series.keys().size(), 32);
    EXPECT_TRUE(series.value("last_episode_to_air").isNull());
    EXPECT_EQ(series.value("seasons").toList().first().toMap().keys(),
              (QList<QString>{"air_date", "episode_count", "id", "name", "overview", "poster_path", "season_number",
                              "vote_average"}));
}

}  // namespace
