// MovieBoxPlayerBloc over the real repository and the loopback MovieBox, subtitle and movie-database fakes:
// the retry-then-forward failover, manual source changes, superseded and closed requests.
#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using fakes::FakeReply;

// Each test routes this path on the MovieBox fake to decide which streams the repository sees.
const QString kStreamsPath = QStringLiteral("/api/moviebox/streams");

// Every stream is given format "mp4"; only the address, provider and quality vary.
QJsonObject stream(const QString &url, const char *provider, const char *quality) {
    return {{QStringLiteral("url"), url},
            {QStringLiteral("provider"), QString::fromLatin1(provider)},
            {QStringLiteral("quality"), QString::fromLatin1(quality)},
            {QStringLiteral("format"), QStringLiteral("mp4")}};
}

// Produces the compact body {"streams":[…]} the fake sends back.
QByteArray streamsAnswer(const QJsonArray &items) {
    return QJsonDocument(QJsonObject{{QStringLiteral("streams"), items}}).toJson(QJsonDocument::Compact);
}

// The sources' addresses as their last path part ("a", "b", …), for short expectations.
QString nameOf(const std::optional<MovieBoxSource> &source) {
    // The last path segment, so origin/media/a gives "a"; "-" when there is no source.
    return source ? source->url.section(QLatin1Char('/'), -1) : QStringLiteral("-");
}

// "Ready(a@P)", "Ready(a)" without a start, "Error(c)", "Resolving", "Resolving(3)".
QString describe(const MovieBoxPlayerState &state) {
    // The start position is added as "@ms" only when the state carries one.
    if (const auto *r = std::get_if<MovieBoxPlayerReady>(&state))
        return QStringLiteral("Ready(%1%2)").arg(nameOf(r->currentSource),
                                                  r->startPositionMs ? QStringLiteral("@%1").arg(*r->startPositionMs)
                                                                     : QString());
    if (const auto *e = std::get_if<MovieBoxPlayerError>(&state))
        return QStringLiteral("Error(%1)").arg(nameOf(e->currentSource));
    // "Resolving" with no count while the source list is still empty, which is the state before
    // the streams arrive.
    if (const auto *r = std::get_if<MovieBoxPlayerResolving>(&state))
        return r->sources.isEmpty() ? QStringLiteral("Resolving") : QStringLiteral("Resolving(%1)").arg(r->sources.size());
    return QStringLiteral("Initial");
}

QStringList describeAll(const std::vector<MovieBoxPlayerState> &states) {
    QStringList out;
    for (const auto &s : states) out.append(describe(s));
    return out;
}

class MovieBoxPlayerBlocTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // The repository talks through the fixture's client, so every request reaches the loopback
        // fakes.
        repository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
        bloc = std::make_unique<MovieBoxPlayerBloc>(repository);
        // The recorder is attached right after the bloc is built, so it sees every state from the
        // first one on.
        recorder = std::make_unique<StateRecorder<MovieBoxPlayerBloc>>(*bloc);
    }
    void TearDown() override {
        // Released in reverse order, so the recorder lets go before the bloc it listens to.
        recorder.reset();
        bloc.reset();
        ApiFixture::TearDown();
    }

    // A full address on the fake's origin whose last segment is the name that nameOf() returns.
    QString media(const char *name) { return services().movieBox().origin() + QStringLiteral("/media/") + name; }

    // Streams a, b, c in this order (a Hindi provider keeps a first whatever the qualities).
    void serveThree() {
        services().movieBox().route("GET", kStreamsPath,
                                    FakeReply::json(streamsAnswer({stream(media("a"), "Hindi A", "1080p"),
                                                                 stream(media("b"), "B", "720p"),
                                                                 stream(media("c"), "C", "480p")})));
    }

    // Film id 11 by default; the start position appears in Ready only when given.
    MovieBoxPlayerInitializeRequested film(std::optional<qint64> start = std::nullopt) {
        MovieBoxPlayerInitializeRequested e;
        e.id = 11;
        e.mediaType = QStringLiteral("movie");
        e.title = QStringLiteral("Film");
        e.startPositionMs = start;
        return e;
    }

    void initializeUntilReady(const MovieBoxPlayerInitializeRequested &event) {
        bloc->add(event);
        ASSERT_TRUE(recorder->waitUntil([](const auto &s) { return std::holds_alternative<MovieBoxPlayerReady>(s); }));
    }

    MovieBoxSource source(const char *name) const {
        // Looks the source up by name in the current state's sources and returns a default-built
        // source when none matches.
        for (const MovieBoxSource &s : movieBoxPlayerBase(bloc->state()).sources)
            if (nameOf(s) == QLatin1String(name)) return s;
        return {};
    }

    // The position is optional; when absent, a retry resumes at the initialise request's start.
    void fail(std::optional<qint64> position = std::nullopt) { bloc->add(MovieBoxPlayerPlaybackFailedRequested{position}); }

    std::shared_ptr<MovieBoxStreamingRepository> repository;
    std::unique_ptr<MovieBoxPlayerBloc> bloc;
    std::unique_ptr<StateRecorder<MovieBoxPlayerBloc>> recorder;
};

TEST_F(MovieBoxPlayerBlocTest, InitialisingResolvesThenPlaysTheFirstSourceWithTheSubtitles) {
    serveThree();
    initializeUntilReady(film(5000));
    // The first Resolving has no sources yet, the second carries all three, and Ready keeps the
    // start position from the request.
    EXPECT_EQ(describeAll(recorder->states()), (QStringList{"Resolving", "Resolving(3)", "Ready(a@5000)"}));
    const auto &ready = std::get<MovieBoxPlayerReady>(recorder->last());
    EXPECT_EQ(ready.streamUrl, media("a"));
    EXPECT_EQ(ready.title, QStringLiteral("Film"));
    // One subtitle is expected, as supplied by the subtitle fake for this film.
    EXPECT_EQ(ready.subtitles.size(), 1);
    EXPECT_TRUE(ready.seasonEpisodeCounts.isEmpty());
    EXPECT_EQ(ready.sources.size(), 3);
}

TEST_F(MovieBoxPlayerBlocTest, FailuresRetryOnceThenMoveForwardUntilTheError) {
    serveThree();
    initializeUntilReady(film(5000));
    recorder->clear();
    // Each source gets one retry and is given up on its second failure. The clear request resets
    // the retry count, so b is retried again.
    fail();                                           // a: retried
    fail();                                           // a: given up, b
    bloc->add(MovieBoxPlayerClearRetriesRequested{}); // b played
    fail();                                           // b: retried (nothing played since the clear)
    fail();                                           // b: given up, c
    fail();                                           // c: retried
    fail();                                           // c: given up, nothing after it
    EXPECT_EQ(describeAll(recorder->states()),
              (QStringList{"Ready(a@5000)", "Ready(b@5000)", "Ready(b@5000)", "Ready(c@5000)", "Ready(c@5000)",
                           "Error(c)"}));

    // By hand back to a at Q; a's next failure is retried (a was never retried since), then nothing is left.
    recorder->clear();
    // A manual change to a at 42000 is followed by three failures: the first retries a at the
    // request's 5000, the second gives up with b and c already spent, and the third, sent in the
    // error state, emits another Error(a).
    bloc->add(MovieBoxPlayerChangeSourceRequested{source("a"), 42000});
    fail();
    fail();
    fail();  // "Try another source" in the error state: a new error
    EXPECT_EQ(describeAll(recorder->states()),
              (QStringList{"Ready(a@42000)", "Ready(a@5000)", "Error(a)", "Error(a)"}));
}

TEST_F(MovieBoxPlayerBlocTest, AFailureCarryingThePositionResumesThereNotAtTheStart) {
    serveThree();
    initializeUntilReady(film(5000));
    recorder->clear();
    // The retry resumes at 30000; the next failure gives up on a and moves to b at 31000, the
    // position carried by that failure.
    fail(30000);
    fail(31000);
    EXPECT_EQ(describeAll(recorder->states()), (QStringList{"Ready(a@30000)", "Ready(b@31000)"}));
}

// a's address appears first and third under different providers. Once the first a is given up, the
// third entry counts as failed too, so giving up on b ends in an error.
TEST_F(MovieBoxPlayerBlocTest, OneAddressUnderTwoProvidersFailsForBoth) {
    services().movieBox().route("GET", kStreamsPath,
                                FakeReply::json(streamsAnswer({stream(media("a"), "Hindi One", "1080p"),
                                                             stream(media("b"), "Other", "720p"),
                                                             stream(media("a"), "Third", "480p")})));
    initializeUntilReady(film());
    recorder->clear();
    fail();
    fail();  // a given up: b
    fail();
    fail();  // b given up: the later copy of a counts as failed too
    EXPECT_EQ(describeAll(recorder->states()), (QStringList{"Ready(a)", "Ready(b)", "Ready(b)", "Error(b)"}));
}

TEST_F(MovieBoxPlayerBlocTest, UnknownSourceAndEventsBeforeAnyRequestAreIgnored) {
    // Before any initialise request both events are ignored, so no state is recorded.
    fail();
    bloc->add(MovieBoxPlayerChangeSourceRequested{MovieBoxSource{media("a"), "1080p", "mp4", "Hindi A", {}}, 0});
    EXPECT_EQ(recorder->size(), 0u);

    serveThree();
    initializeUntilReady(film());
    recorder->clear();
    // Neither an unknown address nor a known address under another provider matches a listed
    // source, so both changes are ignored.
    bloc->add(MovieBoxPlayerChangeSourceRequested{MovieBoxSource{media("z"), "1080p", "mp4", "Elsewhere", {}}, 0});
    // Same address, other provider: not the same source.
    bloc->add(MovieBoxPlayerChangeSourceRequested{MovieBoxSource{media("b"), "720p", "mp4", "Not B", {}}, 0});
    EXPECT_EQ(recorder->size(), 0u);
}

TEST_F(MovieBoxPlayerBlocTest, NoStreamsGivesTheSharedEmptyErrorAndLaterFailuresAreIgnored) {
    // An empty list goes straight from Resolving to an error with no current source, and a later
    // failure adds nothing, so the count stays 2.
    services().movieBox().route("GET", kStreamsPath, FakeReply::json(QByteArray(R"({"streams":[]})")));
    bloc->add(film());
    ASSERT_TRUE(recorder->waitUntil([](const auto &s) { return std::holds_alternative<MovieBoxPlayerError>(s); }));
    EXPECT_EQ(describeAll(recorder->states()), (QStringList{"Resolving", "Error(-)"}));
    fail();
    EXPECT_EQ(recorder->size(), 2u);
}

TEST_F(MovieBoxPlayerBlocTest, AFilmAsksNoSeasonCountsAndASeriesDoes) {
    serveThree();
    // The log is cleared first so the film's initialise can be seen to ask the movie database
    // nothing; the series then makes exactly one request there.
    services().movieDatabase().clearLog();
    initializeUntilReady(film());
    EXPECT_TRUE(services().movieDatabase().requests().isEmpty());

    recorder->clear();
    MovieBoxPlayerInitializeRequested episode = film();
    episode.id = 6001;  // a catalogue series: the movie database fake knows its seasons
    episode.mediaType = QStringLiteral("tv");
    episode.seasonNumber = 1;
    episode.episodeNumber = 2;
    initializeUntilReady(episode);
    EXPECT_EQ(services().movieDatabase().requests().size(), 1);
    const auto &ready = std::get<MovieBoxPlayerReady>(recorder->last());
    EXPECT_FALSE(ready.seasonEpisodeCounts.isEmpty());
    EXPECT_EQ(ready.seasonNumber, 1);
    EXPECT_EQ(ready.episodeNumber, 2);
}

TEST_F(MovieBoxPlayerBlocTest, TheLatestInitialiseWinsWhicheverFinishesFirst) {
    // Title 1's streams are answered only after title 2's, and the other way round.
    for (const bool firstLate : {true, false}) {
        SCOPED_TRACE(firstLate ? "first late" : "second late");
        recorder->clear();
        apitest::ClientLog log;
        auto late = std::make_shared<fakes::FakeHold>();
        // The route tells the titles apart by the tmdbId query and holds only the one chosen as
        // late.
        services().movieBox().route("GET", kStreamsPath, [this, firstLate, late](const fakes::FakeRequest &request) {
            const bool first = request.query.queryItemValue(QStringLiteral("tmdbId")) == QLatin1String("1");
            FakeReply reply = FakeReply::json(streamsAnswer({stream(media(first ? "one" : "two"), "P", "720p")}));
            if (first == firstLate) reply.heldBy(late);
            return reply;
        });
        MovieBoxPlayerInitializeRequested one = film();
        one.id = 1;
        MovieBoxPlayerInitializeRequested two = film();
        two.id = 2;
        bloc->add(one);
        bloc->add(two);
        // Waits until the late answer is parked and the other has been delivered, and only then
        // releases the late one.
        ASSERT_TRUE(testsupport::spinUntil([&] { return late->waiting() == 1 && log.answered(kStreamsPath) == 1; }, 20000));
        late->release();
        // Both titles' streams and subtitles answered: whatever each request does with them is done.
        ASSERT_TRUE(testsupport::spinUntil([&] {
            return log.answered(kStreamsPath) == 2 && log.answered(QStringLiteral("/movie/1")) == 1 &&
                   log.answered(QStringLiteral("/movie/2")) == 1;
        }, 20000));
        ASSERT_TRUE(recorder->waitUntil([](const auto &s) { return std::holds_alternative<MovieBoxPlayerReady>(s); }));
        // Only to see that no later state follows.
        testsupport::spinFor(50);
        QStringList readies;
        // Only title two ever reaches Ready, and the bloc's final state belongs to id 2.
        for (const auto &s : recorder->states())
            if (const auto *r = std::get_if<MovieBoxPlayerReady>(&s)) readies.append(nameOf(r->currentSource));
        EXPECT_EQ(readies, QStringList{"two"});
        EXPECT_EQ(std::get<MovieBoxPlayerReady>(bloc->state()).id, 2);
    }
}

TEST_F(MovieBoxPlayerBlocTest, NothingIsEmittedAfterClose) {
    apitest::ClientLog log;
    auto answer = std::make_shared<fakes::FakeHold>();
    services().movieBox().route("GET", kStreamsPath,
                                FakeReply::json(streamsAnswer({stream(media("a"), "P", "720p")})).heldBy(answer));
    bloc->add(film());
    // The first state, Resolving, is recorded before close(), so only states emitted after it
    // could reach the counter.
    ASSERT_TRUE(recorder->waitForCount(1));
    ASSERT_TRUE(testsupport::spinUntil([&] { return answer->waiting() == 1; }, 20000));
    int after = 0;
    // This listener is added after Resolving, so any increment can only come from a state emitted
    // after close().
    auto subscription = bloc->listen([&](const auto &) { ++after; });
    bloc->close();
    answer->release();
    ASSERT_TRUE(testsupport::spinUntil([&] { return log.answered(kStreamsPath) == 1; }, 20000));
    // Only to see that the answer after the close emits nothing.
    testsupport::spinFor(50);
    EXPECT_EQ(after, 0);
    // The bloc stays at Resolving because the streams answer that arrives after close() is never
    // turned into a state.
    EXPECT_TRUE(std::holds_alternative<MovieBoxPlayerResolving>(bloc->state()));
}

}  // namespace
