// PlayerBloc over the real repository and the loopback stream-backend fake: resolution messages, the type
// filter, forward-only failover across servers, hand switches, the offline shortcut and stale answers.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "features/player/presentation/player_bloc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

using fakes::FakeReply;

// Builds one entry of the /servers list. Quality and web_support are fixed, so cases differ only
// in id, name, scraper and media types.
QJsonObject server(int id, const char *name, const char *scraper, QStringList types) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("scraper"), QString::fromLatin1(scraper)},
            {QStringLiteral("quality"), QStringLiteral("1080p")},
            {QStringLiteral("web_support"), true},
            {QStringLiteral("types"), QJsonArray::fromStringList(types)}};
}

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// "Ready(a1)", "Error(msg)", "Resolving(msg)".
QString describe(const PlayerState &state) {
    // A Ready with no current source shows empty brackets. Any state not matched below reads as
    // Initial.
    if (const auto *r = std::get_if<PlayerStreamReady>(&state))
        return QStringLiteral("Ready(%1)").arg(r->currentSource ? r->currentSource->id : QString());
    if (const auto *e = std::get_if<PlayerStreamError>(&state)) return QStringLiteral("Error(%1)").arg(e->message);
    if (const auto *r = std::get_if<PlayerResolvingStream>(&state))
        return QStringLiteral("Resolving(%1)").arg(r->message);
    return QStringLiteral("Initial");
}

QStringList describeAll(const std::vector<PlayerState> &states) {
    QStringList out;
    for (const auto &s : states) out.append(describe(s));
    return out;
}

// Each test gets a fresh repository over the fixture's client, a bloc on that repository, and a
// recorder that keeps every state the bloc emits, in order.
class PlayerBlocTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        repository = std::make_shared<StreamingRepository>(std::shared_ptr<ApiClient>(client()));
        bloc = std::make_unique<PlayerBloc>(repository);
        recorder = std::make_unique<StateRecorder<PlayerBloc>>(*bloc);
    }
    void TearDown() override {
        // The recorder was built over *bloc, so it is dropped first, and both go before the
        // fixture's own teardown.
        recorder.reset();
        bloc.reset();
        ApiFixture::TearDown();
    }

    fakes::FakeServer &backendFake() { return services().streamBackend(); }

    void serveServers(const QJsonArray &servers) {
        backendFake().route("GET", QStringLiteral("/servers"),
                            FakeReply::json(compact(QJsonObject{{QStringLiteral("servers"), servers}})));
    }
    // provider -> source ids; a provider not listed answers a scraper error. The answers for `heldProvider` wait
    // for `hold`.
    void serveSources(std::map<QString, QStringList> byProvider, std::shared_ptr<fakes::FakeHold> hold = nullptr,
                      const QString &heldProvider = {}) {
        // Matches any /sources/ path and chooses the answer by the provider query item alone. Each
        // org_uri points into this fake's /media/ path, so a Ready stream URL can be compared with
        // origin().
        backendFake().route("GET", QStringLiteral("/sources/*"), [this, byProvider, hold, heldProvider](const fakes::FakeRequest &r) {
            const QString provider = r.query.queryItemValue(QStringLiteral("provider"));
            const auto it = byProvider.find(provider);
            // The error is an ordinary JSON body, not a failed request.
            if (it == byProvider.end()) return FakeReply::json(QByteArray(R"({"error":"Unknown provider"})"));
            QJsonArray sources;
            for (const QString &id : it->second)
                sources.append(QJsonObject{{QStringLiteral("id"), id},
                                           {QStringLiteral("org_uri"), backendFake().origin() + QStringLiteral("/media/") + id},
                                           {QStringLiteral("quality"), QStringLiteral("720p")},
                                           {QStringLiteral("label"), QStringLiteral("Label ") + id}});
            FakeReply reply = FakeReply::json(compact(QJsonObject{{QStringLiteral("sources"), sources}}));
            // Only the held provider's reply waits; every other provider answers at once.
            if (hold && provider == heldProvider) reply.heldBy(hold);
            return reply;
        });
    }

    // The id 21 places the source requests under /sources/21, the path the late-answer test
    // counts.
    PlayerInitializeRequested film() {
        PlayerInitializeRequested e;
        e.id = 21;
        e.mediaType = QStringLiteral("movie");
        e.title = QStringLiteral("Film");
        return e;
    }

    template<typename S>
    bool waitFor() {
        return recorder->waitUntil([](const auto &s) { return std::holds_alternative<S>(s); });
    }
    bool waitForError() { return waitFor<PlayerStreamError>(); }
    bool waitForReady() { return waitFor<PlayerStreamReady>(); }

    // Reports that the current source failed to play, which moves the bloc on to the next one.
    void fail() { bloc->add(PlayerPlaybackFailedRequested{}); }

    // Searches the server list carried by the current state. An unknown name gives a default-built
    // server.
    ScraperServer serverNamed(const QString &name) const {
        for (const ScraperServer &s : playerBase(bloc->state()).servers)
            if (s.name == name) return s;
        return {};
    }

    std::shared_ptr<StreamingRepository> repository;
    std::unique_ptr<PlayerBloc> bloc;
    std::unique_ptr<StateRecorder<PlayerBloc>> recorder;
};

// Two movie servers give three links: a1 and a2 from Alpha, then b1 from Beta, hence the counts in
// the messages. Each failure steps forward once, so three failures run through a1, a2 and b1 and
// end in the error.
TEST_F(PlayerBlocTest, ResolvesThroughItsMessagesThenFailsOverForwardToTheEnd) {
    serveServers({server(1, "Alpha", "alpha", {"movie"}), server(2, "Beta", "beta", {"movie"})});
    serveSources({{"alpha", {"a1", "a2"}}, {"beta", {"b1"}}});
    bloc->add(film());
    ASSERT_TRUE(waitForReady());
    fail();
    fail();
    fail();
    fail();  // the same source again: a duplicate, nothing changes
    EXPECT_EQ(describeAll(recorder->states()),
              (QStringList{"Resolving(Fetching streaming servers...)", "Resolving(Finding streams from 2 servers...)",
                           "Resolving(Checking 3 stream links...)", "Ready(a1)", "Ready(a2)", "Ready(b1)",
                           "Error(Playback failed on all available streams.)"}));
    // Index 3 is the first Ready, after the three Resolving states.
    const auto &ready = std::get<PlayerStreamReady>(recorder->states()[3]);
    EXPECT_EQ(ready.streamUrl, backendFake().origin() + QStringLiteral("/media/a1"));
    // The Ready carries both servers, not only the one playing.
    EXPECT_EQ(ready.servers.size(), 2);
}

// After a hand switch to Beta, a failure on b1 does not go back to Alpha's a1 or a2. Failover only
// moves forward, and Beta is the last server.
TEST_F(PlayerBlocTest, AHandSwitchToTheLastServerLeavesNothingAfterItsFailure) {
    serveServers({server(1, "Alpha", "alpha", {"movie"}), server(2, "Beta", "beta", {"movie"})});
    serveSources({{"alpha", {"a1", "a2"}}, {"beta", {"b1"}}});
    bloc->add(film());
    ASSERT_TRUE(waitForReady());
    recorder->clear();
    bloc->add(PlayerChangeServerRequested{serverNamed(QStringLiteral("Beta"))});
    fail();
    EXPECT_EQ(describeAll(recorder->states()),
              (QStringList{"Ready(b1)", "Error(Playback failed on all available streams.)"}));

    // A source of another server is ignored; one of the current server is played.
    recorder->clear();
    bloc->add(PlayerChangeSourceRequested{ScraperSource{QStringLiteral("a2"), {}, {}, {}}});
    EXPECT_EQ(recorder->size(), 0u);
}

// In the first case only Films lists movie, so only its provider is asked. In the second case no
// server lists movie, so every server is asked.
TEST_F(PlayerBlocTest, OnlyServersOfTheMediaTypeAreAskedUnlessNoneIs) {
    struct Case {
        QJsonArray servers;
        QStringList asked;
    } table[] = {
        {{server(1, "Films", "films", {"movie"}), server(2, "Series", "series", {"tv"})}, {"films"}},
        {{server(1, "Series", "series", {"tv"}), server(2, "Other", "other", {"anime"})}, {"series", "other"}},
    };
    for (const Case &c : table) {
        // The same bloc is initialised again for each case, so the log and the recorded states are
        // reset to hold only this case's requests and states.
        backendFake().clearLog();
        recorder->clear();
        serveServers(c.servers);
        serveSources({{"films", {"f1"}}, {"series", {"s1"}}, {"other", {"o1"}}});
        bloc->add(film());
        ASSERT_TRUE(waitForReady());
        QStringList asked;
        for (const auto &r : backendFake().requests())
            if (r.path.startsWith(QStringLiteral("/sources/")))
                asked.append(r.query.queryItemValue(QStringLiteral("provider")));
        // Both lists are sorted, so the order in which providers were asked does not matter.
        asked.sort();
        QStringList expected = c.asked;
        expected.sort();
        EXPECT_EQ(asked, expected);
    }
}

// An empty server list gives the first message. In the second case the one server's provider has
// no entry, so it answers with the error body, no sources are left, and the second message
// follows.
TEST_F(PlayerBlocTest, ResolutionErrorsAreWordedByTheHolder) {
    struct Case {
        QJsonArray servers;
        std::map<QString, QStringList> sources;
        QString message;
    } table[] = {
        {{}, {}, QStringLiteral("No active streaming servers found.")},
        {{server(1, "Alpha", "alpha", {"movie"})}, {}, QStringLiteral("No stream sources found.")},
    };
    for (const Case &c : table) {
        recorder->clear();
        serveServers(c.servers);
        serveSources(c.sources);
        bloc->add(film());
        ASSERT_TRUE(waitForError());
        EXPECT_EQ(describe(recorder->last()), QStringLiteral("Error(%1)").arg(c.message));
    }
}

TEST_F(PlayerBlocTest, SwitchingToAServerWithoutSourcesChecksItThenSaysSo) {
    serveServers({server(1, "Alpha", "alpha", {"movie"}), server(2, "Beta", "beta", {"movie"})});
    serveSources({{"alpha", {"a1"}}});
    bloc->add(film());
    ASSERT_TRUE(waitForReady());
    recorder->clear();
    // Beta is built by hand because it gave no sources, so it is missing from the state's server
    // list, where serverNamed would not find it.
    ScraperServer beta;
    beta.id = 2;
    beta.name = QStringLiteral("Beta");
    beta.scraper = QStringLiteral("beta");
    bloc->add(PlayerChangeServerRequested{beta});
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(describeAll(recorder->states()),
              (QStringList{"Resolving(Checking Beta...)", "Error(No sources available from Beta.)"}));
    const auto &error = std::get<PlayerStreamError>(recorder->last());
    EXPECT_EQ(error.servers.size(), 1);  // the list as it was: only Alpha gave sources
    // The server that failed is still reported as the current one.
    EXPECT_EQ(error.currentServer->id, 2);
}

TEST_F(PlayerBlocTest, OfflineGivesOneReadyWithoutAskingAnything) {
    backendFake().clearLog();
    PlayerInitializeRequested offline = film();
    offline.isOffline = true;
    offline.streamUrl = QStringLiteral("/home/user/Movies/film.mp4");
    bloc->add(offline);
    // This is checked right after add, with no waiting, so the single Ready must be emitted during
    // add itself.
    ASSERT_EQ(recorder->size(), 1u);
    const auto &ready = std::get<PlayerStreamReady>(recorder->last());
    EXPECT_EQ(ready.streamUrl, QStringLiteral("/home/user/Movies/film.mp4"));
    EXPECT_EQ(ready.currentServer->name, QStringLiteral("Offline"));
    EXPECT_TRUE(ready.servers.isEmpty());
    // With no servers and no other sources, the first failure goes straight to the error.
    fail();
    EXPECT_EQ(describe(recorder->last()), QStringLiteral("Error(Playback failed on all available streams.)"));
    // Neither the offline initialise nor the failure reached the backend.
    EXPECT_TRUE(backendFake().requests().isEmpty());
}

// A server change whose sources are held is overtaken by a newer initialise. Releasing the held
// answer afterwards must not move the state to the slow server's s1.
TEST_F(PlayerBlocTest, AServerChangeFinishingAfterANewerInitialiseIsDropped) {
    serveServers({server(1, "Alpha", "alpha", {"movie"})});
    serveSources({{"alpha", {"a1"}}});
    bloc->add(film());
    ASSERT_TRUE(waitForReady());

    ScraperServer slow;
    slow.id = 9;
    slow.name = QStringLiteral("Slow");
    slow.scraper = QStringLiteral("slow");
    apitest::ClientLog log;
    auto late = std::make_shared<fakes::FakeHold>();
    serveSources({{"alpha", {"a1"}}, {"slow", {"s1"}}}, late, QStringLiteral("slow"));
    bloc->add(PlayerChangeServerRequested{slow});
    // One waiting request means the server change has reached the fake and is parked on the hold.
    ASSERT_TRUE(testsupport::spinUntil([&] { return late->waiting() == 1; }, 20000));
    recorder->clear();
    // The newer initialise is answered at once, because only the slow provider is held.
    bloc->add(film());
    ASSERT_TRUE(waitForReady());
    // The server change's sources arrive after the newer initialise is ready.
    const int answered = log.answered(QStringLiteral("/sources/21"));
    late->release();
    // Exactly one more answer on /sources/21 is the released one.
    ASSERT_TRUE(testsupport::spinUntil([&] { return log.answered(QStringLiteral("/sources/21")) == answered + 1; }, 20000));
    // Only to see that the late answer changes nothing.
    testsupport::spinFor(50);
    EXPECT_EQ(describe(recorder->last()), QStringLiteral("Ready(a1)"));
    // No recorded state, at any point and not only the last, played s1.
    for (const auto &s : recorder->states()) EXPECT_NE(describe(s), QStringLiteral("Ready(s1)"));
}

// _sourceKey joins the server id with the source's second field, or with its id when that field is
// empty: server 7 gives 7::A, or 7::x. _sameSource compares that second field, so ids 1 and 2 that
// both have A are one source, while an empty field does not match A.
TEST_F(PlayerBlocTest, EqualAddressesShareOneKey) {
    EXPECT_EQ(PlayerBloc::_sourceKey(ScraperServer{7, {}, {}, {}, false, {}}, ScraperSource{"x", "A", {}, {}}),
              QStringLiteral("7::A"));
    EXPECT_EQ(PlayerBloc::_sourceKey(ScraperServer{7, {}, {}, {}, false, {}}, ScraperSource{"x", "", {}, {}}),
              QStringLiteral("7::x"));
    EXPECT_TRUE(PlayerBloc::_sameSource(ScraperSource{"1", "A", {}, {}}, ScraperSource{"2", "A", {}, {}}));
    EXPECT_FALSE(PlayerBloc::_sameSource(ScraperSource{"1", "", {}, {}}, ScraperSource{"2", "A", {}, {}}));
}

}  // namespace
