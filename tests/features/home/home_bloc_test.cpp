/*
 * Checks the home selection rules and the home bloc against the fake service and a local library.
 * HomeFixture supplies the repository, the library, the row routes and the history helpers; each
 * test builds a new bloc with a StateRecorder that logs every state the bloc emits. Tests send
 * events and wait on the recorder, by state count or by a predicate, then compare the filtered
 * rows with the unfiltered "all" rows. FakeHold stalls answers, so events can be sent while a load
 * or refresh is still waiting.
 */
#include "home_test_support.h"

#include "core/bloc/state_recorder.h"
#include "core/constants/genre_item.h"
#include "features/home/presentation/home_bloc.h"

namespace {

using fakes::FakeReply;
using namespace hometest;

const HomeLoaded *loadedOf(const HomeState &state) { return std::get_if<HomeLoaded>(&state); }

class HomeBlocTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        bloc = std::make_shared<HomeBloc>(repository, library);
        recorder = std::make_unique<StateRecorder<HomeBloc>>(*bloc);
    }
    void TearDown() override {
        // The recorder was built over *bloc, so it is dropped before the bloc is closed and
        // released.
        recorder.reset();
        bloc->close();
        bloc.reset();
        HomeFixture::TearDown();
    }

    // Sends the load and waits for its end; answers the loaded state (fails the test otherwise).
    HomeLoaded loadAndWait() {
        bloc->add(HomeLoadRequested{});
        // The wait ends on any state other than HomeLoading, an error included; the check below
        // then fails the test, and a default HomeLoaded lets the caller go on.
        EXPECT_TRUE(recorder->waitUntil([](const HomeState &s) { return !std::holds_alternative<HomeLoading>(s); }, 30000));
        const HomeLoaded *loaded = loadedOf(bloc->state());
        EXPECT_TRUE(loaded);
        return loaded ? *loaded : HomeLoaded{};
    }
    void waitForStates(std::size_t count) { ASSERT_TRUE(recorder->waitForCount(count, 30000)); }

    std::shared_ptr<HomeBloc> bloc;
    std::unique_ptr<StateRecorder<HomeBloc>> recorder;
};

TEST(HomeRules, ContinueWatchingBoundsAreExcluded) {
    // Only progress strictly between 0.01 and 0.95 is kept: both bounds are dropped, 0.011 and
    // 0.949 are kept, and NaN is dropped.
    const struct {
        double progress;
        bool kept;
    } cases[] = {{0.0, false}, {0.01, false}, {0.011, true}, {0.5, true}, {0.949, true}, {0.95, false}, {1.0, false},
                 {std::nan(""), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        const auto selected = home_rules::selectContinueWatching({historyItem(1, c.progress, 0)});
        EXPECT_EQ(selected.size(), c.kept ? 1 : 0);
    }
}

TEST(HomeRules, GenreChipsAreTheNineInOrder) {
    QStringList names;
    for (const GenreItem &g : homeGenres()) names.append(g.name);
    EXPECT_EQ(names, (QStringList{"All", "Action", "Sci-Fi", "Drama", "Horror", "Comedy", "Thriller", "Romance", "Animation"}));
    // "All" comes first and carries no genre id.
    EXPECT_FALSE(homeGenres().first().id);
}

TEST_F(HomeBlocTest, LoadEmitsLoadingThenTheRowsAndTheTenNewestInProgress) {
    // Twelve in progress (1 newest … 12 oldest) and two finished or barely started ones in between.
    for (int i = 1; i <= 12; ++i) remember(historyItem(100 + i, 0.5, i * 10));
    // Item 90 at 0.95 and item 91 at 0.01 fall among the twelve by their third argument but fail
    // the bounds; of 101 to 112 the ten newest, 101 to 110, are kept, and 111 and 112 are cut by
    // the limit of ten.
    remember(historyItem(90, 0.95, 5));
    remember(historyItem(91, 0.01, 15));

    const HomeLoaded loaded = loadAndWait();
    ASSERT_GE(recorder->size(), 2u);
    EXPECT_TRUE(std::holds_alternative<HomeLoading>(recorder->states().at(0)));
    EXPECT_EQ(idsOf(loaded.continueWatching), (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
    EXPECT_FALSE(loaded.selectedGenreId);
    EXPECT_FALSE(loaded.trending.isEmpty());
    // With no genre selected, each filtered row equals its full row.
    EXPECT_EQ(idsOf(loaded.trending), idsOf(loaded.allTrending));
    EXPECT_EQ(idsOf(loaded.indiaTopMovies), idsOf(loaded.allIndiaTopMovies));
}

TEST_F(HomeBlocTest, GenreFilterMatchesSeriesGenresAndAlwaysFiltersTheFullRows) {
    // The four lists feed trending, India's top movies, popular movies and popular series, in that
    // order.
    serveRows({item(1, {28, 12}, "movie"), item(2, {10759}, "tv"), item(3, {35}, "movie"), item(4, {}, "movie")},
              {item(11, {18}), item(12, {27})},
              {item(21, {35, 28}), item(22, {878})},
              {item(31, {10765}), item(32, {35})});
    const HomeLoaded all = loadAndWait();

    struct Step {
        std::optional<qint64> genre;
        QList<qint64> trending, india, movies, series;
    };
    // Each step filters the full rows again. For Action, item 1 [28, 12] is kept as a film, item 2
    // is kept as a series through 10759, and item 21 [35, 28] is kept among films.
    const Step steps[] = {
        {28, {1, 2}, {}, {21}, {}},          // Action keeps 10759 series and [28, 12] films
        {35, {3}, {}, {21}, {32}},           // Comedy after Action: comedies of the full rows, not only action ones
        {878, {}, {}, {22}, {31}},           // Sci-Fi keeps 10765 series
        {18, {}, {11}, {}, {}},              // Drama drops the item without genre ids
        {std::nullopt, {1, 2, 3, 4}, {11, 12}, {21, 22}, {31, 32}},  // All restores
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.genre.value_or(-1));
        // The state is read right after add with no waiting, so a genre choice must change the
        // state at once.
        bloc->add(HomeGenreSelected{step.genre});
        const HomeLoaded *s = loadedOf(bloc->state());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->selectedGenreId, step.genre);
        EXPECT_EQ(idsOf(s->trending), step.trending);
        EXPECT_EQ(idsOf(s->indiaTopMovies), step.india);
        EXPECT_EQ(idsOf(s->popularMovies), step.movies);
        EXPECT_EQ(idsOf(s->popularSeries), step.series);
        // The hero's titles and the unfiltered rows never change with a genre.
        EXPECT_EQ(idsOf(s->allIndiaTopMovies), idsOf(all.allIndiaTopMovies));
        EXPECT_EQ(idsOf(s->allTrending), idsOf(all.allTrending));
    }
}

TEST_F(HomeBlocTest, AGenreChosenWhileARefreshWaitsStaysSelectedAndFiltersTheNewRows) {
    serveRows({item(1, {27}, "movie"), item(2, {35}, "movie")}, {}, {}, {});
    loadAndWait();

    auto answers = std::make_shared<fakes::FakeHold>();
    serveRows({item(5, {27}, "movie"), item(6, {35}, "movie"), item(7, {27}, "tv")}, {item(8, {27})}, {}, {}, answers);
    recorder->clear();
    bloc->add(HomeRefreshRequested{});
    bloc->add(HomeGenreSelected{27});  // Horror, while the refresh waits
    answers->release();
    waitForStates(2);

    // The second recorded state must be the refreshed rows: Horror 27 keeps 5 and 7 out of 5, 6
    // and 7, and keeps 8 among India's top movies.
    const HomeLoaded *refreshed = loadedOf(recorder->states().at(1));
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->selectedGenreId, std::optional<qint64>(27));
    EXPECT_EQ(idsOf(refreshed->trending), (QList<qint64>{5, 7}));
    EXPECT_EQ(idsOf(refreshed->allTrending), (QList<qint64>{5, 6, 7}));
    EXPECT_EQ(idsOf(refreshed->indiaTopMovies), (QList<qint64>{8}));
}

TEST_F(HomeBlocTest, GenreAndUpdateAreIgnoredWhileLoadingOrFailed) {
    auto failure = std::make_shared<fakes::FakeHold>();
    // The held 500 keeps the first load in HomeLoading while the genre and update events arrive.
    tmdb().route("GET", kTrendingPath, FakeReply::empty(500).heldBy(failure));
    bloc->add(HomeLoadRequested{});
    bloc->add(HomeGenreSelected{28});
    bloc->add(HomeUpdateContinueWatchingRequested{});
    EXPECT_TRUE(std::holds_alternative<HomeLoading>(bloc->state()));
    failure->release();
    waitForStates(2);
    ASSERT_TRUE(std::holds_alternative<HomeError>(bloc->state()));

    bloc->add(HomeGenreSelected{28});
    bloc->add(HomeUpdateContinueWatchingRequested{});
    // Only to see that nothing more happens.
    testsupport::spinFor(100);
    // Only the loading and error states are recorded; the events sent after the failure added
    // none.
    EXPECT_EQ(recorder->size(), 2u);
}

TEST_F(HomeBlocTest, ErrorStateShowsTheRepositoryTextOrTheGenericOne) {
    const struct {
        const char *name;
        FakeReply reply;
        QString shown;
    } cases[] = {
        {"row text", FakeReply::empty(500), QStringLiteral("Failed to fetch popular TV series")},
        {"service message", FakeReply::json(QByteArray(R"({"status_message":"Service offline."})"), 503),
         QStringLiteral("Service offline.")},
        {"list body", FakeReply::json(QByteArray("[]"), 500), QString::fromLatin1(HomeBloc::kGenericError)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the services clears the previous case's route, so only the series row fails in
        // each case.
        services().reset();
        tmdb().route("GET", kSeriesPath, c.reply);
        recorder->clear();
        bloc->add(HomeLoadRequested{});
        waitForStates(2);
        const auto *error = std::get_if<HomeError>(&recorder->states().at(1));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, c.shown);
    }
}

TEST_F(HomeBlocTest, ARefreshFailureReplacesTheRows) {
    loadAndWait();
    // A failed refresh ends in a single HomeError carrying the trending row's text, which replaces
    // the loaded rows.
    tmdb().route("GET", kTrendingPath, FakeReply::empty(500));
    recorder->clear();
    bloc->add(HomeRefreshRequested{});
    waitForStates(1);
    const auto *error = std::get_if<HomeError>(&recorder->last());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, QStringLiteral("Failed to fetch trending content"));
}

TEST_F(HomeBlocTest, UpdateReplacesContinueWatchingAndKeepsTheGenre) {
    serveRows({item(1, {28}, "movie"), item(2, {35}, "movie")}, {}, {}, {});
    remember(historyItem(500, 0.4, 10));
    loadAndWait();
    bloc->add(HomeGenreSelected{28});

    // Item 501's third argument, 1, sorts it ahead of item 500's 10, and Action stays selected, so
    // trending stays filtered to item 1.
    remember(historyItem(501, 0.2, 1));
    recorder->clear();
    bloc->add(HomeUpdateContinueWatchingRequested{});
    waitForStates(1);
    const HomeLoaded *s = loadedOf(recorder->last());
    ASSERT_TRUE(s);
    EXPECT_EQ(idsOf(s->continueWatching), (QList<qint64>{501, 500}));
    EXPECT_EQ(s->selectedGenreId, std::optional<qint64>(28));
    EXPECT_EQ(idsOf(s->trending), (QList<qint64>{1}));
}

TEST_F(HomeBlocTest, AnUnreadableHistoryLoadsWithAnEmptyContinueWatching) {
    // With the boxes closed the history can't be read, yet the load still succeeds, with an empty
    // continue watching row.
    storagetest::run(Boxes::closeAll());  // library_box is not open
    const HomeLoaded loaded = loadAndWait();
    EXPECT_TRUE(loaded.continueWatching.isEmpty());
    EXPECT_FALSE(loaded.trending.isEmpty());
}

TEST_F(HomeBlocTest, NothingIsEmittedAfterClose) {
    auto answers = std::make_shared<fakes::FakeHold>();
    // The test waits until four answers are held, then closes the bloc before releasing them.
    serveRows({item(1, {}, "movie")}, {}, {}, {}, answers);
    apitest::ClientLog log;
    bloc->add(HomeLoadRequested{});
    ASSERT_EQ(recorder->size(), 1u);  // HomeLoading
    ASSERT_TRUE(testsupport::spinUntil([&] { return answers->waiting() == 4; }, 10000));
    bloc->close();
    answers->release();
    // Every answer has reached the client and its waiting handlers.
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return log.answered(kTrendingPath) + log.answered(kMoviesPath) + log.answered(kSeriesPath) == 4;
    }, 10000));
    // Events queued by the last answers are delivered here; after that neither they nor a new load
    // request may add a state after close.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->size(), 1u);
    bloc->add(HomeLoadRequested{});
    EXPECT_EQ(recorder->size(), 1u);
}

}  // namespace
