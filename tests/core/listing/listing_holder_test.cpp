/*
 * Runs one typed suite of behavior tests against both listing blocs, genre and network, through
 * twin structs that name each bloc's types, events, key and media types. Each test adds events to
 * a bloc built on a PageScript, answers or fails the recorded page requests by hand, and checks
 * the states a StateRecorder captured and each request's key, page and media type. Replies arrive
 * only when a test calls reply or fail. That lets the tests check what is emitted before an
 * answer, and what happens to late answers of superseded requests.
 */
#include "scripted_listing_repositories.h"

#include "core/bloc/state_recorder.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using namespace listingtest;

namespace {

// Fixture instantiated once per twin; each test gets a fresh script, bloc and recorder, so
// requests and recorded states never carry over between tests.
template<typename Twin>
class ListingHolderTest : public ::testing::Test {
public:  // the case tables reach in through lambdas
    using Bloc = typename Twin::Bloc;
    using Loaded = typename Twin::Loaded;
    using Loading = typename Twin::Loading;
    using Error = typename Twin::Error;

    // Members initialize in declaration order: the script must exist before makeBloc hands it to
    // the scripted repository, and the bloc must exist before the recorder binds to it.
    std::shared_ptr<PageScript> script = std::make_shared<PageScript>();
    std::shared_ptr<Bloc> bloc = Twin::makeBloc(script);
    StateRecorder<Bloc> recorder{*bloc};

    // Every page the bloc asked for, oldest first; tests answer them through reply or fail on the
    // PendingPage.
    const QList<std::shared_ptr<PendingPage>> &requests() const { return script->requests; }

    const Loaded &loaded() const {
        const auto *state = std::get_if<Loaded>(&bloc->state());
        // Throwing here makes a test that reads the wrong state fail with a message rather than
        // dereference a null pointer.
        if (!state) throw std::logic_error("the state is not Loaded");
        return *state;
    }

    // A loaded listing of the default type whose first page is `first`; the recorder starts empty after it.
    void loadFirstPage(QList<MediaListModel> first, const QString &title = QStringLiteral("Action")) {
        // Uses gtest ASSERT macros inside a void helper, which end only this helper on failure;
        // the calling test then goes on with a bloc that is not loaded.
        bloc->add(Twin::fetchInitial(title));
        ASSERT_EQ(requests().size(), 1);
        requests().last()->reply(std::move(first));
        ASSERT_TRUE(std::holds_alternative<Loaded>(bloc->state()));
        // Clearing here means each test counts only the states its own events cause after the
        // first page is shown.
        recorder.clear();
    }
};

using Twins = ::testing::Types<GenreTwin, NetworkTwin>;
class TwinNames {
public:
    template<typename T>
    static std::string GetName(int) {
        // Gives the typed-test instances readable suffixes, Genre or Network, in place of numeric
        // indexes.
        return std::is_same_v<T, GenreTwin> ? "Genre" : "Network";
    }
};
TYPED_TEST_SUITE(ListingHolderTest, Twins, TwinNames);

// --- first page, paging, end of pages ---

TYPED_TEST(ListingHolderTest, FirstLoadShowsPageOneOfTheTwinsDefaultType) {
    using Loaded = typename TypeParam::Loaded;
    // Loading is emitted synchronously by add, before any reply, so the recorder already holds one
    // state when the request is checked.
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    ASSERT_EQ(this->recorder.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<typename TypeParam::Loading>(this->recorder.last()));
    ASSERT_EQ(this->requests().size(), 1);
    const PendingPage &request = *this->requests().first();
    EXPECT_EQ(request.key, TypeParam::key);
    EXPECT_EQ(request.page, 1);
    EXPECT_EQ(request.mediaType, TypeParam::defaultType);

    // The reply resumes the waiting fetch inline, so the Loaded state is recorded before the next
    // line runs.
    this->requests().first()->reply(items({1, 2, 3}));
    ASSERT_EQ(this->recorder.size(), 2u);
    const Loaded &state = std::get<Loaded>(this->recorder.last());
    EXPECT_EQ(TypeParam::keyOf(state), TypeParam::key);
    EXPECT_EQ(state.title, QStringLiteral("Action"));
    EXPECT_EQ(state.mediaType, TypeParam::defaultType);
    EXPECT_EQ(idsOf(state.items), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(state.currentPage, 1);
    EXPECT_TRUE(state.hasMore);
    EXPECT_FALSE(state.isLoadingMore);
}

TYPED_TEST(ListingHolderTest, LoadMoreMarksAtOnceThenAppendsTheNextPageKeepingRepeats) {
    using Loaded = typename TypeParam::Loaded;
    this->loadFirstPage(items({1, 2}));

    this->bloc->add(TypeParam::loadMore());
    // The isLoadingMore mark is emitted at add time, before the page-2 request is answered, so the
    // view can show progress at once.
    ASSERT_EQ(this->recorder.size(), 1u);  // before any wait
    EXPECT_TRUE(std::get<Loaded>(this->recorder.last()).isLoadingMore);
    ASSERT_EQ(this->requests().size(), 2);
    EXPECT_EQ(this->requests().last()->page, 2);
    EXPECT_EQ(this->requests().last()->mediaType, TypeParam::defaultType);
    EXPECT_EQ(this->requests().last()->key, TypeParam::key);

    // Items are appended without removing duplicates: 1,2 plus 2,5 gives 1,2,2,5, and currentPage
    // moves from 1 to 2.
    this->requests().last()->reply(items({2, 5}));  // 2 recurs: listed twice
    const Loaded &state = std::get<Loaded>(this->recorder.last());
    EXPECT_EQ(idsOf(state.items), (QList<qint64>{1, 2, 2, 5}));
    EXPECT_EQ(state.currentPage, 2);
    EXPECT_TRUE(state.hasMore);
    EXPECT_FALSE(state.isLoadingMore);
    EXPECT_EQ(state.title, QStringLiteral("Action"));
}

TYPED_TEST(ListingHolderTest, AnEmptyPageEndsThePaging) {
    using Loaded = typename TypeParam::Loaded;
    this->loadFirstPage(items({1}));
    this->bloc->add(TypeParam::loadMore());
    // An empty page still advances currentPage to 2 but clears hasMore, and the items already
    // shown stay unchanged.
    this->requests().last()->reply({});
    const Loaded &state = std::get<Loaded>(this->recorder.last());
    EXPECT_EQ(idsOf(state.items), (QList<qint64>{1}));
    EXPECT_EQ(state.currentPage, 2);
    EXPECT_FALSE(state.hasMore);

    this->recorder.clear();
    // With hasMore false, loadMore issues no request and emits nothing, so the request count stays
    // at 2.
    this->bloc->add(TypeParam::loadMore());
    EXPECT_EQ(this->requests().size(), 2);
    EXPECT_EQ(this->recorder.size(), 0u);
}

TYPED_TEST(ListingHolderTest, AnEmptyFirstPageHasNothingMore) {
    // An empty first page gives hasMore false at once, so loadMore is ignored without a page-2
    // request.
    this->loadFirstPage({});
    EXPECT_TRUE(this->loaded().items.isEmpty());
    EXPECT_FALSE(this->loaded().hasMore);
    this->bloc->add(TypeParam::loadMore());
    EXPECT_EQ(this->requests().size(), 1);
    EXPECT_EQ(this->recorder.size(), 0u);
}

TYPED_TEST(ListingHolderTest, RepeatedLoadMoreFetchesOnePageAtATime) {
    this->loadFirstPage(items({1}));
    // While page 2 is pending, the second and third loadMore are ignored: one request, one
    // isLoadingMore state.
    this->bloc->add(TypeParam::loadMore());
    this->bloc->add(TypeParam::loadMore());
    this->bloc->add(TypeParam::loadMore());
    EXPECT_EQ(this->requests().size(), 2);
    EXPECT_EQ(this->recorder.size(), 1u);
    // Once page 2 arrives the guard lifts, and the next loadMore asks for page 3.
    this->requests().last()->reply(items({2}));
    this->bloc->add(TypeParam::loadMore());
    ASSERT_EQ(this->requests().size(), 3);
    EXPECT_EQ(this->requests().last()->page, 3);
}

// --- the type switch ---

TYPED_TEST(ListingHolderTest, TypeSwitchStartsAgainFromPageOneOfTheOtherType) {
    using Loaded = typename TypeParam::Loaded;
    this->loadFirstPage(items({1, 2}));
    this->bloc->add(TypeParam::loadMore());
    this->requests().last()->reply(items({3}));
    this->recorder.clear();

    // A type switch emits Loading and restarts at page 1 of the other type with the same key; this
    // is the third request after pages 1 and 2.
    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    ASSERT_EQ(this->recorder.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<typename TypeParam::Loading>(this->recorder.last()));
    ASSERT_EQ(this->requests().size(), 3);
    EXPECT_EQ(this->requests().last()->page, 1);
    EXPECT_EQ(this->requests().last()->mediaType, TypeParam::otherType);
    EXPECT_EQ(this->requests().last()->key, TypeParam::key);

    this->requests().last()->reply(items({7}));
    const Loaded &state = std::get<Loaded>(this->recorder.last());
    EXPECT_EQ(state.mediaType, TypeParam::otherType);
    EXPECT_EQ(idsOf(state.items), (QList<qint64>{7}));
    EXPECT_EQ(state.currentPage, 1);
    EXPECT_TRUE(state.hasMore);
    // The title from fetchInitial survives the switch even though the items are replaced.
    EXPECT_EQ(state.title, QStringLiteral("Action"));
    EXPECT_EQ(TypeParam::keyOf(state), TypeParam::key);
}

TYPED_TEST(ListingHolderTest, SwitchingToTheTypeShownDoesNothing) {
    this->loadFirstPage(items({1}));
    // Choosing the type already shown neither fetches nor emits.
    this->bloc->add(TypeParam::typeChanged(TypeParam::defaultType));
    EXPECT_EQ(this->requests().size(), 1);
    EXPECT_EQ(this->recorder.size(), 0u);
}

TYPED_TEST(ListingHolderTest, SwitchAndLoadMoreAreIgnoredUnlessLoaded) {
    // Initial.
    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    // In the Initial state there is no listing yet, so both events are dropped with no request.
    this->bloc->add(TypeParam::loadMore());
    EXPECT_EQ(this->requests().size(), 0);
    EXPECT_EQ(this->recorder.size(), 0u);

    // Loading.
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    this->recorder.clear();
    // While the first page is still loading, a switch or loadMore neither adds a request nor
    // emits.
    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    this->bloc->add(TypeParam::loadMore());
    EXPECT_EQ(this->requests().size(), 1);
    EXPECT_EQ(this->recorder.size(), 0u);

    // Error.
    this->requests().last()->fail();
    ASSERT_TRUE(std::holds_alternative<typename TypeParam::Error>(this->bloc->state()));
    this->recorder.clear();
    // In the Error state the events are also ignored; only fetchInitial leaves it, as the next
    // test shows.
    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    this->bloc->add(TypeParam::loadMore());
    EXPECT_EQ(this->requests().size(), 1);
    EXPECT_EQ(this->recorder.size(), 0u);
}

TYPED_TEST(ListingHolderTest, RefreshAndRetryReturnToTheTwinsDefaultType) {
    this->loadFirstPage(items({1}));
    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    this->requests().last()->reply(items({2}));
    ASSERT_EQ(this->loaded().mediaType, TypeParam::otherType);

    // Pull-to-refresh.
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    EXPECT_EQ(this->requests().last()->mediaType, TypeParam::defaultType);
    this->requests().last()->reply(items({3}));
    EXPECT_EQ(this->loaded().mediaType, TypeParam::defaultType);

    // A failed switch, then Retry.
    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    this->requests().last()->fail();
    ASSERT_TRUE(std::holds_alternative<typename TypeParam::Error>(this->bloc->state()));
    // Retry after a failed switch also fetches page 1 of the default type, not the type that
    // failed.
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    EXPECT_EQ(this->requests().last()->mediaType, TypeParam::defaultType);
    EXPECT_EQ(this->requests().last()->page, 1);
    this->requests().last()->reply(items({4}));
    EXPECT_EQ(this->loaded().mediaType, TypeParam::defaultType);
    EXPECT_EQ(idsOf(this->loaded().items), (QList<qint64>{4}));
}

// --- a fetch that raises ---

TYPED_TEST(ListingHolderTest, RaisingFetchesGiveTheirErrorTexts) {
    using Loaded = typename TypeParam::Loaded;
    using Error = typename TypeParam::Error;

    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Sci-Fi & Fantasy")));
    // An initial failure yields an Error whose message embeds the requested title.
    this->requests().last()->fail();
    EXPECT_EQ(std::get<Error>(this->bloc->state()).message, QStringLiteral("Failed to load Sci-Fi & Fantasy titles."));

    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Drama")));
    this->requests().last()->reply(items({1, 2}));
    this->bloc->add(TypeParam::loadMore());
    // A failed loadMore does not become an Error: the Loaded state stays with items 1,2, page 1
    // and hasMore, and only isLoadingMore is cleared.
    this->requests().last()->fail();
    const Loaded &kept = std::get<Loaded>(this->bloc->state());
    EXPECT_EQ(idsOf(kept.items), (QList<qint64>{1, 2}));
    EXPECT_EQ(kept.currentPage, 1);
    EXPECT_TRUE(kept.hasMore);
    EXPECT_FALSE(kept.isLoadingMore);

    this->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
    // A failed switch, unlike a failed loadMore, does move to Error, with a fixed message.
    this->requests().last()->fail();
    EXPECT_EQ(std::get<Error>(this->bloc->state()).message, QStringLiteral("Failed to switch category."));
}

// --- late answers of an earlier listing ---

TYPED_TEST(ListingHolderTest, AnAnswerForAnEarlierListingIsDropped) {
    using Loaded = typename TypeParam::Loaded;
    // One scenario of a request that is superseded before it answers; startLate and supersede take
    // the fixture so they can add events and answer requests.
    struct Case {
        const char *name;
        bool startLoaded;                                   // a loaded first page before the late request
        std::function<void(TestFixture *)> startLate;       // issues the request that answers late
        std::function<void(TestFixture *)> supersede;       // the user's newer choice
        QString expectedType;                               // what the listing shows at the end
    };
    // In every case the newest request is answered with 99 and the stale one later with 666, which
    // must not show up.
    const Case cases[] = {
        {"first page, then switch", false,
         [](TestFixture *t) { t->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action"))); },
         [](TestFixture *t) {
             // The switch only acts on a loaded listing: let a refresh load first, then switch.
             t->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
             // This refresh answers with 10; the switch that follows is the request answered with
             // 99 below.
             t->requests().last()->reply(items({10}));
             t->bloc->add(TypeParam::typeChanged(TypeParam::otherType));
         },
         TypeParam::otherType},
        {"load more, then switch", true, [](TestFixture *t) { t->bloc->add(TypeParam::loadMore()); },
         [](TestFixture *t) { t->bloc->add(TypeParam::typeChanged(TypeParam::otherType)); }, TypeParam::otherType},
        {"load more, then refresh", true, [](TestFixture *t) { t->bloc->add(TypeParam::loadMore()); },
         [](TestFixture *t) { t->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action"))); },
         TypeParam::defaultType},
        {"switch, then refresh", true,
         [](TestFixture *t) { t->bloc->add(TypeParam::typeChanged(TypeParam::otherType)); },
         [](TestFixture *t) { t->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action"))); },
         TypeParam::defaultType},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new script and bloc so request lists and states from earlier
        // cases cannot mix in; the local recorder watches the new bloc.
        this->script = std::make_shared<PageScript>();
        this->bloc = TypeParam::makeBloc(this->script);
        StateRecorder<typename TypeParam::Bloc> recorder(*this->bloc);
        if (c.startLoaded) {
            this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
            this->requests().last()->reply(items({1}));
        }
        c.startLate(this);
        // Captured before supersede runs, this is the request that will answer late.
        const std::shared_ptr<PendingPage> late = this->requests().last();
        c.supersede(this);
        this->requests().last()->reply(items({99}));
        recorder.clear();

        // The stale answer must emit nothing and leave the items 99 and the expected type in
        // place.
        late->reply(items({666}));
        EXPECT_EQ(recorder.size(), 0u);
        const Loaded &state = this->loaded();
        EXPECT_EQ(state.mediaType, c.expectedType);
        EXPECT_EQ(idsOf(state.items), (QList<qint64>{99}));
        EXPECT_FALSE(state.isLoadingMore);

        // Paging goes on from the listing shown.
        this->bloc->add(TypeParam::loadMore());
        EXPECT_EQ(this->requests().last()->page, 2);
        EXPECT_EQ(this->requests().last()->mediaType, c.expectedType);
    }
}

TYPED_TEST(ListingHolderTest, AFailureOfAnEarlierListingIsDroppedToo) {
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    // A second fetchInitial supersedes this first request before it is answered.
    const auto late = this->requests().last();
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    this->requests().last()->reply(items({1}));
    // The stale failure must not turn the shown listing into an Error.
    late->fail();
    EXPECT_TRUE(std::holds_alternative<typename TypeParam::Loaded>(this->bloc->state()));
}

TYPED_TEST(ListingHolderTest, NothingIsEmittedAfterClose) {
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    const auto first = this->requests().last();
    this->recorder.clear();
    // After close, neither the pending reply nor a new event emits a state or sends a request, so
    // the bloc stays in Loading.
    this->bloc->close();
    first->reply(items({1}));
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    EXPECT_EQ(this->recorder.size(), 0u);
    EXPECT_EQ(this->requests().size(), 1);
    EXPECT_TRUE(std::holds_alternative<typename TypeParam::Loading>(this->bloc->state()));
}

TYPED_TEST(ListingHolderTest, ADeletedHolderIgnoresItsPendingPage) {
    this->bloc->add(TypeParam::fetchInitial(QStringLiteral("Action")));
    const auto first = this->requests().last();
    // The weak pointer only tests that no other owner keeps the bloc alive once the fixture
    // releases it.
    std::weak_ptr<typename TypeParam::Bloc> gone = this->bloc;
    this->bloc.reset();
    ASSERT_TRUE(gone.expired());
    // Resuming the fetch of a destroyed bloc must not crash; the test passes if this line returns.
    first->reply(items({1}));  // must not touch the deleted holder
    SUCCEED();
}

}  // namespace
