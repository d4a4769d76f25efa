/*
 * Checks how PersonDetailsModel::fromJson reads a person and its combined cast into film, series
 * and known-for lists. It covers defaults for missing or null fields, ModelReadError for person
 * fields of the wrong kind, which cast entries are skipped, and which entry wins when ids repeat.
 * It also covers sorting by date and the known-for list of the fifteen best rated. The helpers
 * parse JSON text and wrap cast entries into a minimal person with id 7, so each test writes only
 * the entries it cares about.
 */
#include "features/person_details/data/models/person_details_model.h"

#include "core/constants/api_constants.h"
#include "core/models/model_read_error.h"

#include <gtest/gtest.h>

namespace {

// Text that does not parse fails the test without stopping it, and whatever was parsed is still
// returned as a map.
engine::ValueMap json(const QByteArray &text) {
    bool ok = false;
    const engine::Value value = engine::Value::fromJsonText(text, &ok);
    EXPECT_TRUE(ok) << text.constData();
    return value.toMap();
}

// A person whose cast is the given entries (JSON objects or other values, comma-separated).
PersonDetailsModel personWithCast(const QByteArray &entries) {
    // The entries are spliced in as raw text, so values that are not objects reach the reader
    // exactly as written.
    return PersonDetailsModel::fromJson(json(R"({"id":7,"combined_credits":{"cast":[)" + entries + "]}}"));
}

QList<qint64> ids(const QList<MediaListModel> &credits) {
    QList<qint64> out;
    for (const MediaListModel &c : credits) out.append(c.id());
    return out;
}

QStringList titles(const QList<MediaListModel> &credits) {
    QStringList out;
    for (const MediaListModel &c : credits) out.append(c.title().value_or(QStringLiteral("<none>")));
    return out;
}

TEST(PersonDetailsReading, DefaultsOfAnEmptyPerson) {
    // An empty object gives id 0, the name "Unknown", the department "Acting" and empty strings
    // and lists.
    const PersonDetailsModel p = PersonDetailsModel::fromJson(json("{}"));
    EXPECT_EQ(p.id(), 0);
    EXPECT_EQ(p.name(), QStringLiteral("Unknown"));
    EXPECT_EQ(p.biography(), QString());
    EXPECT_EQ(p.profileUrl(), QString());
    EXPECT_EQ(p.birthday(), QString());
    EXPECT_EQ(p.placeOfBirth(), QString());
    EXPECT_EQ(p.knownForDepartment(), QStringLiteral("Acting"));
    EXPECT_TRUE(p.knownFor().isEmpty() && p.movieCredits().isEmpty() && p.tvCredits().isEmpty());
    // Null counts as missing.
    const PersonDetailsModel nulls = PersonDetailsModel::fromJson(json(
        R"({"id":null,"name":null,"profile_path":null,"known_for_department":null,"combined_credits":null})"));
    EXPECT_EQ(nulls.name(), QStringLiteral("Unknown"));
    EXPECT_EQ(nulls.knownForDepartment(), QStringLiteral("Acting"));
    EXPECT_EQ(nulls.profileUrl(), QString());
}

TEST(PersonDetailsReading, PersonFields) {
    const PersonDetailsModel p = PersonDetailsModel::fromJson(json(R"({"id":9001,"name":"Asha Verma",
        "biography":"Born by the sea.","profile_path":"/asha.jpg","birthday":"1984-02-30",
        "place_of_birth":"Kochi, India","known_for_department":"Directing"})"));
    EXPECT_EQ(p.id(), 9001);
    EXPECT_EQ(p.name(), QStringLiteral("Asha Verma"));
    EXPECT_EQ(p.biography(), QStringLiteral("Born by the sea."));
    EXPECT_EQ(p.profileUrl(), ApiConstants::imageServerUrl() + QStringLiteral("/t/p/w500/asha.jpg"));
    EXPECT_EQ(p.birthday(), QStringLiteral("1984-02-30"));  // not a date: kept as the service wrote it
    EXPECT_EQ(p.placeOfBirth(), QStringLiteral("Kochi, India"));
    EXPECT_EQ(p.knownForDepartment(), QStringLiteral("Directing"));
}

TEST(PersonDetailsReading, PersonFieldOfTheWrongKindFailsTheRead) {
    // Each of these seven fields holds a value of the wrong kind, and each one alone makes the
    // read throw; an id written as text counts too.
    for (const char *text : {R"({"name":5})", R"({"id":"7"})", R"({"biography":[]})", R"({"profile_path":1})",
                             R"({"birthday":false})", R"({"place_of_birth":{}})", R"({"known_for_department":2})"})
        EXPECT_THROW(PersonDetailsModel::fromJson(json(text)), ModelReadError) << text;
}

TEST(PersonDetailsReading, CreditsWithoutAPosterPathAreLeftOut) {
    // A missing or null poster drops the entry, but an empty string is kept: ids 3 and 4 remain.
    const PersonDetailsModel p = personWithCast(R"(
        {"id":1,"title":"No poster key"},
        {"id":2,"title":"Null poster","poster_path":null},
        {"id":3,"title":"Empty poster","poster_path":""},
        {"id":4,"title":"Poster","poster_path":"/p.jpg"})");
    EXPECT_EQ(ids(p.movieCredits()), (QList<qint64>{3, 4}));
    EXPECT_EQ(ids(p.knownFor()), (QList<qint64>{3, 4}));
    // A skipped entry takes no id: a later entry with that id is read.
    const PersonDetailsModel later = personWithCast(R"({"id":1,"title":"A"},{"id":1,"title":"B","poster_path":"/b"})");
    EXPECT_EQ(titles(later.movieCredits()), QStringList{"B"});
}

TEST(PersonDetailsReading, FirstEntryOfAnIdWins) {
    struct Case {
        const char *name;
        QByteArray cast;
        QStringList movies;
        QStringList series;
    };
    // The first entry read with an id decides, even across films and series. An entry that fails
    // after its id is read still claims that id: the title 7, the vote "8" and the poster 3 each
    // drop both entries with id 5.
    const Case cases[] = {
        {"same film, two roles",
         R"({"id":5,"title":"First role","poster_path":"/a","character":"A"},
            {"id":5,"title":"Second role","poster_path":"/b","character":"B"})",
         {"First role"}, {}},
        {"film before series",
         R"({"id":5,"media_type":"movie","title":"Film","poster_path":"/a"},
            {"id":5,"media_type":"tv","name":"Series","poster_path":"/b"})",
         {"Film"}, {}},
        {"series before film",
         R"({"id":5,"media_type":"tv","name":"Series","poster_path":"/a"},
            {"id":5,"media_type":"movie","title":"Film","poster_path":"/b"})",
         {}, {"Series"}},
        {"malformed first entry keeps its id",
         R"({"id":5,"title":7,"poster_path":"/a"},{"id":5,"title":"Second","poster_path":"/b"},
            {"id":6,"title":"Other","poster_path":"/c"})",
         {"Other"}, {}},
        {"malformed vote",
         R"({"id":5,"title":"Bad vote","vote_average":"8","poster_path":"/a"},{"id":5,"title":"Again","poster_path":"/b"})",
         {}, {}},
        {"poster path of the wrong kind",
         R"({"id":5,"title":"Numeric poster","poster_path":3},{"id":5,"title":"Again","poster_path":"/b"})",
         {}, {}},
    };
    for (const Case &c : cases) {
        const PersonDetailsModel p = personWithCast(c.cast);
        EXPECT_EQ(titles(p.movieCredits()), c.movies) << c.name;
        EXPECT_EQ(titles(p.tvCredits()), c.series) << c.name;
    }
}

TEST(PersonDetailsReading, OnlyACreditIdOfAnotherKindFailsThePerson) {
    // Only an id of the wrong kind, text or a fraction, fails the whole person.
    EXPECT_THROW(personWithCast(R"({"id":"5","title":"Text id","poster_path":"/a"})"), ModelReadError);
    EXPECT_THROW(personWithCast(R"({"id":5.5,"title":"Fraction","poster_path":"/a"})"), ModelReadError);
    // Entries that are skipped before their id is read do not fail it; neither do those without an id.
    const PersonDetailsModel p = personWithCast(R"(7, "text", [1], null, {"id":"5","title":"No poster"},
        {"title":"No id","poster_path":"/a"}, {"id":null,"poster_path":"/a"}, {"id":8,"title":"Kept","poster_path":"/k"})");
    EXPECT_EQ(titles(p.movieCredits()), QStringList{"Kept"});
    // A cast or credits block of another shape is no cast at all.
    for (const char *text : {R"({"combined_credits":[]})", R"({"combined_credits":{"cast":{}}})",
                             R"({"combined_credits":{"crew":[{"id":1,"poster_path":"/a"}]}})"})
        EXPECT_TRUE(PersonDetailsModel::fromJson(json(text)).knownFor().isEmpty()) << text;
}

TEST(PersonDetailsReading, CreditFieldsOfFilmsAndSeries) {
    // A film reads title and release_date and a series reads name and first_air_date, each
    // ignoring the other's keys. A "person" media type or no type at all makes a film, and a
    // series with only a title is "Untitled".
    const PersonDetailsModel p = personWithCast(R"(
        {"id":1,"media_type":"movie","title":"Film","name":"Film name","release_date":"2020-01-01",
         "first_air_date":"1999-01-01","poster_path":"/f","backdrop_path":"/fb","overview":"About","vote_average":7,
         "popularity":99,"vote_count":12,"genre_ids":[1],"adult":true,"original_title":"Orig"},
        {"id":2,"media_type":"tv","title":"Series title","name":"Series","first_air_date":"2018-05-05",
         "release_date":"2001-01-01","poster_path":"/s"},
        {"id":3,"media_type":"person","title":"Oddity","poster_path":"/o"},
        {"id":4,"poster_path":"/u"},
        {"id":5,"media_type":"tv","title":"Only a title","poster_path":"/t"})");
    // Films are ids 1, 3 and 4: the typed film, the "person" entry and the untyped one.
    ASSERT_EQ(ids(p.movieCredits()), (QList<qint64>{1, 3, 4}));
    const MediaListModel &film = p.movieCredits()[0];
    EXPECT_EQ(film.title(), QStringLiteral("Film"));
    EXPECT_EQ(film.releaseDate(), QStringLiteral("2020-01-01"));
    EXPECT_EQ(film.mediaType(), QStringLiteral("movie"));
    EXPECT_EQ(film.posterPath(), QStringLiteral("/f"));
    EXPECT_EQ(film.backdropPath(), QStringLiteral("/fb"));
    EXPECT_EQ(film.overview(), QStringLiteral("About"));
    EXPECT_DOUBLE_EQ(film.voteAverage(), 7.0);
    // The catalogue's other fields are not read from a credit.
    EXPECT_FALSE(film.adult());
    EXPECT_EQ(film.popularity(), 0.0);
    EXPECT_EQ(film.voteCount(), 0);
    EXPECT_TRUE(film.genreIds().isEmpty());
    EXPECT_FALSE(film.originalTitle().has_value());
    // Another media type becomes a film; a film without a title is "Untitled".
    EXPECT_EQ(p.movieCredits()[1].mediaType(), QStringLiteral("movie"));
    EXPECT_EQ(p.movieCredits()[2].title(), QStringLiteral("Untitled"));
    EXPECT_FALSE(p.movieCredits()[2].releaseDate().has_value());
    EXPECT_EQ(p.movieCredits()[2].overview(), QString());

    ASSERT_EQ(ids(p.tvCredits()), (QList<qint64>{2, 5}));
    const MediaListModel &series = p.tvCredits()[0];
    EXPECT_EQ(series.title(), QStringLiteral("Series"));
    EXPECT_EQ(series.releaseDate(), QStringLiteral("2018-05-05"));
    EXPECT_EQ(series.mediaType(), QStringLiteral("tv"));
    EXPECT_EQ(p.tvCredits()[1].title(), QStringLiteral("Untitled"));
}

TEST(PersonDetailsReading, CreditListsNewestFirstUndatedLast) {
    // Dated entries come newest first, and equal dates keep cast order (ids 4, then 9). Missing,
    // empty and null dates go last in cast order: ids 1, 5, 6.
    const PersonDetailsModel p = personWithCast(R"(
        {"id":1,"title":"Undated A","poster_path":"/a"},
        {"id":2,"title":"Old","release_date":"1999-12-31","poster_path":"/a"},
        {"id":3,"media_type":"tv","name":"Series new","first_air_date":"2024-02-01","poster_path":"/a"},
        {"id":4,"title":"New","release_date":"2023-06-01","poster_path":"/a"},
        {"id":5,"title":"Empty date","release_date":"","poster_path":"/a"},
        {"id":6,"title":"Undated B","release_date":null,"poster_path":"/a"},
        {"id":7,"media_type":"tv","name":"Series undated","poster_path":"/a"},
        {"id":8,"media_type":"tv","name":"Series old","first_air_date":"2001-01-01","poster_path":"/a"},
        {"id":9,"title":"Same day as New","release_date":"2023-06-01","poster_path":"/a"})");
    EXPECT_EQ(titles(p.movieCredits()),
              (QStringList{"New", "Same day as New", "Old", "Undated A", "Empty date", "Undated B"}));
    EXPECT_EQ(titles(p.tvCredits()), (QStringList{"Series new", "Series old", "Series undated"}));
}

TEST(PersonDetailsReading, KnownForHoldsTheFifteenBestRated) {
    QByteArray cast;
    // 17 rated films in a scrambled order and one series without a vote.
    const int votes[] = {3, 17, 9, 1, 12, 15, 6, 18, 4, 11, 14, 2, 8, 16, 5, 13, 10};
    // Each vote v gives id 100 + v, title "T" followed by v, and rating v / 2; for example, v = 17
    // gives id 117 rated 8.5.
    for (int i = 0; i < 17; ++i)
        cast += "{\"id\":" + QByteArray::number(100 + votes[i]) + ",\"title\":\"T" + QByteArray::number(votes[i]) +
                "\",\"vote_average\":" + QByteArray::number(votes[i] / 2.0) + ",\"poster_path\":\"/p\"},";
    cast += R"({"id":999,"media_type":"tv","name":"No vote","poster_path":"/p"})";
    const PersonDetailsModel p = personWithCast(cast);
    ASSERT_EQ(p.knownFor().size(), 15);
    // 7 is not among the votes; the two lowest (2 and 1) and the unrated series fall out.
    EXPECT_EQ(ids(p.knownFor()),
              (QList<qint64>{118, 117, 116, 115, 114, 113, 112, 111, 110, 109, 108, 106, 105, 104, 103}));
    // All 18 credits stay in the film and series lists; only known-for is capped.
    EXPECT_EQ(p.movieCredits().size() + p.tvCredits().size(), 18);

    // Missing votes count as 0 and come after rated credits; equal votes keep the cast's order.
    const PersonDetailsModel few = personWithCast(R"({"id":1,"title":"none","poster_path":"/p"},
        {"id":2,"title":"low","vote_average":0.1,"poster_path":"/p"},{"id":3,"title":"zero","vote_average":0,"poster_path":"/p"})");
    // "low" at 0.1 comes first; "none" and "zero" tie at 0 and keep cast order, id 1 before id 3.
    EXPECT_EQ(titles(few.knownFor()), (QStringList{"low", "none", "zero"}));
}

}  // namespace
