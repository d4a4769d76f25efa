/*
 * Tests MediaListModel reading, writing, copying, derived display values and QML exposure.
 * fromJson must fill defaults for missing or null keys, use alternative keys only as fallbacks,
 * and raise a ModelReadError with a kind for bad values. toJson must emit a fixed set of keys in a
 * fixed order, so reading and writing round-trip exactly. Further tests cover last_watched_at
 * parsing, copyWith replacement, image addresses, year, type label, rating rounding and QML
 * delegate binding.
 */
#include "core/constants/api_constants.h"
#include "core/models/media_list_model.h"
#include "core/models/model_read_error.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

// Parse failures are reported with the input text; callers then read the resulting value as a map.
ValueMap json(const char *text) {
    bool ok = false;
    const Value v = Value::fromJsonText(QByteArray(text), &ok);
    EXPECT_TRUE(ok) << text;
    return v.toMap();
}

// The keys toJson must write, in exactly this order; the write tests compare keys() against this
// list.
const QStringList kKeys = {"adult",        "backdrop_path", "id",           "title",          "original_language",
                           "original_title", "overview",    "poster_path",  "media_type",     "genre_ids",
                           "popularity",   "release_date",  "vote_average", "vote_count",     "progress",
                           "last_position_ms", "season_number", "episode_number", "last_watched_at"};

// Every field set, every value distinct from its default.
ValueMap fullRecord() {
    // Because no value equals its default, a field that a round trip drops or resets shows up as a
    // mismatch.
    return ValueMap{
        {"adult", true},
        {"backdrop_path", "/back.jpg"},
        {"id", 603},
        {"title", "The Matrix"},
        {"original_language", "en"},
        {"original_title", "The Matrix (original)"},
        {"overview", "A hacker learns the truth."},
        {"poster_path", "/poster.jpg"},
        {"media_type", "movie"},
        {"genre_ids", ValueList{28, 878}},
        {"popularity", 83.5},
        {"release_date", "1999-03-30"},
        {"vote_average", 8.2},
        {"vote_count", 25000},
        {"progress", 0.42},
        {"last_position_ms", 3600500},
        {"season_number", 2},
        {"episode_number", 5},
        {"last_watched_at", "2025-03-07T21:15:30.250"},
    };
}

TEST(MediaListModelRead, MissingAndNullKeysTakeTheirDefaults) {
    ValueMap allNull;
    // Both an empty map and a map of explicit nulls, including the alternative keys, must give the
    // same defaults.
    for (const QString &k : kKeys) allNull.insert(k, Value());
    allNull.insert("name", Value());
    allNull.insert("genres", Value());
    for (const ValueMap &input : {ValueMap{}, allNull}) {
        const MediaListModel m = MediaListModel::fromJson(input);
        EXPECT_FALSE(m.adult());
        EXPECT_EQ(m.backdropPath(), std::nullopt);
        EXPECT_EQ(m.id(), 0);
        EXPECT_EQ(m.title(), std::nullopt);
        EXPECT_EQ(m.originalLanguage(), std::nullopt);
        EXPECT_EQ(m.originalTitle(), std::nullopt);
        EXPECT_EQ(m.overview(), QString());
        EXPECT_EQ(m.posterPath(), std::nullopt);
        EXPECT_EQ(m.mediaType(), QStringLiteral("movie"));
        EXPECT_TRUE(m.genreIds().isEmpty());
        EXPECT_EQ(m.popularity(), 0.0);
        EXPECT_EQ(m.releaseDate(), std::nullopt);
        EXPECT_EQ(m.voteAverage(), 0.0);
        EXPECT_EQ(m.voteCount(), 0);
        EXPECT_EQ(m.progress(), 0.0);
        EXPECT_EQ(m.lastPositionMs(), 0);
        EXPECT_EQ(m.seasonNumber(), std::nullopt);
        EXPECT_EQ(m.episodeNumber(), std::nullopt);
        EXPECT_EQ(m.lastWatchedAt(), std::nullopt);
    }
    // The second fromJson argument is the fallback type; an explicit non-null media_type overrides
    // it, while null falls back.
    EXPECT_EQ(MediaListModel::fromJson({}, "tv").mediaType(), QStringLiteral("tv"));
    EXPECT_EQ(MediaListModel::fromJson(json(R"({"media_type":"person"})"), "tv").mediaType(), QStringLiteral("person"));
    EXPECT_EQ(MediaListModel::fromJson(json(R"({"media_type":null})"), "tv").mediaType(), QStringLiteral("tv"));
}

TEST(MediaListModelRead, AlternativeKeysAreReadOnlyWhenTheFirstIsMissingOrNull) {
    struct Case {
        const char *input;
        std::optional<QString> title, originalTitle, releaseDate;
    };
    // Empty strings count as present: a title of "" blocks the name fallback.
    const Case cases[] = {
        {R"({"name":"Dark"})", "Dark", std::nullopt, std::nullopt},
        {R"({"title":null,"name":"Dark"})", "Dark", std::nullopt, std::nullopt},
        {R"({"title":"Film","name":"Series"})", "Film", std::nullopt, std::nullopt},
        {R"({"title":"","name":"Series"})", "", std::nullopt, std::nullopt},
        {R"({"original_name":"Dark-de"})", std::nullopt, "Dark-de", std::nullopt},
        {R"({"original_title":null,"original_name":"B"})", std::nullopt, "B", std::nullopt},
        {R"({"original_title":"A","original_name":"B"})", std::nullopt, "A", std::nullopt},
        {R"({"first_air_date":"2017-12-01"})", std::nullopt, std::nullopt, "2017-12-01"},
        {R"({"release_date":null,"first_air_date":"2017-12-01"})", std::nullopt, std::nullopt, "2017-12-01"},
        {R"({"release_date":"1999-03-30","first_air_date":"2017"})", std::nullopt, std::nullopt, "1999-03-30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const MediaListModel m = MediaListModel::fromJson(json(c.input));
        EXPECT_EQ(m.title(), c.title);
        EXPECT_EQ(m.originalTitle(), c.originalTitle);
        EXPECT_EQ(m.releaseDate(), c.releaseDate);
    }
}

TEST(MediaListModelRead, GenreIdsFallBackToGenreObjectsOnlyWhenMissingOrNull) {
    struct Case {
        const char *input;
        QList<qint64> ids;
    };
    // An empty genre_ids list still wins; genres objects are read only when genre_ids is missing
    // or null.
    const Case cases[] = {
        {R"({"genre_ids":[18,80]})", {18, 80}},
        {R"({"genres":[{"id":18,"name":"Drama"},{"id":9648}]})", {18, 9648}},
        {R"({"genre_ids":null,"genres":[{"id":35}]})", {35}},
        {R"({"genre_ids":[],"genres":[{"id":35}]})", {}},
        {R"({"genres":[]})", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(MediaListModel::fromJson(json(c.input)).genreIds(), c.ids);
    }
}

TEST(MediaListModelRead, NumbersConvertAsEachFieldAllows) {
    const MediaListModel m = MediaListModel::fromJson(
        json(R"({"vote_average":7,"popularity":12,"progress":1,"last_position_ms":1234.9})"));
    EXPECT_EQ(m.voteAverage(), 7.0);
    EXPECT_EQ(m.rating(), QStringLiteral("7.0"));
    EXPECT_EQ(m.popularity(), 12.0);
    EXPECT_EQ(m.progress(), 1.0);
    EXPECT_EQ(m.lastPositionMs(), 1234);
    EXPECT_EQ(MediaListModel::fromJson(ValueMap{{"last_position_ms", -1234.9}}).lastPositionMs(), -1234);
    EXPECT_EQ(MediaListModel::fromJson(ValueMap{{"last_position_ms", 5000}}).lastPositionMs(), 5000);
}

TEST(MediaListModelRead, ValuesOfTheWrongKindRaise) {
    struct Case {
        const char *key;
        Value value;
    };
    // Kinds are strict: a double id, vote_count or season_number is rejected even when integral, a
    // boolean is not taken as a number, and a last_position_ms beyond the integer range raises
    // too.
    const Case cases[] = {
        {"adult", 1},
        {"adult", "true"},
        {"backdrop_path", 5},
        {"id", 603.0},
        {"id", "603"},
        {"id", true},
        {"title", 5},
        {"name", ValueList{}},
        {"original_language", false},
        {"original_title", 1.5},
        {"original_name", 7},
        {"overview", 3},
        {"poster_path", ValueMap{}},
        {"media_type", 1},
        {"genre_ids", "18,80"},
        {"genre_ids", ValueList{"18"}},
        {"genre_ids", ValueList{18, 80.5}},
        {"genre_ids", ValueList{Value()}},
        {"genres", ValueList{18}},
        {"genres", ValueList{ValueMap{{"id", "18"}}}},
        {"genres", ValueList{ValueMap{{"name", "Drama"}}}},
        {"genres", ValueMap{{"id", 18}}},
        {"popularity", "12.5"},
        {"release_date", 1999},
        {"first_air_date", 2017},
        {"vote_average", "7.3"},
        {"vote_count", 20.0},
        {"vote_count", "20"},
        {"progress", true},
        {"last_position_ms", "1000"},
        {"last_position_ms", 1e300},
        {"season_number", 1.0},
        {"episode_number", "2"},
        {"last_watched_at", 1741381200000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.value.toJsonText().toStdString());
        try {
            MediaListModel::fromJson(ValueMap{{QString::fromUtf8(c.key), c.value}});
            ADD_FAILURE() << "read without error";
        } catch (const ModelReadError &e) {
            EXPECT_EQ(e.kind(), ModelReadError::Kind::WrongKind);
            // The error text must name the model so a failing record can be traced to its type.
            EXPECT_NE(std::string(e.what()).find("[MediaListModel]"), std::string::npos);
        }
    }
}

TEST(MediaListModelRead, LastWatchedAtThatIsNoDateTimeRaisesAFormatError) {
    // Strings that are not valid date-times raise BadFormat rather than WrongKind, since the value
    // is of the right kind.
    const char *texts[] = {"",           "yesterday",           "2025-13-01T00:00:00", "2025-02-30",
                           "2025-03-07T24:00:00", "2025-03-07T10:60", "2025-03-07T10:00:00+25:00",
                           "2025-3-7",   "2025-03-07T10:00:00 UTC", "07.03.2025"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        try {
            MediaListModel::fromJson(ValueMap{{"last_watched_at", text}});
            ADD_FAILURE() << "read without error";
        } catch (const ModelReadError &e) {
            EXPECT_EQ(e.kind(), ModelReadError::Kind::BadFormat);
        }
    }
}

TEST(MediaListModelRead, LastWatchedAtForms) {
    struct Case {
        const char *text;
        QDateTime expected;
        const char *written;
    };
    const QDate d(2025, 3, 7);
    // No offset gives local time, Z or z gives UTC, and an offset is converted to UTC:
    // 23:15:30+02:00 becomes 21:15:30Z and 01:15:30-0530 becomes 06:45:30Z; fractions keep
    // milliseconds in the time but up to six digits when written.
    const Case cases[] = {
        {"2025-03-07T21:15:30", QDateTime(d, QTime(21, 15, 30), Qt::LocalTime), "2025-03-07T21:15:30.000"},
        {"2025-03-07T21:15:30.25", QDateTime(d, QTime(21, 15, 30, 250), Qt::LocalTime), "2025-03-07T21:15:30.250"},
        {"2025-03-07T21:15:30.123456", QDateTime(d, QTime(21, 15, 30, 123), Qt::LocalTime),
         "2025-03-07T21:15:30.123456"},
        {"2025-03-07T21:15:30.1234567", QDateTime(d, QTime(21, 15, 30, 123), Qt::LocalTime),
         "2025-03-07T21:15:30.123456"},
        {"2025-03-07T21:15:30Z", QDateTime(d, QTime(21, 15, 30), Qt::UTC), "2025-03-07T21:15:30.000Z"},
        {"2025-03-07T21:15:30.5z", QDateTime(d, QTime(21, 15, 30, 500), Qt::UTC), "2025-03-07T21:15:30.500Z"},
        {"2025-03-07T23:15:30+02:00", QDateTime(d, QTime(21, 15, 30), Qt::UTC), "2025-03-07T21:15:30.000Z"},
        {"2025-03-07T01:15:30-0530", QDateTime(d, QTime(6, 45, 30), Qt::UTC), "2025-03-07T06:45:30.000Z"},
        {"2025-03-07", QDateTime(d, QTime(0, 0), Qt::LocalTime), "2025-03-07T00:00:00.000"},
        {"2025-03-07 21:15", QDateTime(d, QTime(21, 15), Qt::LocalTime), "2025-03-07T21:15:00.000"},
        {"20250307T211530", QDateTime(d, QTime(21, 15, 30), Qt::LocalTime), "2025-03-07T21:15:30.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const MediaListModel m = MediaListModel::fromJson(ValueMap{{"last_watched_at", c.text}});
        ASSERT_TRUE(m.lastWatchedAt().has_value());
        EXPECT_EQ(*m.lastWatchedAt(), c.expected);
        // QDateTime equality compares instants, so the time spec is checked separately to tell
        // local from UTC.
        EXPECT_EQ(m.lastWatchedAt()->timeSpec(), c.expected.timeSpec());
        EXPECT_EQ(m.toJson().value("last_watched_at"), Value(c.written));
    }
}

TEST(MediaListModelRead, SeriesItemFromTheMovieDatabase) {
    const MediaListModel m = MediaListModel::fromJson(
        json(R"({"id":66732,"name":"Stranger Things","original_name":"Stranger Things O",
                 "first_air_date":"2016-07-15","genres":[{"id":10765,"name":"Sci-Fi & Fantasy"}],
                 "vote_average":8.6,"vote_count":19000,"popularity":250.5,"overview":"Kids."})"),
        "tv");
    // Series keys name, original_name, first_air_date and genres fill the same fields as their
    // movie counterparts.
    EXPECT_EQ(m.title(), QStringLiteral("Stranger Things"));
    EXPECT_EQ(m.originalTitle(), QStringLiteral("Stranger Things O"));
    EXPECT_EQ(m.releaseDate(), QStringLiteral("2016-07-15"));
    EXPECT_EQ(m.genreIds(), (QList<qint64>{10765}));
    EXPECT_EQ(m.mediaType(), QStringLiteral("tv"));
    // The year is the first four characters of the date.
    EXPECT_EQ(m.year(), QStringLiteral("2016"));
    EXPECT_EQ(m.typeLabel(), QStringLiteral("TV Series"));

    const ValueMap written = m.toJson();
    EXPECT_EQ(written.value("title"), Value("Stranger Things"));
    EXPECT_EQ(written.value("original_title"), Value("Stranger Things O"));
    EXPECT_EQ(written.value("release_date"), Value("2016-07-15"));
    EXPECT_EQ(written.value("genre_ids"), Value(ValueList{10765}));
    EXPECT_EQ(written.value("media_type"), Value("tv"));
    // Only the canonical keys are written, so series input comes back out in movie key names.
    for (const char *seriesKey : {"name", "original_name", "first_air_date", "genres"})
        EXPECT_FALSE(written.contains(seriesKey)) << seriesKey;
    // Read back under the default type: the written media type wins.
    EXPECT_EQ(MediaListModel::fromJson(written).toJson(), written);
}

TEST(MediaListModelRead, PersonFromMultiSearch) {
    const MediaListModel m = MediaListModel::fromJson(
        json(R"({"id":287,"name":"Brad Pitt","media_type":"person","profile_path":"/brad.jpg","popularity":20})"),
        "movie");
    EXPECT_EQ(m.mediaType(), QStringLiteral("person"));
    EXPECT_EQ(m.title(), QStringLiteral("Brad Pitt"));
    // A person's profile_path is not used as a poster, so there is no poster URL.
    EXPECT_EQ(m.posterUrl(), std::nullopt);
    EXPECT_EQ(m.typeLabel(), QStringLiteral("Movie"));
}

TEST(MediaListModelWrite, WritesTheNineteenKeysInOrderWithNullsForAbsentValues) {
    // A default-constructed model and one read from an empty map write identical records, nulls
    // included.
    const ValueMap empty = MediaListModel().toJson();
    EXPECT_EQ(empty.keys(), kKeys);
    const ValueMap expected{
        {"adult", false},        {"backdrop_path", Value()}, {"id", 0},
        {"title", Value()},      {"original_language", Value()}, {"original_title", Value()},
        {"overview", ""},        {"poster_path", Value()},   {"media_type", "movie"},
        {"genre_ids", ValueList{}}, {"popularity", 0.0},     {"release_date", Value()},
        {"vote_average", 0.0},   {"vote_count", 0},          {"progress", 0.0},
        {"last_position_ms", 0}, {"season_number", Value()}, {"episode_number", Value()},
        {"last_watched_at", Value()},
    };
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(MediaListModel::fromJson({}).toJson(), expected);
}

TEST(MediaListModelWrite, RoundTripKeepsEveryField) {
    const ValueMap record = fullRecord();
    const ValueMap written = MediaListModel::fromJson(record).toJson();
    EXPECT_EQ(written.keys(), kKeys);
    // Map equality here also checks every value, so any field lost on the way fails.
    EXPECT_EQ(written, record);

    // Through JSON text too, where 83.0 and 83 are the same number.
    ValueMap wholeNumbers = record;
    wholeNumbers.insert("popularity", 83.0);
    wholeNumbers.insert("vote_average", 8.0);
    wholeNumbers.insert("progress", 1.0);
    // The text round trip turns 83.0 into 83; reading back must still give the double form the
    // record holds.
    const QByteArray text = Value(MediaListModel::fromJson(wholeNumbers).toJson()).toJsonText();
    EXPECT_EQ(MediaListModel::fromJson(Value::fromJsonText(text).toMap()).toJson(), wholeNumbers);

    // A time with microseconds, a UTC time, a series item.
    for (const char *when : {"2025-03-07T21:15:30.250125", "2025-03-07T21:15:30.000Z", "1999-12-31T23:59:59.999999Z"}) {
        ValueMap r = record;
        r.insert("last_watched_at", when);
        r.insert("media_type", "tv");
        EXPECT_EQ(MediaListModel::fromJson(r).toJson(), r) << when;
    }
}

TEST(MediaListModelCopyWith, ReplacesWhatIsGivenAndKeepsTheRest) {
    const MediaListModel base = MediaListModel::fromJson(fullRecord());
    const QDateTime now(QDate(2025, 4, 1), QTime(8, 0, 0, 5), Qt::LocalTime);
    // `replaced` holds the keys that differ from the base record.
    auto check = [&](const char *what, const MediaListModel::Changes &changes, const ValueMap &replaced) {
        SCOPED_TRACE(what);
        ValueMap expected = fullRecord();
        for (const auto &[k, v] : replaced) expected.insert(k, v);
        EXPECT_EQ(base.copyWith(changes).toJson(), expected);
    };
    check("nothing given", {}, {});
    // Season and episode stay as in the base when the changes leave them out.
    check("history record: progress and time only, season and episode kept", {.progress = 0.1, .lastWatchedAt = now},
          {{"progress", 0.1}, {"last_watched_at", "2025-04-01T08:00:00.005"}});
    check("season and episode given",
          {.progress = 0.1, .lastWatchedAt = now, .seasonNumber = 3, .episodeNumber = 9},
          {{"progress", 0.1}, {"season_number", 3}, {"episode_number", 9}, {"last_watched_at", "2025-04-01T08:00:00.005"}});
    check("episode only", {.episodeNumber = 1}, {{"episode_number", 1}});
    // A copy of an item without season and episode stays without them.
    const MediaListModel film = MediaListModel::fromJson(json(R"({"id":1})"));
    // Optional season and episode remain absent when the changes do not set them.
    const MediaListModel copy = film.copyWith({.progress = 0.1, .lastWatchedAt = now});
    EXPECT_EQ(copy.seasonNumber(), std::nullopt);
    EXPECT_EQ(copy.episodeNumber(), std::nullopt);
    // The original is untouched.
    EXPECT_EQ(base.toJson(), fullRecord());
}

TEST(MediaListModelDerived, ImageAddresses) {
    const QString server = ApiConstants::imageServerUrl();
    struct Case {
        Value path;
        std::optional<QString> poster, backdrop;
    };
    // Null or empty paths give no URL, a relative path joins the image server with w500 for
    // posters and original for backdrops, and http or https addresses pass unchanged.
    const Case cases[] = {
        {Value(), std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"/abc.jpg", server + "/t/p/w500/abc.jpg", server + "/t/p/original/abc.jpg"},
        {"https://cdn.example.test/p.jpg", "https://cdn.example.test/p.jpg", "https://cdn.example.test/p.jpg"},
        {"http://cdn.example.test/p.jpg", "http://cdn.example.test/p.jpg", "http://cdn.example.test/p.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toJsonText().toStdString());
        const MediaListModel m = MediaListModel::fromJson(ValueMap{{"poster_path", c.path}, {"backdrop_path", c.path}});
        EXPECT_EQ(m.posterUrl(), c.poster);
        EXPECT_EQ(m.backdropUrl(), c.backdrop);
    }
}

TEST(MediaListModelDerived, YearTypeLabelAndRating) {
    struct YearCase {
        Value date;
        const char *year;
    };
    // A date shorter than four characters yields an empty year.
    const YearCase years[] = {{Value(), ""},       {"", ""},         {"202", ""},
                              {"2024", "2024"},    {"2024-05", "2024"}, {"2024-05-01", "2024"}};
    for (const YearCase &c : years)
        EXPECT_EQ(MediaListModel::fromJson(ValueMap{{"release_date", c.date}}).year(), QString::fromUtf8(c.year));

    // Only the exact lowercase tv gives the series label; every other type, including uppercase TV
    // and empty, reads as a movie.
    const std::pair<const char *, const char *> labels[] = {
        {"tv", "TV Series"}, {"movie", "Movie"}, {"person", "Movie"}, {"TV", "Movie"}, {"", "Movie"}};
    for (const auto &[type, label] : labels)
        EXPECT_EQ(MediaListModel::fromJson(ValueMap{{"media_type", type}}).typeLabel(), QString::fromUtf8(label));

    // Exact halves such as 7.25 and -0.25 round away from zero, while 7.35 and 9.95 are stored
    // just below the half as doubles and round down.
    const std::pair<double, const char *> ratings[] = {
        {0.0, "0.0"},  {7.0, "7.0"},   {7.3, "7.3"},  {7.25, "7.3"},  {7.75, "7.8"}, {7.35, "7.3"},
        {8.449, "8.4"}, {6.666, "6.7"}, {9.96, "10.0"}, {9.95, "9.9"}, {10.0, "10.0"}, {0.05, "0.1"},
        {-2.5, "-2.5"}, {-0.25, "-0.3"}};
    for (const auto &[value, text] : ratings) {
        SCOPED_TRACE(value);
        EXPECT_EQ(MediaListModel::fromJson(ValueMap{{"vote_average", value}}).rating(), QString::fromUtf8(text));
    }
}

TEST(MediaListModelQml, DelegatesBindToTheFields) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The QML type exposes every field and derived value as a property; an absent optional such as
    // seasonNumber reads as undefined.
    component.setData(R"(
        import QtQml
        import Zentaphor
        QtObject {
            property mediaListModel item
            readonly property string title: item.title
            readonly property string poster: item.posterUrl
            readonly property string year: item.year
            readonly property string label: item.typeLabel
            readonly property string rating: item.rating
            readonly property int id: item.id
            readonly property bool hasSeason: item.seasonNumber !== undefined
            readonly property int episode: item.episodeNumber === undefined ? -1 : item.episodeNumber
            readonly property int genreCount: item.genreIds.length
        })",
                      QUrl(QStringLiteral("qrc:/test/Delegate.qml")));
    // create returns null on a compile or creation error, so errorString is printed; the object
    // has no parent, so the unique_ptr owns it.
    std::unique_ptr<QObject> obj(component.create());
    ASSERT_TRUE(obj) << component.errorString().toStdString();

    obj->setProperty("item", QVariant::fromValue(MediaListModel::fromJson(json(
                                 R"({"id":1396,"name":"Breaking Bad","first_air_date":"2008-01-20","vote_average":8.91,
                                     "poster_path":"https://cdn.example.test/bb.jpg","genre_ids":[18,80],
                                     "episode_number":4})"),
                             "tv")));
    EXPECT_EQ(obj->property("title").toString(), QStringLiteral("Breaking Bad"));
    EXPECT_EQ(obj->property("poster").toString(), QStringLiteral("https://cdn.example.test/bb.jpg"));
    EXPECT_EQ(obj->property("year").toString(), QStringLiteral("2008"));
    EXPECT_EQ(obj->property("label").toString(), QStringLiteral("TV Series"));
    // 8.91 rounds to one decimal as 8.9.
    EXPECT_EQ(obj->property("rating").toString(), QStringLiteral("8.9"));
    EXPECT_EQ(obj->property("id").toInt(), 1396);
    EXPECT_FALSE(obj->property("hasSeason").toBool());
    EXPECT_EQ(obj->property("episode").toInt(), 4);
    EXPECT_EQ(obj->property("genreCount").toInt(), 2);
}

}  // namespace
