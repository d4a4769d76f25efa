// The web-player list: the reader, the backend fetch with its filters and order, the holder's states and the
// page address rule.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "support/storage_test_support.h"
#include "features/streaming_server/data/streaming_server_repository.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"

namespace {

using fakes::FakeReply;

const QString kPath = QStringLiteral("/api/app/servers");

QByteArray answer(const QByteArray &players, const char *success = "true") {
    return QByteArray("{\"success\":") + success + ",\"servers\":[" + players + "]}";
}

QByteArray player(const char *name, const char *extra = "") {
    return QByteArray("{\"_id\":\"") + name + "\",\"name\":\"" + name + "\",\"baseUrl\":\"https://w.example/" + name +
           "\"" + extra + "}";
}

QStringList namesOf(const QList<StreamingServer> &servers) {
    QStringList out;
    for (const StreamingServer &s : servers) out.append(s.name);
    return out;
}

class StreamingServerTest : public apitest::ApiFixture {
protected:
    std::shared_ptr<StreamingServerRepository> repository() {
        return std::make_shared<StreamingServerRepository>(std::shared_ptr<ApiClient>(client()));
    }
    QStringList fetchedNames(const QByteArray &body) {
        backend().route("GET", kPath, FakeReply::json(body));
        return namesOf(storagetest::run(repository()->fetchServers()));
    }
};

TEST_F(StreamingServerTest, EnabledPlayersByPriorityInTheBackendsOrderOnTies) {
    struct Case {
        const char *name;
        QByteArray body;
        QStringList expected;
    } table[] = {
        {"priorities 5,1,1,0",
         answer(player("A", R"(,"priority":5)") + "," + player("B", R"(,"priority":1)") + "," +
                player("C", R"(,"priority":1)") + "," + player("D", R"(,"priority":0)")),
         {"D", "B", "C", "A"}},
        {"disabled dropped, missing enabled kept, missing priority is 0",
         answer(player("A", R"(,"priority":1)") + "," + player("B", R"(,"enabled":false)") + "," + player("C")),
         {"C", "A"}},
        {"only http(s) page addresses",
         answer(player("A") + R"j(,{"name":"J","baseUrl":"javascript:alert(1)"},{"name":"F","baseUrl":"file:///etc"},)j"
                R"({"name":"N","baseUrl":"https://"},{"name":"H","baseUrl":"http://h.example"})"),
         {"A", "H"}},
        {"success as text", answer(player("A"), "\"true\""), {}},
        {"success false", answer(player("A"), "false"), {}},
        {"priority 2.5", answer(player("A") + "," + player("B", R"(,"priority":2.5)")), {}},
        {"priority as text", answer(player("A") + "," + player("B", R"(,"priority":"1")")), {}},
        {"name as number", answer(player("A") + R"(,{"name":3,"baseUrl":"https://x"})"), {}},
        {"languages not texts", answer(player("A", R"(,"languages":["en",1])")), {}},
        {"type not text", answer(player("A", R"(,"type":1)")), {}},
        {"an item not an object", answer(player("A") + ",1"), {}},
        {"servers not a list", QByteArray(R"({"success":true,"servers":{}})"), {}},
        {"not an object", QByteArray("[1]"), {}},
    };
    for (const Case &c : table) EXPECT_EQ(fetchedNames(c.body), c.expected) << c.name;
}

TEST_F(StreamingServerTest, ReaderFields) {
    const StreamingServer s = StreamingServer::fromJson(
        engine::Value::fromJsonText(R"({"_id":"w","name":"N","baseUrl":"https://b","query":"q=1","badge":"HD",)"
                                    R"("priority":3,"type":"movie","languages":["en","hi"]})")
            .toMap());
    EXPECT_EQ(s, (StreamingServer{QStringLiteral("w"), QStringLiteral("N"), QStringLiteral("https://b"),
                                  QStringLiteral("q=1"), QStringLiteral("HD"), true, 3}));
    const StreamingServer bare = StreamingServer::fromJson({});
    EXPECT_EQ(bare, StreamingServer{});
    EXPECT_FALSE(bare.query.has_value());
}

TEST(StreamingServerPageUrl, FilmAndEpisodeForms) {
    struct Case {
        const char *query;  // nullptr: none
        const char *type;
        std::optional<int> season, episode;
        const char *expected;
    } table[] = {
        {nullptr, "movie", 2, 5, "B/movie/100"},
        {"Q", "tv", 2, 5, "B/tv/100/2/5?Q"},
        {"", "tv", 1, 1, "B/tv/100/1/1"},
        {"Q", "movie", std::nullopt, std::nullopt, "B/movie/100?Q"},
        {nullptr, "tv", std::nullopt, std::nullopt, "B/tv/100/1/1"},
        {nullptr, "anime", 3, std::nullopt, "B/tv/100/3/1"},
    };
    for (const Case &c : table) {
        StreamingServer s;
        s.baseUrl = QStringLiteral("B");
        if (c.query) s.query = QString::fromLatin1(c.query);
        EXPECT_EQ(s.pageUrl(100, QString::fromLatin1(c.type), c.season, c.episode), QString::fromLatin1(c.expected));
    }
}

TEST_F(StreamingServerTest, HolderLoadsThenKeepsTheOldListOnAFailure) {
    StreamingServerBloc bloc(repository());
    StateRecorder recorder(bloc);
    bloc.add(FetchStreamingServers{});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(recorder.states()[0].isLoading);
    EXPECT_FALSE(recorder.states()[0].error.has_value());
    EXPECT_EQ(namesOf(recorder.last().servers), (QStringList{"Fake Web One", "Fake Web Two"}));
    EXPECT_FALSE(recorder.last().isLoading);
    EXPECT_FALSE(recorder.last().error.has_value());

    backend().route("GET", kPath, FakeReply::json(QByteArray("{}"), 500));
    recorder.clear();
    bloc.add(FetchStreamingServers{});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(recorder.states()[0].isLoading);
    EXPECT_EQ(recorder.states()[0].servers.size(), 2);  // the old list stays while loading
    EXPECT_EQ(recorder.last().servers.size(), 2);
    EXPECT_EQ(recorder.last().error, StreamingServerBloc::kNoPlayers);
}

TEST_F(StreamingServerTest, HolderStartsEmptyAndAFailedFirstFetchStaysEmpty) {
    backend().route("GET", kPath, FakeReply::drop());
    StreamingServerBloc bloc(repository());
    EXPECT_TRUE(bloc.state().servers.isEmpty());
    EXPECT_FALSE(bloc.state().isLoading);
    StateRecorder recorder(bloc);
    bloc.add(FetchStreamingServers{});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(recorder.last().servers.isEmpty());
    EXPECT_EQ(recorder.last().error, QStringLiteral("No active web players found."));
}

TEST(StreamingServerStateTest, CopyWithReplacesTheErrorAlwaysAndTheListOnlyWhenGiven) {
    StreamingServerState s{{StreamingServer{}}, false, QStringLiteral("old")};
    const StreamingServerState loading = s.copyWith(true);
    EXPECT_TRUE(loading.isLoading);
    EXPECT_EQ(loading.servers.size(), 1);
    EXPECT_FALSE(loading.error.has_value());
    const StreamingServerState replaced = s.copyWith(false, QList<StreamingServer>{}, QStringLiteral("e"));
    EXPECT_TRUE(replaced.servers.isEmpty());
    EXPECT_EQ(replaced.error, QStringLiteral("e"));
}

}  // namespace
