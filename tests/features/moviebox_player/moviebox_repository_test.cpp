// MovieBoxStreamingRepository against the loopback MovieBox, subtitle and movie-database fakes: the query it
// sends, the order of the sources, how answers of every shape are read, and the season map.
#include "core/api/api_test_support.h"
#include "support/storage_test_support.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"

#include <QUrlQuery>

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;

// Path of the streams endpoint; route() and requestsTo() both use it, so a typo in one would leave
// a test reading the fake's default answer or an empty log.
const QString kStreams = QStringLiteral("/api/moviebox/streams");

// Items must already be joined with commas, as in item(a) + "," + item(b); a trailing comma would
// make the body invalid JSON.
QByteArray streamsJson(const QByteArray &items) { return "{\"streams\":[" + items + "]}"; }

// Provider and quality are pasted in as JSON strings without escaping, while url is pasted raw, so
// the default carries its own quotes and a caller can pass a number or other non-string value.
QByteArray item(const char *provider, const char *quality, const char *url = "\"https://m.example/v.mp4\"") {
    return QByteArray("{\"provider\":\"") + provider + "\",\"quality\":\"" + quality + "\",\"url\":" + url + "}";
}

// Reduces sources to their label() text in their order, so order tests compare one string list.
QStringList labels(const QList<MovieBoxSource> &sources) {
    QStringList out;
    for (const MovieBoxSource &s : sources) out.append(s.label());
    return out;
}

class MovieBoxRepositoryTest : public apitest::ApiFixture {
protected:
    fakes::FakeServer &movieBox() { return services().movieBox(); }
    fakes::FakeServer &subtitles() { return services().subtitles(); }

    // Each call builds a new repository over the fixture's client, so no state carries from one
    // case of a table to the next.
    MovieBoxStreamingRepository repository() { return MovieBoxStreamingRepository(std::shared_ptr<ApiClient>(client())); }

    // Runs getStreams to completion through storagetest::run; season and episode are absent unless
    // given.
    QList<MovieBoxSource> streams(qint64 id, const QString &type, std::optional<int> season = {},
                                  std::optional<int> episode = {}) {
        auto repo = repository();
        return storagetest::run(repo.getStreams(id, type, season, episode));
    }
    // Tables call this once per case with a new reply on the same path, so each case relies on its
    // own route being the one answered.
    QList<MovieBoxSource> streamsAnswering(FakeReply reply) {
        movieBox().route("GET", kStreams, reply);
        return streams(1, QStringLiteral("movie"));
    }
};

// --- The request ---

TEST_F(MovieBoxRepositoryTest, QueryKeysFollowTheType) {
    // The table shows season and episode are added only for exactly "tv", each only when present,
    // after tmdbId and type; "movie" and upper-case "TV" drop them.
    struct Case {
        const char *type;
        std::optional<int> season, episode;
        const char *expected;
    } table[] = {
        {"movie", 2, 5, "tmdbId=77&type=movie"},
        {"tv", 2, 5, "tmdbId=77&type=tv&season=2&episode=5"},
        {"tv", 2, std::nullopt, "tmdbId=77&type=tv&season=2"},
        {"tv", std::nullopt, 5, "tmdbId=77&type=tv&episode=5"},
        {"tv", std::nullopt, std::nullopt, "tmdbId=77&type=tv"},
        {"TV", 2, 5, "tmdbId=77&type=TV"},
    };
    for (const Case &c : table) {
        // Without clearing, the second case would find two requests in the log and fail the size
        // check.
        movieBox().clearLog();
        streams(77, QString::fromLatin1(c.type), c.season, c.episode);
        const QList<FakeRequest> sent = movieBox().requestsTo(kStreams);
        ASSERT_EQ(sent.size(), 1) << c.type;
        EXPECT_EQ(sent[0].query.toString(), QString::fromLatin1(c.expected)) << c.type;
    }
}

// --- Order ---

TEST_F(MovieBoxRepositoryTest, HindiProvidersFirstThenByQualityValueKeepingTheServiceOrderOnTies) {
    // Traced: "HINDI dub" and "Hindi" match in any case, so the three hindi sources sort 720, 480,
    // 360 before English 2160. "4K" is worth 4 and "" worth 0, so they follow 360p. "HD 720" and
    // "720p" are both 720 and "auto" and "" both 0, so each pair keeps its service order. Twenty
    // digits overflow to 0, so "1p" (1) comes first.
    struct Case {
        const char *name;
        QByteArray items;
        QStringList expected;
    } table[] = {
        {"hindi in any case before any quality",
         item("English", "2160p") + "," + item("hindi", "360p") + "," + item("HINDI dub", "720p") + "," +
             item("Hindi", "480p"),
         {"HINDI dub • 720p", "Hindi • 480p", "hindi • 360p", "English • 2160p"}},
        {"4K below 360p, empty last",
         item("P", "720p") + "," + item("P", "") + "," + item("P", "4K") + "," + item("P", "1080p") + "," +
             item("P", "360p"),
         {"P • 1080p", "P • 720p", "P • 360p", "P • 4K", "P"}},
        {"ties keep the service order",
         item("A", "HD 720") + "," + item("B", "720p") + "," + item("C", "auto") + "," + item("D", "") ,
         {"A • HD 720", "B • 720p", "C • auto", "D"}},
        {"20 digits count as 0",
         item("A", "12345678901234567890p") + "," + item("B", "1p"), {"B • 1p", "A • 12345678901234567890p"}},
    };
    for (const Case &c : table)
        EXPECT_EQ(labels(streamsAnswering(FakeReply::json(streamsJson(c.items)))), c.expected) << c.name;
}

// Value of the first run of ASCII digits: "x12y34" gives 12, the largest qint64 parses, one more
// overflows to 0, and Arabic-Indic digits give 0.
TEST(MovieBoxQualityValue, FirstRunOfDigits) {
    struct Case {
        const char *quality;
        qint64 value;
    } table[] = {
        {"1080p", 1080}, {"HD 720", 720}, {"4K", 4}, {"auto", 0}, {"", 0}, {"x12y34", 12},
        {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", 0}, {"12345678901234567890", 0},
        {"٣٦٠p", 0},  // only ASCII digits count
    };
    for (const Case &c : table)
        EXPECT_EQ(MovieBoxStreamingRepository::_qualityValue(QString::fromUtf8(c.quality)), c.value) << c.quality;
}

// --- Reading answers ---

TEST_F(MovieBoxRepositoryTest, ReadsEachFieldAsItsText) {
    // Seven entries, three kept: a blank or missing url, a bare string and a bare number each drop
    // their entry.
    const QList<MovieBoxSource> read = streamsAnswering(FakeReply::json(streamsJson(
        R"({"url":12345,"quality":"720p","format":"mp4","provider":"P","headers":{"Referer":"https://r/","X-N":5,"X-C":"a,b"}},)"
        R"({"url":"https://x/2","headers":["Referer: x"]},)"
        R"({"url":"https://x/3","headers":"Referer: x","quality":null,"provider":7},)"
        R"({"url":"   "},)"
        R"({"quality":"1080p"},)"
        R"("https://not-an-object",)"
        R"(42)")));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].url, QStringLiteral("12345"));  // a numeric address is kept as its text
    EXPECT_EQ(read[0].format, QStringLiteral("mp4"));
    // The list comparison checks order as well: Referer, X-N, X-C; the number 5 becomes "5" and
    // "a,b" stays one value.
    const QList<QPair<QString, QString>> headers{{QStringLiteral("Referer"), QStringLiteral("https://r/")},
                                                 {QStringLiteral("X-N"), QStringLiteral("5")},
                                                 {QStringLiteral("X-C"), QStringLiteral("a,b")}};
    EXPECT_EQ(read[0].headers, headers);
    EXPECT_TRUE(read[1].headers.isEmpty());  // an array reads as no headers
    EXPECT_TRUE(read[2].headers.isEmpty());  // so does text
    EXPECT_EQ(read[2].provider, QStringLiteral("7"));
    // A null quality reads as a null QString and the number 7 as provider "7".
    EXPECT_EQ(read[2].quality, QString());
}

// Even a well-formed list under status 201 reads as nothing, like 204, 500 and a dropped
// connection; the stream list must be an array under "streams" of a top-level object.
TEST_F(MovieBoxRepositoryTest, AnswersThatGiveNoStreams) {
    struct Case {
        const char *name;
        FakeReply reply;
    } table[] = {
        {"streams is an object", FakeReply::json(QByteArray(R"({"streams":{"url":"https://x/1"}})"))},
        {"streams missing", FakeReply::json(QByteArray(R"({"data":[]})"))},
        {"empty list", FakeReply::json(QByteArray(R"({"streams":[]})"))},
        {"body is a list", FakeReply::json(QByteArray(R"([{"url":"https://x/1"}])"))},
        {"status 204", FakeReply::empty(204)},
        {"status 201 with streams", FakeReply::json(streamsJson(item("P", "720p")), 201)},
        {"status 500", FakeReply::json(streamsJson(item("P", "720p")), 500)},
        {"connection dropped", FakeReply::drop()},
    };
    for (const Case &c : table) EXPECT_TRUE(streamsAnswering(c.reply).isEmpty()) << c.name;
}

// Movie 550 has no route of its own, so the fake's default answer is read; "Hindi Dub" first
// follows the hindi-first order.
TEST_F(MovieBoxRepositoryTest, DefaultFakeGivesEveryTitleItsStreamsWithTheMediaHeaders) {
    const QList<MovieBoxSource> read = streams(550, QStringLiteral("movie"));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].provider, QStringLiteral("Hindi Dub"));
    EXPECT_TRUE(read[0].url.startsWith(movieBox().origin() + QStringLiteral("/media/")));
    bool comma = false;
    // At least one header value must keep a comma, so values are not split on commas.
    for (const auto &[name, value] : read[0].headers) comma = comma || value.contains(QLatin1Char(','));
    EXPECT_TRUE(comma);
    auto repo = repository();
    // The default streams pass the playable filter whole, and an empty input gives an empty
    // output.
    EXPECT_EQ(repo.filterPlayableSources(read), read);
    EXPECT_TRUE(repo.filterPlayableSources({}).isEmpty());
}

// Provider and quality are joined with " • " only when both are non-empty; otherwise whichever is
// present is the label, and both empty give "".
TEST(MovieBoxSourceText, LabelAndTextForm) {
    struct Case {
        const char *provider, *quality, *label;
    } table[] = {{"P", "720p", "P • 720p"}, {"P", "", "P"}, {"", "720p", "720p"}, {"", "", ""}};
    for (const Case &c : table) {
        MovieBoxSource s;
        s.provider = QString::fromLatin1(c.provider);
        s.quality = QString::fromLatin1(c.quality);
        // fromUtf8 because the bullet is not a Latin-1 character, which fromLatin1 would mangle.
        EXPECT_EQ(s.label(), QString::fromUtf8(c.label));
    }
    MovieBoxSource s;
    s.provider = QStringLiteral("P");
    s.quality = QStringLiteral("720p");
    s.url = QStringLiteral("https://x/1");
    EXPECT_EQ(s.toString(), QStringLiteral("MovieBoxSource(provider: P, quality: 720p, url: https://x/1)"));
}

// --- Subtitles ---

TEST_F(MovieBoxRepositoryTest, SubtitleAddressPerType) {
    struct Case {
        const char *type;
        std::optional<int> season, episode;
        // A movie address ignores season and episode; a tv address needs both, and without them no
        // request is made and the list is empty.
        const char *path;  // nullptr: no request
    } table[] = {
        {"movie", 2, 5, "/movie/100"},
        {"tv", 2, 5, "/tv/100/2/5"},
        {"tv", std::nullopt, std::nullopt, nullptr},
        {"tv", 2, std::nullopt, nullptr},
    };
    for (const Case &c : table) {
        subtitles().clearLog();
        auto repo = repository();
        const QList<SubtitleSource> read =
            storagetest::run(repo.getSubtitles(100, QString::fromLatin1(c.type), c.season, c.episode));
        const QList<FakeRequest> sent = subtitles().requests();
        if (!c.path) {
            EXPECT_TRUE(sent.isEmpty()) << c.type;
            EXPECT_TRUE(read.isEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1) << c.path;
        EXPECT_EQ(sent[0].path, QString::fromLatin1(c.path));
        // The path carries everything; no query string is sent.
        EXPECT_TRUE(sent[0].query.isEmpty());
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].languageName, QStringLiteral("English"));
    }
}

// Entries without a usable url are dropped: "2" has none, "3" has only a space, and "text" is not
// an object. The numeric id 42 reads as "42", the extra score is ignored, and entry "4" is kept
// with a null language read as an empty string.
TEST_F(MovieBoxRepositoryTest, SubtitleEntriesAreReadAsText) {
    subtitles().route("GET", QStringLiteral("/movie/*"), FakeReply::json(QByteArray(
        R"({"subtitles":[{"id":42,"language":"en","language_name":"English","url":"https://s/1.srt","score":9.5},)"
        R"({"id":"2","language":"fr","language_name":"French"},)"
        R"({"id":"3","url":" "},"text",)"
        R"({"id":"4","language":null,"url":"https://s/4.srt"}]})")));
    auto repo = repository();
    const QList<SubtitleSource> read = storagetest::run(repo.getSubtitles(1, QStringLiteral("movie")));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], (SubtitleSource{QStringLiteral("42"), QStringLiteral("en"), QStringLiteral("English"),
                                       QStringLiteral("https://s/1.srt")}));
    EXPECT_EQ(read[1].id, QStringLiteral("4"));
    EXPECT_EQ(read[1].language, QString());

    // An object in place of the list, 204 and 404 each give an empty list; the same repository is
    // reused and only the route changes.
    for (FakeReply reply : {FakeReply::json(QByteArray(R"({"subtitles":{}})")), FakeReply::empty(204),
                            FakeReply::json(QByteArray("{}"), 404)}) {
        subtitles().route("GET", QStringLiteral("/movie/*"), reply);
        EXPECT_TRUE(storagetest::run(repo.getSubtitles(1, QStringLiteral("movie"))).isEmpty()) << reply.status;
    }
}

// --- Seasons ---

TEST_F(MovieBoxRepositoryTest, SeasonMapSkipsSpecialsEmptySeasonsAndWrongKinds) {
    // First case: season 0 and a season with 0 episodes are skipped, and 3.0 reads as 3. Second:
    // 1.9 with 4.7 gives 1 → 4, then the later season 1 replaces it with 5; the string "2", a
    // missing count, "x" and a count of -1 are skipped, leaving {1: 5}.
    struct Case {
        const char *name;
        FakeReply reply;
        QMap<int, int> expected;
    } table[] = {
        {"the edge cases",
         FakeReply::json(QByteArray(R"({"seasons":[{"season_number":0,"episode_count":6},{"season_number":1,"episode_count":10},)"
                                    R"({"season_number":2,"episode_count":0},{"season_number":3.0,"episode_count":8}]})")),
         {{1, 10}, {3, 8}}},
        {"fractions truncate, later replaces, wrong kinds skipped",
         FakeReply::json(QByteArray(R"({"seasons":[{"season_number":1.9,"episode_count":4.7},{"season_number":1,"episode_count":5},)"
                                    R"({"season_number":"2","episode_count":3},{"season_number":4},"x",{"season_number":5,"episode_count":-1}]})")),
         {{1, 5}}},
        {"seasons not a list", FakeReply::json(QByteArray(R"({"seasons":{"1":2}})")), {}},
        {"error status", FakeReply::json(QByteArray(R"({"seasons":[{"season_number":1,"episode_count":2}]})"), 500), {}},
        {"no body", FakeReply::empty(204), {}},
    };
    for (const Case &c : table) {
        tmdb().route("GET", QStringLiteral("/3/tv/321"), c.reply);
        auto repo = repository();
        EXPECT_EQ(storagetest::run(repo.getSeasonEpisodeCounts(321)), c.expected) << c.name;
    }
    // The log is not cleared between cases, so the first request is the one from the first case.
    const QList<FakeRequest> sent = tmdb().requestsTo(QStringLiteral("/3/tv/321"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0].query.toString(), QStringLiteral("append_to_response=seasons"));
}

TEST_F(MovieBoxRepositoryTest, DefaultFakeSeasonsOfASeries) {
    auto repo = repository();
    // Series 6001 has no route here, so these counts come from the fake's default seasons.
    EXPECT_EQ(storagetest::run(repo.getSeasonEpisodeCounts(6001)), (QMap<int, int>{{1, 7}, {2, 8}, {3, 5}}));
}

}  // namespace
