/*
 * Checks that ApiConstants builds every service address from the configuration loaded into Env and
 * from a clock that can be replaced. The fixture loads a full configuration and pins the clock
 * before each test, then clears both afterwards, so getters, host pins and dated query strings can
 * be compared with fixed text. The kGetters table is shared: it is read under the full
 * configuration, under one with none of the known keys, and before anything is loaded, where each
 * getter must throw NotInitializedError. Further tests cover percent-encoding of caller text, the
 * series genre mapping, the streaming platform table and the seeded history recommendations.
 */
#include "core/constants/api_constants.h"
#include "core/constants/env.h"

#include <gtest/gtest.h>

namespace {

// Repeats TMDB_BASE_URL from kFullEnv; every built address below is expected to start with it.
const QString kBase = QStringLiteral("https://api.example.test/3");
const QString kToday = QStringLiteral("2025-03-07");

// Gives every key a distinct value, so a getter reading the wrong key returns text that fails its
// case.
const QString kFullEnv = QStringLiteral(
    "TMDB_BASE_URL=https://api.example.test/3\n"
    "TMDB_IMAGE_BASE_URL=https://img.example.test/t/p/\n"
    "BACKEND_URL=https://backend.example.test\n"
    "ZUMRI_URL=https://zumri.example.test\n"
    "MOVIE_URL=https://movie.example.test\n"
    "SUBTITLE_URL=https://subs.example.test\n"
    "SPORTS_BASE_URL=https://sports.example.test\n"
    "TMDB_HOST=api.example.test\nTMDB_FINGERPRINT=aa\n"
    "BACKEND_HOST=backend.example.test\nSERVER_FINGERPRINT=bb\n"
    "ZUMRI_HOST=zumri.example.test\nZUMRI_FINGERPRINT=cc\n"
    "MOVIE_HOST=movie.example.test\nMOVIEBOX_FINGERPRINT=dd\n"
    "SUBTITLE_HOST=subs.example.test\nSUBTITLE_FINGERPRINT=ee\n"
    "SPORTS_HOST=sports.example.test\nSPORTS_FINGERPRINT=ff\n"
    "BACKEND_SECRET_KEY=from_env_key\n");

using Getter = QString (*)();
// name serves both as the trace label and, in the missing-keys test, to pick which fallback each
// getter should show.
struct GetterCase {
    const char *name;
    Getter get;
    const char *value;  // under kFullEnv
};
// The last four rows are derived rather than read directly: posterBaseUrl appends w500 to the
// image base, liveSportsEvents appends a path to the sports base, signingKey reads
// BACKEND_SECRET_KEY, and trending appends a path to the base address.
const GetterCase kGetters[] = {
    {"baseUrl", &ApiConstants::baseUrl, "https://api.example.test/3"},
    {"imageBaseUrl", &ApiConstants::imageBaseUrl, "https://img.example.test/t/p/"},
    {"backendUrl", &ApiConstants::backendUrl, "https://backend.example.test"},
    {"zumriUrl", &ApiConstants::zumriUrl, "https://zumri.example.test"},
    {"movieUrl", &ApiConstants::movieUrl, "https://movie.example.test"},
    {"subtitleUrl", &ApiConstants::subtitleUrl, "https://subs.example.test"},
    {"sportsBaseUrl", &ApiConstants::sportsBaseUrl, "https://sports.example.test"},
    {"tmdbHost", &ApiConstants::tmdbHost, "api.example.test"},
    {"tmdbFingerprint", &ApiConstants::tmdbFingerprint, "aa"},
    {"backendHost", &ApiConstants::backendHost, "backend.example.test"},
    {"serverFingerprint", &ApiConstants::serverFingerprint, "bb"},
    {"zumriHost", &ApiConstants::zumriHost, "zumri.example.test"},
    {"zumriFingerprint", &ApiConstants::zumriFingerprint, "cc"},
    {"movieHost", &ApiConstants::movieHost, "movie.example.test"},
    {"movieboxFingerprint", &ApiConstants::movieboxFingerprint, "dd"},
    {"subtitleHost", &ApiConstants::subtitleHost, "subs.example.test"},
    {"subtitleFingerprint", &ApiConstants::subtitleFingerprint, "ee"},
    {"sportsHost", &ApiConstants::sportsHost, "sports.example.test"},
    {"sportsFingerprint", &ApiConstants::sportsFingerprint, "ff"},
    {"posterBaseUrl", &ApiConstants::posterBaseUrl, "https://img.example.test/t/p/w500"},
    {"liveSportsEvents", &ApiConstants::liveSportsEvents, "https://sports.example.test/api/live/events"},
    {"signingKey", &ApiConstants::signingKey, "from_env_key"},
    {"trending", &ApiConstants::trending, "https://api.example.test/3/trending/movie/day"},
};

// The configuration and the clock of every test: .env loaded, today is 7 March 2025.
class ApiConstantsTest : public ::testing::Test {
protected:
    // Env::reset comes first so a configuration left by an earlier test cannot leak in, and the
    // clock is pinned so every dated address is predictable.
    void SetUp() override {
        Env::reset();
        Env::loadFromString(kFullEnv);
        // This fixed local time supplies the upper date bound (lte) found in every dated address
        // expected below.
        ApiConstants::setClock([] { return QDateTime(QDate(2025, 3, 7), QTime(9, 30), Qt::LocalTime); });
    }
    void TearDown() override {
        // An empty function puts the real clock back, as the end of TodayIsTheClocksLocalDate
        // shows.
        ApiConstants::setClock({});
        Env::reset();
    }
};

TEST_F(ApiConstantsTest, GettersReadTheLoadedConfiguration) {
    for (const GetterCase &c : kGetters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.get(), QString::fromUtf8(c.value));
    }
    // Each pin pairs a host key with its fingerprint key, in a fixed order of six from the base
    // service to sports.
    const QList<HostPin> pins = ApiConstants::hostPins();
    ASSERT_EQ(pins.size(), 6);
    const char *expected[][2] = {{"api.example.test", "aa"},   {"backend.example.test", "bb"},
                                 {"zumri.example.test", "cc"}, {"movie.example.test", "dd"},
                                 {"subs.example.test", "ee"},  {"sports.example.test", "ff"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pins[i].host, QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(pins[i].fingerprint, QString::fromUtf8(expected[i][1]));
    }
}

TEST_F(ApiConstantsTest, MissingKeysReadAsEmptyExceptTheSigningKeyAndThePaths) {
    // A new load replaces the whole configuration, so every key the getters read becomes absent.
    Env::loadFromString(QStringLiteral("UNRELATED=1"));
    for (const GetterCase &c : kGetters) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Derived getters join an empty base with their fixed suffix, so posterBaseUrl reads just
        // "w500"; the signing key instead falls back to a built-in key rather than going empty.
        if (name == QLatin1String("signingKey"))
            EXPECT_EQ(c.get(), ApiConstants::fallbackSigningKey());
        else if (name == QLatin1String("posterBaseUrl"))
            EXPECT_EQ(c.get(), QStringLiteral("w500"));
        else if (name == QLatin1String("liveSportsEvents"))
            EXPECT_EQ(c.get(), QStringLiteral("/api/live/events"));
        else if (name == QLatin1String("trending"))
            EXPECT_EQ(c.get(), QStringLiteral("/trending/movie/day"));
        else
            EXPECT_EQ(c.get(), QString());
    }
    // Address builders join an empty base the same way, leaving only the path and query.
    EXPECT_EQ(ApiConstants::seriesSeasons(1399), QStringLiteral("/tv/1399?append_to_response=seasons"));
}

TEST_F(ApiConstantsTest, BlankSigningKeyFallsBackLikeAMissingOne) {
    // A value of only whitespace is treated as missing and gives the fallback key.
    Env::loadFromString(QStringLiteral("BACKEND_SECRET_KEY=  \n"));
    EXPECT_EQ(ApiConstants::signingKey(), ApiConstants::fallbackSigningKey());
}

TEST_F(ApiConstantsTest, EveryReadGoesToTheCurrentConfiguration) {
    EXPECT_EQ(ApiConstants::movieUrl(), QStringLiteral("https://movie.example.test"));
    // Getters read Env at each call, so a later load changes their result at once.
    Env::loadFromString(QStringLiteral("MOVIE_URL=https://other.example.test"));
    EXPECT_EQ(ApiConstants::movieUrl(), QStringLiteral("https://other.example.test"));
}

TEST_F(ApiConstantsTest, ReadingBeforeLoadingRaises) {
    Env::reset();
    for (const GetterCase &c : kGetters) {
        SCOPED_TRACE(c.name);
        // Nothing loaded is reported by NotInitializedError, which keeps it apart from a loaded
        // configuration that merely lacks a key (read as empty above).
        EXPECT_THROW(c.get(), NotInitializedError);
    }
    EXPECT_THROW(ApiConstants::hostPins(), NotInitializedError);
    EXPECT_THROW(ApiConstants::searchMulti(QStringLiteral("x"), 1), NotInitializedError);
    EXPECT_THROW(ApiConstants::discoverByGenre(28, 1, QStringLiteral("tv")), NotInitializedError);
    // Build settings and the platform table need no configuration.
    EXPECT_NO_THROW(ApiConstants::imageServerUrl());
    EXPECT_NO_THROW(ApiConstants::fallbackSigningKey());
    // The platform table is built in, so its lookup works with nothing loaded.
    EXPECT_EQ(ApiConstants::networkIdFromTitle(QStringLiteral("Netflix"), QStringLiteral("tv")), QStringLiteral("213"));
}

TEST(ApiConstantsBuildSettings, ReachTheLibraryAsConfigured) {
    // The CONFIGURED_ macros are set by the build; these getters return them as they are and need
    // no Env, so this test runs without the fixture.
    EXPECT_EQ(ApiConstants::imageServerUrl(), QStringLiteral(CONFIGURED_IMAGE_SERVER_URL));
    EXPECT_EQ(ApiConstants::signingHostMarker(), QStringLiteral(CONFIGURED_SIGNING_HOST_MARKER));
    EXPECT_EQ(ApiConstants::productWebsite(), QStringLiteral(CONFIGURED_PRODUCT_WEBSITE));
    EXPECT_EQ(ApiConstants::embedHost(), QStringLiteral(CONFIGURED_EMBED_HOST));
    EXPECT_EQ(ApiConstants::streamSiteHost(), QStringLiteral(CONFIGURED_STREAM_SITE_HOST));
    EXPECT_EQ(ApiConstants::movieBoxSiteHost(), QStringLiteral(CONFIGURED_MOVIEBOX_SITE_HOST));
}

TEST_F(ApiConstantsTest, TodayIsTheClocksLocalDate) {
    struct Case {
        QDateTime now;
        const char *today;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 7), QTime(0, 0), Qt::LocalTime), "2025-03-07"},
        {QDateTime(QDate(2025, 3, 7), QTime(23, 59, 59, 999), Qt::LocalTime), "2025-03-07"},
        {QDateTime(QDate(2025, 3, 8), QTime(0, 0), Qt::LocalTime), "2025-03-08"},
        {QDateTime(QDate(2024, 12, 31), QTime(12, 0), Qt::LocalTime), "2024-12-31"},
        {QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::LocalTime), "2026-01-01"},
    };
    for (const Case &c : cases) {
        // Each case pins the clock, and _today formats the local date of its reading as ISO text;
        // the cases probe midnight, the last millisecond of a day and both sides of a year
        // boundary.
        ApiConstants::setClock([now = c.now] { return now; });
        EXPECT_EQ(ApiConstants::_today(), QString::fromUtf8(c.today));
    }
    // A UTC reading is turned into the local date.
    const QDateTime utc(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    ApiConstants::setClock([utc] { return utc; });
    // The expected date is worked out with the machine's time zone, so the check holds wherever
    // the test runs.
    EXPECT_EQ(ApiConstants::_today(), utc.toLocalTime().date().toString(Qt::ISODate));
    // The address follows the clock at every call.
    ApiConstants::setClock([] { return QDateTime(QDate(2025, 3, 8), QTime(0, 0), Qt::LocalTime); });
    // indiaTopMovies takes its upper release-date bound from the clock at call time, so moving the
    // clock a day moves the bound.
    EXPECT_TRUE(ApiConstants::indiaTopMovies().contains(QStringLiteral("lte=2025-03-08&")));
    ApiConstants::setClock({});
    // With the clock cleared, today comes from the system date.
    EXPECT_EQ(ApiConstants::_today(), QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(ApiConstantsTest, FixedAddresses) {
    struct Case {
        QString actual;
        QString expected;
    };
    // The language and network lists are fixed pipe-separated strings embedded in the regional
    // discover queries.
    const QString langs = QStringLiteral("hi|ta|te|ml|kn|bn|mr|pa|gu|or|as|ur|en");
    const QString nets = QStringLiteral("213|1024|3919|2739|3559|3543|3662|6185|3186|2486");
    // The popular lists pair a fixed lower date bound with the clock's date as upper bound; detail
    // addresses put the id in the path and add an append_to_response part.
    const Case cases[] = {
        {ApiConstants::trending(), kBase + "/trending/movie/day"},
        {ApiConstants::popularMovies(),
         kBase + "/discover/movie?with_origin_country=IN&with_original_language=" + langs +
             "&sort_by=popularity.desc&primary_release_date.gte=2018-01-01&primary_release_date.lte=2025-03-07"
             "&with_release_type=2|3|4|5|6&vote_count.gte=20"},
        {ApiConstants::popularSeries(),
         kBase + "/discover/tv?with_origin_country=IN&with_original_language=" + langs + "&with_networks=" + nets +
             "&without_genres=10764,10767,10766,10763&first_air_date.gte=2016-01-01&first_air_date.lte=2025-03-07"
             "&sort_by=popularity.desc&vote_count.gte=5"},
        {ApiConstants::indiaTopMovies(),
         kBase + "/discover/movie?with_origin_country=IN&with_original_language=" + langs +
             "&sort_by=popularity.desc&primary_release_date.lte=2025-03-07&page=1"},
        {ApiConstants::movieDetails(550), kBase + "/movie/550?append_to_response=credits"},
        {ApiConstants::seriesDetails(1399), kBase + "/tv/1399?append_to_response=credits"},
        {ApiConstants::seriesSeasons(1399), kBase + "/tv/1399?append_to_response=seasons"},
        {ApiConstants::tvSeasonDetails(1399, 2), kBase + "/tv/1399/season/2"},
        {ApiConstants::personDetails(287), kBase + "/person/287?append_to_response=combined_credits"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(ApiConstantsTest, SearchQueryIsEncodedAsOneComponent) {
    struct Case {
        QString query;
        const char *encoded;
    };
    // Each query is percent-encoded as one URI component: unreserved marks stay, while &, =, /, ?,
    // #, %, + and spaces are escaped, so the text cannot add parameters or path segments;
    // non-ASCII text is UTF-8 encoded, e.g. é becomes %C3%A9.
    const Case cases[] = {
        {QStringLiteral("the office"), "the%20office"},
        {QStringLiteral("-_.!~*'()"), "-_.!~*'()"},
        {QStringLiteral("a&page=9&include_adult=true"), "a%26page%3D9%26include_adult%3Dtrue"},
        {QStringLiteral("../x?y#z/"), "..%2Fx%3Fy%23z%2F"},
        {QStringLiteral("100% a+b"), "100%25%20a%2Bb"},
        {QStringLiteral("Amélie 東京"), "Am%C3%A9lie%20%E6%9D%B1%E4%BA%AC"},
        {QStringLiteral("line\nbreak"), "line%0Abreak"},
        {QString(), ""},
    };
    // The empty query gives an empty query value, with page and include_adult still following it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(ApiConstants::searchMulti(c.query, 1),
                  kBase + "/search/multi?query=" + QString::fromUtf8(c.encoded) + "&page=1&include_adult=false");
    }
    // The page number goes into page= as given; here 3.
    EXPECT_TRUE(ApiConstants::searchMulti(QStringLiteral("the office"), 3).endsWith(
        QStringLiteral("query=the%20office&page=3&include_adult=false")));
}

TEST_F(ApiConstantsTest, DiscoverByGenreMapsFilmGenresForSeries) {
    // Series addresses always carry the network list and excluded genres, with the genre placed
    // after with_genres= and before the air-date range.
    const QString tvHead = kBase +
                           "/discover/tv?&with_networks=213|1024|3919|2739|3559|3543|3662|6185|3186|2486"
                           "&without_genres=10764,10767,10766,10763&with_genres=";
    const QString tvTail =
        "&first_air_date.gte=2015-01-01&first_air_date.lte=2025-03-07&sort_by=popularity.desc&vote_count.gte=3&page=";
    const QString movieHead = kBase + "/discover/movie?&with_genres=";
    const QString movieTail =
        "&primary_release_date.lte=2025-03-07&with_release_type=2|3|4|5|6&sort_by=popularity.desc&vote_count.gte=3"
        "&page=";
    struct Case {
        qint64 genre;
        qint64 page;
        const char *type;
        QString expected;
    };
    // For series, film genres 28 and 878 become 10759 and 10765, while 18 has no mapping and
    // passes through, as does 10759; films, and any other type such as "person", use the film
    // address with the genre unchanged.
    const Case cases[] = {
        {28, 2, "tv", tvHead + "10759" + tvTail + "2"},
        {878, 1, "tv", tvHead + "10765" + tvTail + "1"},
        {18, 4, "tv", tvHead + "18" + tvTail + "4"},
        {10759, 1, "tv", tvHead + "10759" + tvTail + "1"},
        {28, 2, "movie", movieHead + "28" + movieTail + "2"},
        {878, 1, "movie", movieHead + "878" + movieTail + "1"},
        {28, 1, "person", movieHead + "28" + movieTail + "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.genre << " " << c.type);
        EXPECT_EQ(ApiConstants::discoverByGenre(c.genre, c.page, QString::fromUtf8(c.type)), c.expected);
    }
}

TEST_F(ApiConstantsTest, DiscoverByNetwork) {
    // Films filter by watch provider within one region and by release date, while series filter by
    // network id and air date.
    EXPECT_EQ(ApiConstants::discoverByNetwork(QStringLiteral("8"), 2, QStringLiteral("movie")),
              kBase +
                  "/discover/movie?with_watch_providers=8&watch_region=IN&primary_release_date.lte=2025-03-07"
                  "&sort_by=popularity.desc&page=2");
    EXPECT_EQ(ApiConstants::discoverByNetwork(QStringLiteral("213"), 1, QStringLiteral("tv")),
              kBase + "/discover/tv?with_networks=213&first_air_date.lte=2025-03-07&sort_by=popularity.desc&page=1");
    // An unknown platform asks for an empty id.
    EXPECT_EQ(ApiConstants::discoverByNetwork(QString(), 1, QStringLiteral("tv")),
              kBase + "/discover/tv?with_networks=&first_air_date.lte=2025-03-07&sort_by=popularity.desc&page=1");
    // Outside text cannot add parameters.
    EXPECT_EQ(ApiConstants::discoverByNetwork(QStringLiteral("8&page=99"), 1, QStringLiteral("tv")),
              kBase +
                  "/discover/tv?with_networks=8%26page%3D99&first_air_date.lte=2025-03-07&sort_by=popularity.desc"
                  "&page=1");
}

TEST_F(ApiConstantsTest, StreamingPlatformTable) {
    struct Case {
        const char *name;
        const char *type;
        const char *id;
    };
    // Names match regardless of case but not with extra spaces, so "Netflix " gives ""; ids differ
    // for series and films, and any type other than "tv" gets the film id, as the "person" row
    // shows.
    const Case cases[] = {
        {"netflix", "tv", "213"},       {"netflix", "movie", "8"},     {"NETFLIX", "person", "8"},
        {"Amazon Prime", "tv", "1024"}, {"amazon prime", "movie", "119"}, {"JioCinema", "tv", "4008"},
        {"crunchyroll", "movie", "283"}, {"SonyLIV", "tv", "2646"},      {"zee5", "movie", "232"},
        {"Alt Balaji", "tv", "2112"},   {"ulLU", "movie", "1765"},     {"ULLU", "tv", "2902"},
        {"Hulu", "tv", ""},             {"", "movie", ""},             {"Netflix ", "tv", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.type);
        EXPECT_EQ(ApiConstants::networkIdFromTitle(QString::fromUtf8(c.name), QString::fromUtf8(c.type)),
                  QString::fromUtf8(c.id));
    }
    const QStringList names = {"Netflix", "Amazon Prime", "JioCinema", "Crunchyroll",
                               "SonyLIV", "ZEE5",         "Alt Balaji", "ULLU"};
    // Clearing the returned list does not change what the next call returns.
    QStringList first = ApiConstants::streamingPlatforms();
    EXPECT_EQ(first, names);
    first.clear();
    EXPECT_EQ(ApiConstants::streamingPlatforms(), names);
}

TEST_F(ApiConstantsTest, CustomHistoryRecommendations) {
    const QString movieHead = kBase +
                              "/discover/movie?&primary_release_date.gte=2010-01-01&primary_release_date.lte=2025-03-07"
                              "&with_release_type=2|3|4|5|6&vote_count.gte=5";
    // Unlike the genre discovery address, the series history address also excludes 10759 and puts
    // the air-date bound before the genres.
    const QString tvHead = kBase +
                           "/discover/tv?&with_networks=213|1024|3919|2739|3559|3543|3662|6185|3186|2486"
                           "&without_genres=10764,10767,10766,10763,10759&vote_count.gte=5&first_air_date.lte=2025-03-07";
    // Four genres make three adjacent pairs (18|80, 80|9648, 9648|53), and the seed chooses one of
    // them.
    const QList<qint64> four = {18, 80, 9648, 53};
    struct Case {
        const char *what;
        QList<qint64> genres;
        qint64 seed;
        std::optional<qint64> cast;
        const char *type;
        QString expected;
    };
    // The expected values follow: pair position is the seed modulo the number of adjacent pairs,
    // kept non-negative (-1 with three pairs gives the last pair), and page is the seed modulo 3
    // plus 1 (7 gives page 2, 5 page 3), except that a cast id above zero or a negative seed gives
    // page 1; for series an even seed sorts by popularity and an odd one by rating; the media type
    // is encoded as a single path segment.
    const Case cases[] = {
        {"seed 7: position 1, page 2", four, 7, std::nullopt, "movie",
         movieHead + "&with_genres=80|9648&sort_by=vote_average.desc&page=2"},
        {"cast id: page 1, cast before sort", four, 7, 500, "movie",
         movieHead + "&with_genres=80|9648&with_cast=500&sort_by=vote_average.desc&page=1"},
        {"cast id 0 counts as none", four, 7, 0, "movie",
         movieHead + "&with_genres=80|9648&sort_by=vote_average.desc&page=2"},
        {"seed 9: position 0, page 1", four, 9, std::nullopt, "movie",
         movieHead + "&with_genres=18|80&sort_by=vote_average.desc&page=1"},
        {"seed 5: last pair, page 3", four, 5, std::nullopt, "movie",
         movieHead + "&with_genres=9648|53&sort_by=vote_average.desc&page=3"},
        {"two genres whatever the seed", {16, 35}, 12345, std::nullopt, "movie",
         movieHead + "&with_genres=16|35&sort_by=vote_average.desc&page=1"},
        {"one genre", {99}, 4, std::nullopt, "movie", movieHead + "&with_genres=99&sort_by=vote_average.desc&page=2"},
        {"no genres", {}, 4, std::nullopt, "movie", movieHead + "&sort_by=vote_average.desc&page=2"},
        {"seed 0: page 1", four, 0, std::nullopt, "movie",
         movieHead + "&with_genres=18|80&sort_by=vote_average.desc&page=1"},
        {"negative seed: non-negative position, page 1", four, -1, std::nullopt, "movie",
         movieHead + "&with_genres=9648|53&sort_by=vote_average.desc&page=1"},
        {"series, even seed: popularity", {18, 80, 9648}, 8, std::nullopt, "tv",
         tvHead + "&with_genres=18|80&sort_by=popularity.desc&page=3"},
        {"series, odd seed: rating", {18, 80, 9648}, 7, std::nullopt, "tv",
         tvHead + "&with_genres=80|9648&sort_by=vote_average.desc&page=2"},
        {"series with cast", {18}, 8, 31, "tv", tvHead + "&with_genres=18&with_cast=31&sort_by=popularity.desc&page=1"},
        {"media type stays one path segment", {18}, 1, std::nullopt, "movie/../x?y=1",
         kBase +
             "/discover/movie%2F..%2Fx%3Fy%3D1?&primary_release_date.gte=2010-01-01&primary_release_date.lte=2025-03-07"
             "&with_release_type=2|3|4|5|6&vote_count.gte=5&with_genres=18&sort_by=vote_average.desc&page=2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApiConstants::customHistoryRecommendations(c.genres, c.seed, c.cast, QString::fromUtf8(c.type)),
                  c.expected);
    }
}

}  // namespace
