/*
 * Tests LiveSportsRepository, LiveSportsBloc and LiveSportsFace against a fake sports server
 * behind the fixture's API client. serve routes GET kPath to a JSON reply, makeBloc builds a bloc
 * together with a StateRecorder, and handle adds one event and demands an exact number of new
 * states. The bloc keeps the last good event list. A load emits Loading carrying that list, then
 * Loaded; a failure emits Error that still carries it; a sport selection filters it by
 * case-insensitive name without sending a request. Other tests cover a stored HTTP answer used
 * after a failed request, no states after close, and the rows the face builds.
 */
#include "features/live_sports/data/repositories/live_sports_repository.h"
#include "features/live_sports/presentation/bloc/live_sports_bloc.h"
#include "features/live_sports/presentation/live_sports_face.h"

#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "support/storage_test_support.h"

#include <QSignalSpy>

namespace {

using fakes::FakeReply;

const QString kPath = QStringLiteral("/api/live/events");

// The events argument is comma-joined JSON objects with no brackets; the envelope adds the list
// brackets and success true.
QByteArray envelope(const QByteArray &events) { return R"({"success":true,"data":[)" + events + "]}"; }

// e1 is live and has two streams, the second with an address that is not http(s); e2 is cricket;
// e3 spells its sport in upper case so that filtering has to ignore case.
const QByteArray kThreeEvents = envelope(R"json(
    {"id":"e1","sport":"Soccer","title":"A","status":"live","startTime":"2026-06-14T18:30:00Z",
     "streams":[{"id":"s1","provider":"P","url":"https://feeds.example/1"},{"id":"s2","url":"javascript:alert(1)"}]},
    {"id":"e2","sport":"cricket","title":"B","status":"upcoming"},
    {"id":"e3","sport":"SOCCER","title":"C","status":"finished"})json");

QStringList idsOf(const QList<LiveEventModel> &events) {
    QStringList ids;
    for (const LiveEventModel &e : events) ids << e.id;
    return ids;
}

class LiveSportsTest : public apitest::ApiFixture {
protected:
    fakes::FakeServer &sports() { return services().sports(); }

    // Each call builds a new repository on the fixture's client, so the first test's three reads
    // share nothing but the server and the client.
    std::shared_ptr<LiveSportsRepository> repository() {
        return std::make_shared<LiveSportsRepository>(std::shared_ptr<ApiClient>(client()));
    }
    // Each call replaces the reply for GET kPath, so later calls change what the following
    // requests get.
    void serve(const QByteArray &body, int status = 200) { sports().route("GET", kPath, FakeReply::json(body, status)); }

    std::shared_ptr<LiveSportsBloc> bloc = nullptr;
    std::unique_ptr<StateRecorder<LiveSportsBloc>> recorder;

    // The recorder is attached right after construction, so it sees every state the bloc emits but
    // not the initial one; states[0] is therefore the first emitted state.
    void makeBloc() {
        bloc = std::make_shared<LiveSportsBloc>(repository());
        recorder = std::make_unique<StateRecorder<LiveSportsBloc>>(*bloc);
    }
    // Adds `event` and waits for `count` more states.
    void handle(LiveSportsEvent event, std::size_t count) {
        // Counting from the current size lets handle be called many times on one recorder; the
        // wait allows up to 15000 ms.
        const std::size_t before = recorder->size();
        bloc->add(std::move(event));
        ASSERT_TRUE(recorder->waitForCount(before + count, 15000));
        // Only to see that no further state follows.
        testsupport::spinFor(20);
        // Exactly count new states: an extra state emitted within the short spin fails the test.
        ASSERT_EQ(recorder->size(), before + count);
    }
};

// Both streams of e1 come back from the repository; the non-http stream is only marked unopenable
// later, by the face.
TEST_F(LiveSportsTest, RepositoryReadsTheServicesEvents) {
    serve(kThreeEvents);
    const auto events = storagetest::run(repository()->getEvents());
    EXPECT_EQ(idsOf(events), (QStringList{"e1", "e2", "e3"}));
    ASSERT_EQ(events[0].streams.size(), 2);
    ASSERT_EQ(sports().requestsTo(kPath).size(), 1);
    EXPECT_EQ(sports().requestsTo(kPath)[0].method, QByteArray("GET"));

    // A failed envelope throws std::runtime_error whose message is the envelope's error text; an
    // HTTP 500 throws ApiError instead.
    serve(R"({"success":false,"error":"maintenance"})");
    try {
        storagetest::run(repository()->getEvents());
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "maintenance");
    }
    serve("{}", 500);
    EXPECT_THROW(storagetest::run(repository()->getEvents()), ApiError);
}

// Initial load: the cache is empty, so the Loading state carries no events, and Loaded has no
// selected sport.
TEST_F(LiveSportsTest, LoadEmitsLoadingWithTheCacheThenLoaded) {
    serve(kThreeEvents);
    makeBloc();
    handle(LiveSportsLoadRequested{}, 2);
    const auto &states = recorder->states();
    ASSERT_TRUE(std::holds_alternative<LiveSportsLoading>(states[0]));
    EXPECT_TRUE(std::get<LiveSportsLoading>(states[0]).events.isEmpty());
    const auto &loaded = std::get<LiveSportsLoaded>(states[1]);
    EXPECT_EQ(idsOf(loaded.events), (QStringList{"e1", "e2", "e3"}));
    EXPECT_FALSE(loaded.selectedSport);

    // A second load starts from the cached list and clears any filter.
    handle(LiveSportsSportSelected{QStringLiteral("cricket")}, 1);
    // States so far: 0 Loading, 1 Loaded, 2 the cricket selection; so 3 is the new Loading with
    // the cached three events and 4 is Loaded with the filter cleared.
    handle(LiveSportsLoadRequested{}, 2);
    EXPECT_EQ(idsOf(std::get<LiveSportsLoading>(states[3]).events), (QStringList{"e1", "e2", "e3"}));
    EXPECT_FALSE(std::get<LiveSportsLoaded>(states[4]).selectedSport);
}

TEST_F(LiveSportsTest, FailuresKeepTheLastGoodList) {
    serve(kThreeEvents);
    makeBloc();
    handle(LiveSportsLoadRequested{}, 2);

    struct Case {
        const char *name;
        FakeReply reply;
    };
    // Each case is a different way for the request to fail; the last one drops the connection
    // instead of answering.
    const Case cases[] = {
        {"500", FakeReply::json(QByteArray("{}"), 500)},
        {"not successful", FakeReply::json(QByteArray(R"({"success":false,"error":503})"))},
        {"not an envelope", FakeReply::json(QByteArray("[]"))},
        {"malformed event", FakeReply::json(envelope(R"({"id":"x","providers":"all"})"))},
        {"connection dropped", FakeReply::drop()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sports().route("GET", kPath, c.reply);
        // A refresh emits only the Error state; a load then emits Loading plus Error; both keep e1
        // to e3 from the first load.
        handle(LiveSportsRefreshRequested{}, 1);  // no loading state on refresh
        EXPECT_EQ(idsOf(std::get<LiveSportsError>(recorder->last()).events), (QStringList{"e1", "e2", "e3"}));
        handle(LiveSportsLoadRequested{}, 2);
        EXPECT_EQ(idsOf(std::get<LiveSportsError>(recorder->last()).events), (QStringList{"e1", "e2", "e3"}));
    }

    // success with a data that is not a list is no failure: it empties the list.
    serve(R"({"success":true,"data":"none"})");
    handle(LiveSportsRefreshRequested{}, 1);
    EXPECT_TRUE(std::get<LiveSportsLoaded>(recorder->last()).events.isEmpty());
}

TEST_F(LiveSportsTest, SportSelectionFiltersTheCacheIgnoringCase) {
    serve(kThreeEvents);
    makeBloc();
    // Nothing is cached yet, so the selection yields Loaded with no events and sends no request.
    handle(LiveSportsSportSelected{QStringLiteral("soccer")}, 1);  // before the first load: the empty cache
    EXPECT_TRUE(std::get<LiveSportsLoaded>(recorder->last()).events.isEmpty());

    handle(LiveSportsLoadRequested{}, 2);
    // The log is cleared after the load, so the final check counts only requests made during the
    // selections.
    sports().clearLog();
    struct Case {
        const char *sport;
        QStringList ids;
        std::optional<QString> selected;
    };
    // "soccer" matches Soccer and SOCCER; selectedSport keeps the spelling that was passed; the
    // empty string clears the selection and shows all three events.
    const Case cases[] = {
        {"soccer", {"e1", "e3"}, QStringLiteral("soccer")},
        {"CRICKET", {"e2"}, QStringLiteral("CRICKET")},
        {"golf", {}, QStringLiteral("golf")},
        {"", {"e1", "e2", "e3"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sport);
        handle(LiveSportsSportSelected{QString::fromLatin1(c.sport)}, 1);
        const auto &state = std::get<LiveSportsLoaded>(recorder->last());
        EXPECT_EQ(idsOf(state.events), c.ids);
        EXPECT_EQ(state.selectedSport, c.selected);
    }
    EXPECT_TRUE(sports().requestsTo(kPath).isEmpty());  // selections send no request
}

TEST_F(LiveSportsTest, RefreshKeepsTheSportUnlessItFails) {
    serve(kThreeEvents);
    makeBloc();
    handle(LiveSportsLoadRequested{}, 2);
    handle(LiveSportsSportSelected{QStringLiteral("soccer")}, 1);

    // The refreshed list is filtered by the still-selected sport: n1 and n3 match soccer, while
    // golf's n2 is hidden.
    serve(envelope(R"({"id":"n1","sport":"soccer"},{"id":"n2","sport":"golf"},{"id":"n3","sport":"Soccer"})"));
    handle(LiveSportsRefreshRequested{}, 1);
    auto state = std::get<LiveSportsLoaded>(recorder->last());
    EXPECT_EQ(idsOf(state.events), (QStringList{"n1", "n3"}));
    EXPECT_EQ(state.selectedSport, QStringLiteral("soccer"));

    // The failure returns the whole last list, n1 to n3, unfiltered, and the next successful
    // refresh shows no selection, so a failed refresh drops the sport.
    serve("{}", 500);
    handle(LiveSportsRefreshRequested{}, 1);
    EXPECT_EQ(idsOf(std::get<LiveSportsError>(recorder->last()).events), (QStringList{"n1", "n2", "n3"}));

    serve(kThreeEvents);
    handle(LiveSportsRefreshRequested{}, 1);
    state = std::get<LiveSportsLoaded>(recorder->last());
    EXPECT_EQ(idsOf(state.events), (QStringList{"e1", "e2", "e3"}));  // the selection is gone
    EXPECT_FALSE(state.selectedSport);
}

TEST_F(LiveSportsTest, AStoredAnswerStandsInForAFailedRequest) {
    // The reply may be reused for 60 seconds; the first load stores it.
    sports().route("GET", kPath, FakeReply::json(kThreeEvents).maxAge(60));
    makeBloc();
    handle(LiveSportsLoadRequested{}, 2);
    now += 3600 * apitest::kSecond;  // the stored answer is stale, so the next request goes out
    sports().route("GET", kPath, FakeReply::drop());
    // The request goes out and its connection drops, yet the bloc emits Loaded with the stored
    // events instead of Error.
    handle(LiveSportsRefreshRequested{}, 1);
    EXPECT_EQ(idsOf(std::get<LiveSportsLoaded>(recorder->last()).events), (QStringList{"e1", "e2", "e3"}));
    EXPECT_FALSE(sports().requestsTo(kPath).isEmpty());
}

TEST_F(LiveSportsTest, NothingAfterClose) {
    // The hold keeps the server's answer back until release(), so the bloc can be closed while its
    // request is still waiting.
    auto answer = std::make_shared<fakes::FakeHold>();
    sports().route("GET", kPath, FakeReply::json(kThreeEvents).heldBy(answer));
    apitest::ClientLog log;
    makeBloc();
    bloc->add(LiveSportsLoadRequested{});
    // The Loading state is recorded during add itself, before any answer arrives.
    ASSERT_EQ(recorder->size(), 1u);
    ASSERT_TRUE(testsupport::spinUntil([&] { return answer->waiting() == 1; }, 10000));
    bloc->close();
    answer->release();
    // The client has handled the answer by now; processEvents runs whatever was queued, and the
    // recorder must still hold only Loading.
    ASSERT_TRUE(testsupport::spinUntil([&] { return log.answered(kPath) == 1; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->size(), 1u);
}

TEST_F(LiveSportsTest, FaceRowsSectionsAndFeedRule) {
    serve(kThreeEvents);
    auto holder = std::make_shared<LiveSportsBloc>(repository());
    LiveSportsFace face(holder);
    QSignalSpy changed(&face, &StateFace::stateChanged);
    EXPECT_EQ(face.status(), LoadStatus::Initial);
    // Ten categories, the same count as SportsCategory::all().
    EXPECT_EQ(face.categories().size(), 10);

    face.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }, 15000));
    EXPECT_EQ(face.events()->count(), 3);
    const QVariantMap first = face.events()->get(0);
    // e1 has no teams, so its display title is its title "A"; isLive follows its status, live.
    EXPECT_EQ(first.value(QStringLiteral("displayTitle")).toString(), QStringLiteral("A"));
    EXPECT_TRUE(first.value(QStringLiteral("isLive")).toBool());
    const QVariantList streams = first.value(QStringLiteral("streams")).toList();
    ASSERT_EQ(streams.size(), 2);
    // canOpen is true for the https stream and false for the stream whose address is not http(s).
    EXPECT_TRUE(streams[0].toMap().value(QStringLiteral("canOpen")).toBool());
    EXPECT_FALSE(streams[1].toMap().value(QStringLiteral("canOpen")).toBool());

    QStringList titles;
    for (const QVariant &section : face.sections()) titles << section.toMap().value(QStringLiteral("title")).toString();
    // A fixed first section, then SOCCER, CRICKET, SOCCER: e1 and e3 are not merged into one
    // soccer section.
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("\xF0\x9F\x94\xA5 Popular Live Now"), "SOCCER", "CRICKET",
                                   "SOCCER"}));

    // Selecting a sport leaves one row and must change the rows model without a modelReset.
    QSignalSpy reset(face.events(), &QAbstractItemModel::modelReset);
    face.selectSport(QStringLiteral("cricket"));
    EXPECT_EQ(face.selectedSport(), QStringLiteral("cricket"));
    EXPECT_EQ(face.events()->count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST(LiveSportsFaceRows, TeamsForTheLogoBadges) {
    struct Case {
        const char *json;
        bool hasTeams;
        const char *homeName;
        const char *homeLogo;
    };
    // An https logo is kept and a file: logo becomes empty; an empty team name stays empty; a
    // missing awayTeam still leaves the homeTeam entry; with no teams at all, the row has no
    // homeTeam key.
    const Case cases[] = {
        {R"({"id":"a","homeTeam":{"name":"Reds","logo":"https://img.example.test/r.png"},"awayTeam":{"name":"Blues"}})",
         true, "Reds", "https://img.example.test/r.png"},
        // A logo that is not an http(s) address with a host is not shown.
        {R"({"id":"b","homeTeam":{"name":"Reds","logo":"file:///r.png"},"awayTeam":{"name":"Blues"}})", true, "Reds",
         ""},
        {R"({"id":"c","homeTeam":{"name":""},"awayTeam":{"name":"Blues"}})", true, "", ""},
        {R"({"id":"d","homeTeam":{"name":"Reds"}})", true, "Reds", ""},
        {R"({"id":"e"})", false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const LiveEventModel event = LiveEventModel::fromJson(engine::Value::fromJsonText(c.json).toMap());
        const QVariantMap row = LiveSportsFace::rowOf(event);
        const QVariant home = row.value(QStringLiteral("homeTeam"));
        ASSERT_EQ(home.isValid(), c.hasTeams);
        if (!c.hasTeams) continue;
        EXPECT_EQ(home.toMap().value(QStringLiteral("name")).toString(), QString::fromUtf8(c.homeName));
        EXPECT_EQ(home.toMap().value(QStringLiteral("logo")).toString(), QString::fromUtf8(c.homeLogo));
    }
    // An event with only an away team keeps its http logo and has no homeTeam entry.
    const LiveEventModel away = LiveEventModel::fromJson(
        engine::Value::fromJsonText(R"({"id":"f","awayTeam":{"name":"Blues","logo":"http://img.example.test/b.png"}})")
            .toMap());
    const QVariantMap awayRow = LiveSportsFace::rowOf(away).value(QStringLiteral("awayTeam")).toMap();
    EXPECT_EQ(awayRow.value(QStringLiteral("logo")).toString(), QStringLiteral("http://img.example.test/b.png"));
    EXPECT_FALSE(LiveSportsFace::rowOf(away).value(QStringLiteral("homeTeam")).isValid());
}

}  // namespace
