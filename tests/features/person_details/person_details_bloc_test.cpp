// The person page's data over the loopback movie-database fake: what the repository accepts, the states the
// holder emits for each answer, and which of two overlapping requests decides the page.
#include "features/person_details/data/repositories/person_details_repository.h"
#include "features/person_details/presentation/bloc/person_details_bloc.h"
#include "features/person_details/presentation/person_details_face.h"
#include "features/person_details/presentation/person_details_rules.h"

#include "core/api/api_test_support.h"
#include "core/constants/api_constants.h"
#include "core/bloc/state_recorder.h"
#include "support/storage_test_support.h"

namespace {

using fakes::FakeReply;

// Path of the person with id 42, which most routes and request-log checks use.
const QString kPerson = QStringLiteral("/3/person/42");

// Five cast entries: three films and two series, one series without a date and two films without a
// vote. Films sort by date as 2023, 2010, 2001; known-for puts votes 8, 7, 6 first and then the
// unrated entries in cast order.
const QByteArray kAnswer = R"({"id":42,"name":"Ana Ruiz","biography":"Stage and screen.","profile_path":"/ana.jpg",
    "birthday":"1980-01-02","place_of_birth":"Seville","known_for_department":"Acting",
    "combined_credits":{"cast":[
        {"id":1,"media_type":"movie","title":"Old Film","release_date":"2001-01-01","poster_path":"/1","vote_average":6},
        {"id":2,"media_type":"tv","name":"New Series","first_air_date":"2022-03-03","poster_path":"/2","vote_average":8},
        {"id":3,"media_type":"movie","title":"New Film","release_date":"2023-01-01","poster_path":"/3","vote_average":7},
        {"id":4,"media_type":"tv","name":"Undated Series","poster_path":"/4"},
        {"id":5,"media_type":"movie","title":"Middle Film","release_date":"2010-05-05","poster_path":"/5"}]}})";

// Gives an empty name for any state other than loaded.
QString nameOf(const PersonDetailsState &state) {
    const auto *loaded = std::get_if<PersonDetailsLoaded>(&state);
    return loaded ? loaded->person.name() : QString();
}

// Gives an empty message for any state other than an error.
QString messageOf(const PersonDetailsState &state) {
    const auto *error = std::get_if<PersonDetailsError>(&state);
    return error ? error->message : QString();
}

// "loading", "loaded:<name>" or "error:<message>".
QString describe(const PersonDetailsState &state) {
    // Any other alternative reads as "initial", so a stray initial state shows up plainly in a
    // failing comparison.
    if (std::holds_alternative<PersonDetailsLoading>(state)) return QStringLiteral("loading");
    if (std::holds_alternative<PersonDetailsLoaded>(state)) return QStringLiteral("loaded:") + nameOf(state);
    if (std::holds_alternative<PersonDetailsError>(state)) return QStringLiteral("error:") + messageOf(state);
    return QStringLiteral("initial");
}

// A credit without a title is listed as an empty string.
QStringList creditTitles(const QList<MediaListModel> &credits) {
    QStringList out;
    for (const MediaListModel &c : credits) out.append(c.title().value_or(QString()));
    return out;
}

class PersonDetailsTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // Builds the chain client, repository, bloc, and attaches the recorder last so it captures
        // each state from the first event on.
        sharedClient = std::shared_ptr<ApiClient>(client());
        repository = std::make_shared<PersonDetailsRepository>(sharedClient);
        bloc = std::make_shared<PersonDetailsBloc>(repository);
        recorder = std::make_unique<StateRecorder<PersonDetailsBloc>>(*bloc);
    }
    // Drops the recorder before closing the bloc, and the bloc is closed before the fixture's own
    // teardown runs.
    void TearDown() override {
        recorder.reset();
        bloc->close();
        ApiFixture::TearDown();
    }

    // Replaces the fake's reply for a path; tests that call it again within one case swap the
    // answer for the next request.
    void serve(FakeReply reply, const QString &path = kPerson) { tmdb().route("GET", path, std::move(reply)); }

    // Sends a request and waits until the holder has emitted `count` more states.
    QStringList request(qint64 personId, std::size_t count = 2) {
        // States recorded before this call are skipped, so only the ones this request caused are
        // described; the default count of 2 is one loading and one outcome.
        const std::size_t before = recorder->size();
        bloc->add(PersonDetailsRequested{personId});
        EXPECT_TRUE(recorder->waitForCount(before + count, 20000));
        // Only to see that no further state follows.
        testsupport::spinFor(30);
        QStringList out;
        for (std::size_t i = before; i < recorder->size(); ++i) out.append(describe(recorder->states()[i]));
        return out;
    }

    // Calls the repository directly, with no bloc in between.
    std::optional<PersonDetailsModel> fetch(qint64 personId) {
        return storagetest::run(repository->getPersonDetails(personId));
    }

    std::shared_ptr<ApiClient> sharedClient;
    std::shared_ptr<PersonDetailsRepository> repository;
    std::shared_ptr<PersonDetailsBloc> bloc;
    std::unique_ptr<StateRecorder<PersonDetailsBloc>> recorder;
};

TEST_F(PersonDetailsTest, FetchesThePersonWithTheCombinedCredits) {
    serve(FakeReply::json(kAnswer));
    const auto person = fetch(42);
    ASSERT_TRUE(person);
    EXPECT_EQ(person->name(), QStringLiteral("Ana Ruiz"));
    // Films are ordered by date, newest first: 2023, 2010, 2001.
    EXPECT_EQ(creditTitles(person->movieCredits()), (QStringList{"New Film", "Middle Film", "Old Film"}));
    EXPECT_EQ(creditTitles(person->tvCredits()), (QStringList{"New Series", "Undated Series"}));
    const auto requests = tmdb().requestsTo(kPerson);
    ASSERT_EQ(requests.size(), 1);
    // The credits come in the same request as the person, so one call to the path is expected.
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("append_to_response")), QStringLiteral("combined_credits"));
}

TEST_F(PersonDetailsTest, WhatEachAnswerShows) {
    struct Case {
        const char *name;
        FakeReply reply;
        QString shown;
    };
    // Every failed answer, whatever its cause, shows this one message.
    const QString failed = QStringLiteral("error:Failed to load cast details.");
    // A JSON string that holds an object is read as the person, while one that holds a list is
    // not. A name or credit id of the wrong kind fails the whole page, not just one field.
    const Case cases[] = {
        {"200 with a person", FakeReply::json(kAnswer), QStringLiteral("loaded:Ana Ruiz")},
        {"person as JSON text", FakeReply::json(QByteArray(R"("{\"id\":42,\"name\":\"Text Person\"}")")),
         QStringLiteral("loaded:Text Person")},
        {"404 error form", FakeReply::json(QByteArray(R"({"success":false,"status_code":34})"), 404), failed},
        {"500", FakeReply::json(QByteArray("{}"), 500), failed},
        {"list body", FakeReply::json(QByteArray(R"([{"id":42,"name":"Listed"}])")), failed},
        {"list as JSON text", FakeReply::json(QByteArray(R"("[{\"id\":42}]")")), failed},
        {"text that is not JSON", FakeReply::json(QByteArray("not json at all")), failed},
        {"no body", FakeReply::empty(200), failed},
        {"name of the wrong kind", FakeReply::json(QByteArray(R"({"id":42,"name":7})")), failed},
        {"credit id as text",
         FakeReply::json(QByteArray(R"({"id":42,"combined_credits":{"cast":[{"id":"1","poster_path":"/p"}]}})")), failed},
        {"connection dropped", FakeReply::drop(), failed},
    };
    // One bloc serves every case; each case only swaps the route and expects a loading followed by
    // its outcome.
    for (const Case &c : cases) {
        serve(c.reply);
        EXPECT_EQ(request(42), (QStringList{"loading", c.shown})) << c.name;
    }
    // Retry starts again from loading; nothing of the previous person remains in between.
    serve(FakeReply::json(kAnswer));
    EXPECT_EQ(request(42), (QStringList{"loading", "loaded:Ana Ruiz"}));
}

TEST_F(PersonDetailsTest, CachedAnswersAreAccepted) {
    // The answer may be reused from the cache for an hour.
    serve(FakeReply::json(kAnswer).maxAge(3600));
    EXPECT_EQ(request(42), (QStringList{"loading", "loaded:Ana Ruiz"}));
    // Fresh in the cache: served as 304 without asking the service.
    EXPECT_EQ(request(42), (QStringList{"loading", "loaded:Ana Ruiz"}));
    // The cached second request never reached the fake.
    EXPECT_EQ(tmdb().requestsTo(kPerson).size(), 1);

    // Stale, and the service cannot be reached: the stored answer stands in.
    now += 2 * apitest::kDay;
    serve(FakeReply::drop());
    EXPECT_EQ(request(42), (QStringList{"loading", "loaded:Ana Ruiz"}));
    EXPECT_GE(tmdb().requestsTo(kPerson).size(), 2);  // the transport may try a dropped request again
}

TEST_F(PersonDetailsTest, AnErrorOutsideTheRequestIsANetworkError) {
    // With the configuration cleared the request cannot be built, so the error is reported as a
    // network error carrying the thrown text, and nothing reaches the fake.
    Env::reset();  // the address cannot be built
    const QStringList states = request(42);
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0], QStringLiteral("loading"));
    EXPECT_EQ(states[1], QStringLiteral("error:Network error: The configuration (.env) has not been loaded."));
    EXPECT_TRUE(tmdb().requestsTo(kPerson).isEmpty());
}

// Requests for person 1 and then person 42 overlap; the answer for person 1 is held back until
// after the answer for person 42 has been shown.
TEST_F(PersonDetailsTest, OnlyTheNewestRequestDecidesThePage) {
    struct Case {
        const char *name;
        FakeReply older;  // answered once the newer answer is in
        FakeReply newer;  // answered at once
        QString shown;
    };
    const Case cases[] = {
        {"older failure after a newer person", FakeReply::json(QByteArray("{}"), 404),
         FakeReply::json(kAnswer), QStringLiteral("loaded:Ana Ruiz")},
        {"older person after a newer failure", FakeReply::json(kAnswer),
         FakeReply::json(QByteArray("{}"), 404), QStringLiteral("error:Failed to load cast details.")},
    };
    const QString older = QStringLiteral("/3/person/1");
    for (const Case &c : cases) {
        recorder->clear();
        // Counts the answers the client has received for each path, including ones the bloc
        // ignores.
        apitest::ClientLog log;
        // Holds the reply for person 1 until release; waiting() tells how many requests are parked
        // on it.
        auto late = std::make_shared<fakes::FakeHold>();
        FakeReply held = c.older;
        serve(held.heldBy(late), older);
        serve(c.newer);
        // Each request emits its own loading, so the expected sequence is two loadings and then
        // the newer person's outcome.
        bloc->add(PersonDetailsRequested{1});
        bloc->add(PersonDetailsRequested{42});
        // Waits until the older request is parked and the two loadings plus the newer outcome are
        // recorded.
        ASSERT_TRUE(testsupport::spinUntil([&] { return late->waiting() == 1 && recorder->size() >= 3; }, 20000))
            << c.name;
        // The older answer arrives after the newer one has decided the page.
        late->release();
        // Waits until the client has actually received the older answer, so the later check covers
        // its arrival.
        ASSERT_TRUE(testsupport::spinUntil([&] { return log.answered(older) == 1; }, 20000)) << c.name;
        // Only to see that the older answer changes nothing.
        testsupport::spinFor(50);
        QStringList states;
        for (const auto &state : recorder->states()) states.append(describe(state));
        EXPECT_EQ(states, (QStringList{"loading", "loading", c.shown})) << c.name;
        // The fake's log is cleared so the next case starts from an empty record of requests.
        tmdb().clearLog();
    }
}

// A request whose answer is held is cut off by close; neither the late answer nor a new request
// may add any state.
TEST_F(PersonDetailsTest, NothingIsEmittedAfterClose) {
    apitest::ClientLog log;
    auto answer = std::make_shared<fakes::FakeHold>();
    serve(FakeReply::json(kAnswer).heldBy(answer));
    bloc->add(PersonDetailsRequested{42});
    // The loading state is already recorded by the time add returns.
    ASSERT_EQ(recorder->size(), 1u);
    ASSERT_TRUE(testsupport::spinUntil([&] { return answer->waiting() == 1; }, 20000));
    bloc->close();
    answer->release();
    ASSERT_TRUE(testsupport::spinUntil([&] { return log.answered(kPerson) == 1; }, 20000));
    // Only to see that the answer after the close emits nothing, nor a request after it.
    testsupport::spinFor(50);
    EXPECT_EQ(recorder->size(), 1u);
    bloc->add(PersonDetailsRequested{42});
    testsupport::spinFor(50);
    EXPECT_EQ(recorder->size(), 1u);
}

// Runs the page's face over the bloc: counts, the lists for each filter, known-for keys and the
// header data.
TEST_F(PersonDetailsTest, FaceShowsTheChipCountsAndTheLists) {
    PersonDetailsFace face(bloc, 42);
    serve(FakeReply::json(kAnswer));
    face.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }, 20000));
    EXPECT_EQ(face.name(), QStringLiteral("Ana Ruiz"));
    // The profile URL is the image server, then "/t/p/w500", then the person's path.
    EXPECT_EQ(face.profileUrl(), ApiConstants::imageServerUrl() + QStringLiteral("/t/p/w500/ana.jpg"));
    EXPECT_EQ((QList<int>{face.allCount(), face.movieCount(), face.tvCount()}), (QList<int>{5, 3, 2}));
    const auto titlesOf = [](KeyedListModel *model) {
        QStringList out;
        for (const QVariantMap &row : model->rows()) out.append(row.value(QStringLiteral("title")).toString());
        return out;
    };
    // The "all" list merges films and series by date: 2023, 2022, 2010, 2001, then the undated
    // series.
    EXPECT_EQ(titlesOf(face.credits(QStringLiteral("all"))),
              (QStringList{"New Film", "New Series", "Middle Film", "Old Film", "Undated Series"}));
    EXPECT_EQ(titlesOf(face.credits(QStringLiteral("movies"))), (QStringList{"New Film", "Middle Film", "Old Film"}));
    EXPECT_EQ(titlesOf(face.credits(QStringLiteral("tv"))), (QStringList{"New Series", "Undated Series"}));
    EXPECT_EQ(titlesOf(face.knownFor()),
              (QStringList{"New Series", "New Film", "Old Film", "Undated Series", "Middle Film"}));
    const QVariantMap row = face.knownFor()->get(0);
    // A known-for key is the media type and the id joined by a slash; media() with the right id
    // but the wrong type yields an empty model with id 0.
    EXPECT_EQ(row.value(QStringLiteral("key")).toString(), QStringLiteral("tv/2"));
    EXPECT_EQ(face.media(row.value(QStringLiteral("key")).toString()).id(), 2);
    EXPECT_EQ(face.media(QStringLiteral("movie/2")).id(), 0);

    // What the header shows: the facts, the chips' labels in both widths, the shortened biography.
    const auto pairs = [](const QVariantList &rows, const char *first, const char *second) {
        QStringList out;
        for (const QVariant &row : rows)
            out.append(row.toMap().value(QLatin1String(first)).toString() + QLatin1Char('|') +
                       row.toMap().value(QLatin1String(second)).toString());
        return out;
    };
    EXPECT_EQ(pairs(face.facts(), "label", "value"),
              (QStringList{"Department|Acting", "Born|1980-01-02", "Origin|Seville"}));
    // The short label shows "TV" and the wide one "TV Series"; the counts are the same in both.
    EXPECT_EQ(pairs(face.filters(), "filter", "label"), (QStringList{"all|All (5)", "movies|Movies (3)", "tv|TV (2)"}));
    EXPECT_EQ(pairs(face.filters(), "filter", "wideLabel"),
              (QStringList{"all|All (5)", "movies|Movies (3)", "tv|TV Series (2)"}));
    EXPECT_EQ(face.biographyPreview(), QStringLiteral("Stage and screen."));

    // A reload empties the lists until the answer is there; a person without credits counts 0 everywhere.
    FakeReply none = FakeReply::json(QByteArray(R"({"id":42,"name":"Nobody"})"));
    // The delay leaves time to check, right after load, that the face has already gone back to
    // loading and emptied its lists.
    serve(none.delayed(200));
    face.load();
    EXPECT_EQ(face.status(), LoadStatus::Loading);
    EXPECT_EQ(face.allCredits()->count(), 0);
    EXPECT_EQ(face.name(), QString());
    EXPECT_TRUE(face.facts().isEmpty());
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }, 20000));
    EXPECT_EQ((QList<int>{face.allCount(), face.movieCount(), face.tvCount()}), (QList<int>{0, 0, 0}));
    EXPECT_EQ(pairs(face.filters(), "filter", "label"), (QStringList{"all|All (0)", "movies|Movies (0)", "tv|TV (0)"}));
    // The department always, by default "Acting"; no empty facts.
    EXPECT_EQ(pairs(face.facts(), "label", "value"), (QStringList{"Department|Acting"}));
    // The sum of all four list counts is 0 only when each of them is empty.
    EXPECT_EQ(face.knownFor()->count() + face.allCredits()->count() + face.movieCredits()->count() +
                  face.tvCredits()->count(),
              0);
}

// The same rules checked without the network, on the answer parsed directly.
TEST(PersonDetailsRules, FilteredCreditsAndChipLabels) {
    const auto person = PersonDetailsModel::fromJson(engine::Value::fromJsonText(kAnswer).toMap());
    EXPECT_EQ(creditTitles(persondetails::filteredCredits(person, QStringLiteral("all"))),
              (QStringList{"New Film", "New Series", "Middle Film", "Old Film", "Undated Series"}));
    EXPECT_EQ(creditTitles(persondetails::filteredCredits(person, QStringLiteral("movies"))),
              (QStringList{"New Film", "Middle Film", "Old Film"}));
    EXPECT_EQ(creditTitles(persondetails::filteredCredits(person, QStringLiteral("tv"))),
              (QStringList{"New Series", "Undated Series"}));
    EXPECT_EQ(persondetails::chipLabel(QStringLiteral("TV Series"), 2), QStringLiteral("TV Series (2)"));
    EXPECT_EQ(persondetails::chipLabel(QStringLiteral("All"), 0), QStringLiteral("All (0)"));
}

// The department is always shown; a birthday or place that is empty is left out rather than shown
// blank.
TEST(PersonDetailsRules, FactBadgesLeaveOutEmptyFacts) {
    struct Case {
        QString birthday;
        QString place;
        QStringList shown;
    };
    const Case cases[] = {
        {"1980-01-02", "Seville", {"Department: Acting", "Born: 1980-01-02", "Origin: Seville"}},
        {"", "Seville", {"Department: Acting", "Origin: Seville"}},
        {"1980-01-02", "", {"Department: Acting", "Born: 1980-01-02"}},
        {"", "", {"Department: Acting"}},
    };
    for (const Case &c : cases) {
        QStringList shown;
        for (const QVariant &badge : PersonDetailsRules::badges(QStringLiteral("Acting"), c.birthday, c.place)) {
            const QVariantMap map = badge.toMap();
            shown.append(map.value(QStringLiteral("label")).toString() + QStringLiteral(": ") +
                         map.value(QStringLiteral("value")).toString());
        }
        EXPECT_EQ(shown, c.shown) << qPrintable(c.birthday + QLatin1Char('|') + c.place);
    }
}

}  // namespace
