// StreamingRepository against the loopback stream-backend fake: server list, one server's sources, many servers
// at once, the cache rule and the display names.
#include "core/api/api_test_support.h"
#include "support/storage_test_support.h"
#include "features/player/data/streaming_repository.h"

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;

// Path the fake backend answers the server list on; each server test sets a new route for it
// before calling servers(), so the reply seen is the one set just before.
const QString kServers = QStringLiteral("/servers");

// Wraps already comma-joined server objects in the "servers" array; callers add the commas between
// items themselves, as in server("nitro") + "," + broken.
QByteArray serversJson(const QByteArray &items) { return "{\"servers\":[" + items + "]}"; }

// One valid server with id 1, name and scraper both set to `scraper`, and web_support true.
// `extra` is spliced in before the closing brace, so it must begin with a comma.
QByteArray server(const char *scraper, const char *extra = "") {
    return QByteArray("{\"id\":1,\"name\":\"") + scraper + "\",\"scraper\":\"" + scraper +
           "\",\"web_support\":true" + extra + "}";
}

// Wraps already comma-joined source objects in the "sources" array, as serversJson does for
// servers.
QByteArray sourcesJson(const QByteArray &items) { return "{\"sources\":[" + items + "]}"; }

// The label doubles as the id. The default address is non-blank; passing a blank one such as "  "
// makes a source the repository is expected to drop.
QByteArray source(const char *label, const char *orgUri = "https://s.example/v.m3u8") {
    return QByteArray("{\"id\":\"") + label + "\",\"org_uri\":\"" + orgUri + "\",\"label\":\"" + label + "\"}";
}

// Keeps the sources' order, so comparisons against a QStringList check ordering as well as
// content.
QStringList labelsOf(const QList<ScraperSource> &sources) {
    QStringList out;
    for (const ScraperSource &s : sources) out.append(s.label);
    return out;
}

// A server with no id, whose scraper is what the repository sends as the provider query item (the
// many-servers handler routes on it); the name is the upper-cased scraper.
ScraperServer named(const QString &scraper) {
    ScraperServer s;
    s.name = scraper.toUpper();
    s.scraper = scraper;
    s.webSupport = true;
    return s;
}

class StreamingRepositoryTest : public apitest::ApiFixture {
protected:
    fakes::FakeServer &zumri() { return services().streamBackend(); }
    StreamingRepository &repo() {
        // Built on first use over the fixture's client, so every call in one test goes through the
        // same repository.
        if (!m_repo) m_repo = std::make_unique<StreamingRepository>(std::shared_ptr<ApiClient>(client()));
        return *m_repo;
    }
    // Runs the coroutine to completion before returning, so each call makes its request and reads
    // its reply before the next route is set.
    QList<ScraperServer> servers() { return storagetest::run(repo().getServers()); }
    std::optional<QList<ScraperSource>> sources(const QString &provider, const QString &type = QStringLiteral("movie"),
                                                std::optional<int> season = {}, std::optional<int> episode = {}) {
        // Always asks about media id 99, which is why every sources route is registered on
        // /sources/99.
        return storagetest::run(repo().getSources(99, type, provider, season, episode));
    }
    void TearDown() override {
        // The repository is destroyed before ApiFixture::TearDown runs, while the client and fake
        // backend it uses still exist.
        m_repo.reset();
        ApiFixture::TearDown();
    }

private:
    std::unique_ptr<StreamingRepository> m_repo;
};

// --- Servers ---

TEST_F(StreamingRepositoryTest, ServerFieldsAndTheWebSupportFilter) {
    // Four servers: Gamma has no web_support and is left out; Alpha's id "12" is digit text and is
    // read as 12; Delta's types null is accepted, while its id 2.5 is not whole and is read as 0.
    zumri().route("GET", kServers, FakeReply::json(serversJson(
        R"({"id":"12","name":"Alpha","scraper":"nitro","quality":"1080p","web_support":true,"types":["movie","tv"],"dl_support":true,"high_priority":3},)"
        R"({"id":"abc","name":"Beta","scraper":"mbox","web_support":true},)"
        R"({"id":7,"name":"Gamma","scraper":"holly"},)"
        R"({"id":2.5,"name":"Delta","scraper":"x","web_support":true,"types":null})")));
    const QList<ScraperServer> read = servers();
    // Three, not four: the filter keeps only servers that carry web_support true.
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0], (ScraperServer{12, QStringLiteral("Alpha"), QStringLiteral("nitro"), QStringLiteral("1080p"), true,
                                      {QStringLiteral("movie"), QStringLiteral("tv")}}));
    EXPECT_EQ(read[1].id, 0);  // text that is not digits
    EXPECT_EQ(read[2].name, QStringLiteral("Delta"));
    EXPECT_EQ(read[2].id, 0);
}

TEST_F(StreamingRepositoryTest, OneValueOfTheWrongKindEmptiesTheServerList) {
    const char *bad[] = {
        R"("name":5)", R"("scraper":true)", R"("quality":1080)", R"("dl_support":"yes")", R"("high_priority":"1")",
        R"("high_priority":1.5)", R"("types":"movie")", R"("types":["movie",1])",
    };
    for (const char *field : bad) {
        // Apart from the field under test, the broken entry would pass: it has an integral id and
        // web_support true. A single such entry next to a valid server must empty the whole list,
        // not just drop itself.
        const QByteArray broken = "{\"id\":2,\"web_support\":true," + QByteArray(field) + "}";
        zumri().route("GET", kServers, FakeReply::json(serversJson(server("nitro") + "," + broken)));
        EXPECT_TRUE(servers().isEmpty()) << field;
    }
    // Bodies of the wrong shape: a non-object entry, an object where the array belongs, a bare
    // top-level array, and a null list.
    for (const QByteArray &body : {QByteArray(R"({"servers":[1]})"), QByteArray(R"({"servers":{}})"),
                                  QByteArray(R"([{"id":1}])"), QByteArray(R"({"servers":null})")}) {
        zumri().route("GET", kServers, FakeReply::json(body));
        EXPECT_TRUE(servers().isEmpty()) << body.constData();
    }
}

TEST_F(StreamingRepositoryTest, AFailureAfterACachedAnswerGivesNothing) {
    // The first reply carries only an ETag and no freshness, so later calls go back to the backend
    // and its failures are not covered by the stored answer.
    zumri().route("GET", kServers, FakeReply::json(serversJson(server("nitro"))).etag("\"v1\""));
    ASSERT_EQ(servers().size(), 1);
    zumri().route("GET", kServers, FakeReply::json(QByteArray("{}"), 500));
    EXPECT_TRUE(servers().isEmpty());
    zumri().route("GET", kServers, FakeReply::drop());
    EXPECT_TRUE(servers().isEmpty());
}

TEST_F(StreamingRepositoryTest, AFreshCachedAnswerCounts) {
    // Unlike the ETag-only case, this reply is marked fresh, so the following call is expected to
    // return the stored server even though the route now answers 500.
    zumri().route("GET", kServers, FakeReply::json(serversJson(server("nitro"))).maxAge(600));
    ASSERT_EQ(servers().size(), 1);
    zumri().route("GET", kServers, FakeReply::json(QByteArray("{}"), 500));
    EXPECT_EQ(servers().size(), 1);  // served from the cache within the day
}

// --- One server ---

TEST_F(StreamingRepositoryTest, SourceQueryKeysPerType) {
    // The whole query string is compared, so both the items and their order matter. Only "tv" with
    // both season and episode adds s, e, season and episode; a tv call missing either, or any
    // other type such as "anime", is sent as type=movie.
    struct Case {
        const char *type;
        std::optional<int> season, episode;
        const char *expected;
    } table[] = {
        {"movie", 2, 5, "provider=nitro&type=movie"},
        {"tv", 2, 5, "provider=nitro&type=tv&s=2&e=5&season=2&episode=5"},
        {"tv", 2, std::nullopt, "provider=nitro&type=movie"},
        {"tv", std::nullopt, 5, "provider=nitro&type=movie"},
        {"anime", 2, 5, "provider=nitro&type=movie"},
    };
    for (const Case &c : table) {
        // The log is cleared per case, so requestsTo sees only this case's request; the reply
        // itself is not checked here.
        zumri().clearLog();
        sources(QStringLiteral("nitro"), QString::fromLatin1(c.type), c.season, c.episode);
        const QList<FakeRequest> sent = zumri().requestsTo(QStringLiteral("/sources/99"));
        ASSERT_EQ(sent.size(), 1) << c.type;
        EXPECT_EQ(sent[0].query.toString(), QString::fromLatin1(c.expected)) << c.type;
    }
}

TEST_F(StreamingRepositoryTest, HindiLabelsFirstInTheScrapersOrder) {
    zumri().route("GET", QStringLiteral("/sources/99"),
                  FakeReply::json(sourcesJson(source("English") + "," + source("Hindi Dub") + "," + source("Tamil") +
                                              "," + source("HINDI") + "," + source("Empty", "  "))));
    const auto read = sources(QStringLiteral("nitro"));
    ASSERT_TRUE(read);
    // Labels containing "hindi" in any case go first, then the rest, each group in the scraper's
    // order, and the blank-address source is dropped: English, Hindi Dub, Tamil, HINDI, Empty
    // gives Hindi Dub, HINDI, English, Tamil.
    EXPECT_EQ(labelsOf(*read), (QStringList{"Hindi Dub", "HINDI", "English", "Tamil"}));
}

// Each reply must give no result (an empty optional), which differs from an empty list. A
// non-empty error outweighs any sources, and one bad entry or a wrongly typed value spoils the
// whole answer.
TEST_F(StreamingRepositoryTest, AnswersThatGiveNoResult) {
    struct Case {
        const char *name;
        FakeReply reply;
    } table[] = {
        {"scraper error with sources", FakeReply::json(QByteArray(R"({"error":"blocked","sources":[{"org_uri":"https://x/1"}]})"))},
        {"sources missing", FakeReply::json(QByteArray(R"({"ok":true})"))},
        {"sources null", FakeReply::json(QByteArray(R"({"sources":null})"))},
        {"sources empty", FakeReply::json(QByteArray(R"({"sources":[]})"))},
        {"sources an object", FakeReply::json(QByteArray(R"({"sources":{"org_uri":"https://x/1"}})"))},
        {"a source not an object", FakeReply::json(sourcesJson(source("A") + ",\"x\""))},
        {"a value of the wrong kind", FakeReply::json(QByteArray(R"({"sources":[{"org_uri":"https://x/1","type":3}]})"))},
        {"status 500", FakeReply::json(sourcesJson(source("A")), 500)},
        {"no body", FakeReply::empty(204)},
    };
    for (const Case &c : table) {
        zumri().route("GET", QStringLiteral("/sources/99"), c.reply);
        EXPECT_FALSE(sources(QStringLiteral("nitro")).has_value()) << c.name;
    }
    // Sources that all lack an address: an empty list, not "no result".
    zumri().route("GET", QStringLiteral("/sources/99"),
                  FakeReply::json(QByteArray(R"({"error":null,"sources":[{"org_uri":"","url":"https://x/1"}]})")));
    // A null error counts as no error, and an entry with an empty org_uri is dropped even when it
    // carries a url, leaving a present but empty list.
    const auto empty = sources(QStringLiteral("nitro"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

// --- Many servers ---

TEST_F(StreamingRepositoryTest, ServersThatFailOrFindNothingAreLeftOut) {
    // Provider "a" finds one source, "b" fails with 500 and every other provider finds none; only
    // "a" is expected to appear in the results.
    zumri().route("GET", QStringLiteral("/sources/99"), [](const FakeRequest &r) {
        const QString provider = r.query.queryItemValue(QStringLiteral("provider"));
        if (provider == QLatin1String("a")) return FakeReply::json(sourcesJson(source("A1")));
        if (provider == QLatin1String("b")) return FakeReply::json(QByteArray("{}"), 500);
        return FakeReply::json(QByteArray(R"({"sources":[]})"));
    });
    const QList<ServerSourcesResult> results = storagetest::run(repo().getSourcesFromServers(
        99, QStringLiteral("movie"), std::nullopt, std::nullopt, {named("a"), named("b"), named("c")}));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].server.scraper, QStringLiteral("a"));
    EXPECT_EQ(labelsOf(results[0].sources), QStringList{"A1"});
    // With no servers to ask, the result is empty.
    EXPECT_TRUE(storagetest::run(repo().getSourcesFromServers(99, QStringLiteral("movie"), 1, 1, {})).isEmpty());
}

TEST_F(StreamingRepositoryTest, EveryServerIsAskedBeforeAnyAnswers) {
    // No server answers until all three have been asked; a one-at-a-time client would wait on the first.
    zumri().route("GET", QStringLiteral("/sources/99"), FakeReply::hang());
    // Set from inside the coroutine, so its becoming non-empty is the signal that
    // getSourcesFromServers has finished.
    std::optional<QList<ServerSourcesResult>> results;
    const QList<ScraperServer> three{named("a"), named("b"), named("c")};
    const auto collect = [&]() -> QCoro::Task<void> {
        results = co_await repo().getSourcesFromServers(99, QStringLiteral("movie"), std::nullopt, std::nullopt, three);
    };
    auto task = collect();
    // Seeing three requests while none has been answered means all three were sent together.
    EXPECT_TRUE(testsupport::spinUntil([&] { return zumri().requestsTo(QStringLiteral("/sources/99")).size() == 3; }, 10000));
    // Answer any retry at once, then end the hanging requests.
    zumri().route("GET", QStringLiteral("/sources/99"), FakeReply::json(QByteArray("{}"), 500));
    // Closing the connections makes the hung requests fail; any retry meets the 500 route, so
    // every server ends up with no sources.
    zumri().closeConnections();
    // A longer bound than the wait above, to leave time for those retries.
    ASSERT_TRUE(testsupport::spinUntil([&] { return results.has_value(); }, 30000));
    EXPECT_TRUE(results->isEmpty());
}

// With no routes set, the fake's built-in answers are used: two servers, each with sources for
// episode 2 of season 1 of 1399, and a season-to-episode-count map for 6001.
TEST_F(StreamingRepositoryTest, DefaultFakeServersAndSources) {
    const QList<ScraperServer> list = servers();
    ASSERT_EQ(list.size(), 2);
    const QList<ServerSourcesResult> results =
        storagetest::run(repo().getSourcesFromServers(1399, QStringLiteral("tv"), 1, 2, list));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].sources.first().label, QStringLiteral("Hindi"));
    EXPECT_TRUE(results[0].sources.first().orgUri.startsWith(zumri().origin() + QStringLiteral("/media/")));
    // All of the fake's default sources are expected to pass the playable filter unchanged.
    EXPECT_EQ(repo().filterPlayableSources(results[0].sources), results[0].sources);
    EXPECT_EQ(storagetest::run(repo().getSeasonEpisodeCounts(6001)), (QMap<int, int>{{1, 7}, {2, 8}, {3, 5}}));
}

// --- Names ---

TEST(ServerNameHelperTest, DisplayNames) {
    const auto server = [](const char *scraper, const char *name) {
        ScraperServer s;
        s.scraper = QString::fromLatin1(scraper);
        s.name = QString::fromLatin1(name);
        return std::optional<ScraperServer>(s);
    };
    // Scrapers are matched after trimming and in any case (as in "  NITRO "); some scrapers get a
    // fixed name whatever the server's name is, and an unknown scraper falls back to the server's
    // name. No server gives "Auto", and an empty scraper with an empty name gives an empty string.
    const std::vector<std::pair<std::optional<ScraperServer>, QString>> table = {
        {server("  NITRO ", "Nitro"), QStringLiteral("Desi Stream")},
        {server("other", "Alpha"), QStringLiteral("Alpha")},
        {std::nullopt, QStringLiteral("Auto")},
        {server("em-8", ""), QStringLiteral("Vid Hindi")},
        {server("rive-hindicast", "x"), QStringLiteral("Hindi Stream")},
        {server("", ""), QString()},
        {server("hdhub4u", "x"), QStringLiteral("4K Stream")},
    };
    for (const auto &[s, expected] : table) EXPECT_EQ(ServerNameHelper::getName(s), expected);
}

}  // namespace
