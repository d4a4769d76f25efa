// MediaDetailsBloc over a scripted repository: the load of a film and of a series, the season choice, and how
// answers arriving in any order merge into the state current at their arrival.
#include "scripted_details_repository.h"

#include "core/bloc/state_recorder.h"
#include "features/media_details/presentation/bloc/media_details_bloc.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

namespace {

using namespace detailstest;

// Every repository call is recorded with a pending answer that the test resolves by hand. The view
// callback logs each reported (id, type), and the recorder captures every state the bloc emits.
class MediaDetailsBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        repository = std::make_shared<ScriptedDetailsRepository>();
        bloc = std::make_shared<MediaDetailsBloc>(repository, [this](qint64 id, const QString &type) {
            views.push_back({id, type});
        });
        recorder = std::make_unique<StateRecorder<MediaDetailsBloc>>(*bloc);
    }
    void TearDown() override {
        recorder.reset();
        bloc->close();
    }

    // Waits until the recorder sees a state of alternative S that also passes the predicate. An
    // empty predicate accepts any S.
    template<typename S>
    bool waitFor(const std::function<bool(const S &)> &predicate = {}) {
        return recorder->waitUntil([&](const MediaDetailsState &state) {
            const S *s = std::get_if<S>(&state);
            return s && (!predicate || predicate(*s));
        });
    }
    // Spins the event loop for up to 5000 ms and returns false on timeout, so the caller's ASSERT
    // fails.
    bool waitUntil(const std::function<bool()> &done) { return testsupport::spinUntil(done, 5000); }

    // std::get throws if the current state is not a loaded series.
    const SeriesDetailsLoaded &series() const { return std::get<SeriesDetailsLoaded>(bloc->state()); }

    // Loads a series and waits for its first loaded state (episodes and similar titles still pending).
    void openSeries(const SeriesDetailsModel &details) {
        // Returns once both the season episodes request and the similar titles request are
        // recorded. Neither is answered here.
        bloc->add(MediaDetailsRequested{details.id, "tv"});
        ASSERT_TRUE(waitUntil([&] { return !repository->series.empty(); }));
        repository->series.back()->resolve(details);
        ASSERT_TRUE(waitUntil([&] { return !repository->seasons.empty() && !repository->similars.empty(); }));
    }

    std::shared_ptr<ScriptedDetailsRepository> repository;
    std::shared_ptr<MediaDetailsBloc> bloc;
    std::unique_ptr<StateRecorder<MediaDetailsBloc>> recorder;
    std::vector<std::pair<qint64, QString>> views;
};

TEST_F(MediaDetailsBlocTest, FilmLoadsThenGetsItsSimilarTitles) {
    MovieDetailsModel film;
    film.id = 7;
    film.genres = {{28, "Action"}, {12, "Adventure"}};
    film.cast = {{501, "Lead", "", std::nullopt}, {502, "Second", "", std::nullopt}};

    // Adding the request emits Loading and reports the view at once, before any answer arrives.
    bloc->add(MediaDetailsRequested{7, "movie"});
    EXPECT_TRUE(std::holds_alternative<MediaDetailsLoading>(bloc->state()));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], std::make_pair(qint64(7), QStringLiteral("movie")));
    ASSERT_EQ(repository->movieIds, std::vector<qint64>{7});

    repository->movies[0]->resolve(film);
    ASSERT_TRUE(waitFor<MovieDetailsLoaded>());
    EXPECT_TRUE(std::get<MovieDetailsLoaded>(bloc->state()).similarTitles.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !repository->similars.empty(); }));
    // The similar titles request carries the film id, its genre ids in order (28, 12), the first
    // cast member's id, and the media type.
    const SimilarCall &call = repository->similars[0];
    EXPECT_EQ(call.id, 7);
    EXPECT_EQ(call.genres, (QList<qint64>{28, 12}));
    EXPECT_EQ(call.cast, 501);
    EXPECT_EQ(call.mediaType, "movie");

    call.answer->resolve(titles({8, 9}));
    ASSERT_TRUE(waitFor<MovieDetailsLoaded>([](const auto &s) { return s.similarTitles.size() == 2; }));
    // Three states in all: Loading, Loaded without similar titles, then Loaded with the two
    // titles.
    ASSERT_EQ(recorder->size(), 3u);
    EXPECT_TRUE(std::holds_alternative<MediaDetailsLoading>(recorder->states()[0]));
    EXPECT_EQ(std::get<MovieDetailsLoaded>(recorder->last()).details.id, 7);
}

TEST_F(MediaDetailsBlocTest, FilmWithoutCastAsksWithoutOne) {
    bloc->add(MediaDetailsRequested{7, "movie"});
    // An empty film still asks for similar titles, with no cast and no genres.
    repository->movies[0]->resolve(MovieDetailsModel{});
    ASSERT_TRUE(waitUntil([&] { return !repository->similars.empty(); }));
    EXPECT_FALSE(repository->similars[0].cast.has_value());
    EXPECT_TRUE(repository->similars[0].genres.isEmpty());
}

TEST_F(MediaDetailsBlocTest, FailuresAndUnknownTypesEndInError) {
    bloc->add(MediaDetailsRequested{7, "movie"});
    repository->movies[0]->fail();
    ASSERT_TRUE(waitFor<MediaDetailsError>());
    // A failed film load goes straight to Error, with no Loaded state in between.
    for (const auto &state : recorder->states()) EXPECT_FALSE(std::holds_alternative<MovieDetailsLoaded>(state));

    recorder->clear();
    bloc->add(MediaDetailsRequested{8, "person"});
    // An unknown type emits Loading and Error synchronously, without any repository call.
    ASSERT_EQ(recorder->size(), 2u);
    EXPECT_TRUE(std::holds_alternative<MediaDetailsLoading>(recorder->states()[0]));
    EXPECT_TRUE(std::holds_alternative<MediaDetailsError>(recorder->states()[1]));
    ASSERT_EQ(views.size(), 2u);  // "media_view" is sent for the unknown type too
    EXPECT_EQ(views[1].second, "person");

    recorder->clear();
    bloc->add(MediaDetailsRequested{9, "tv"});
    repository->series[0]->fail();
    ASSERT_TRUE(waitFor<MediaDetailsError>());
}

TEST_F(MediaDetailsBlocTest, SeriesOpensOnItsFirstNumberedSeason) {
    // The chosen season is the first season in list order whose number is above 0, so {0,3,1}
    // gives 3, not 1. Only a season 0 gives 0, and no seasons gives 1.
    const struct { std::initializer_list<qint64> seasons; qint64 selected; } cases[] = {
        {{0, 1, 2}, 1}, {{0}, 0}, {{}, 1}, {{2, 3}, 2}, {{0, 3, 1}, 3}};
    for (const auto &c : cases) {
        const SeriesDetailsModel details = seriesWithSeasons(40, c.seasons);
        EXPECT_EQ(MediaDetailsBloc::initialSeason(details), c.selected);
    }
    openSeries(seriesWithSeasons(40, {}));
    // A series without seasons still asks for season 1 and shows it as loading.
    EXPECT_EQ(repository->seasons[0].season, 1);
    EXPECT_EQ(repository->seasons[0].seriesId, 40);
    EXPECT_EQ(series().selectedSeason, 1);
    EXPECT_TRUE(series().isLoadingEpisodes);
}

TEST_F(MediaDetailsBlocTest, SeasonAndSimilarTitlesAreAskedTogetherAndBothLand) {
    openSeries(seriesWithSeasons(40, {0, 1, 2}));
    // Both requests are out before either answers.
    ASSERT_EQ(repository->seasons.size(), 1u);
    ASSERT_EQ(repository->similars.size(), 1u);
    EXPECT_EQ(repository->similars[0].mediaType, "tv");

    // The similar titles answer first here, and both results still land in the final state.
    repository->similars[0].answer->resolve(titles({50}));
    repository->seasons[0].answer->resolve(episodesOf(1, 4));
    ASSERT_TRUE(waitFor<SeriesDetailsLoaded>([](const auto &s) { return !s.isLoadingEpisodes; }));
    EXPECT_EQ(series().episodes.size(), 4);
    EXPECT_EQ(series().similarTitles.size(), 1);
    EXPECT_EQ(series().selectedSeason, 1);
}

// The page builds its head as soon as the details arrive; the requests for the rest are out by then, so they run
// while it does.
TEST_F(MediaDetailsBlocTest, TheRestIsAskedBeforeTheHeadIsShown) {
    std::optional<std::pair<std::size_t, std::size_t>> askedAtHead;  // seasons and similar lists asked by then
    // Records the request counts at the first loaded state. Counts are cumulative across both
    // loads, because the repository is not reset in between.
    const Subscription watch = bloc->listen([&](const MediaDetailsState &state) {
        const bool head = std::holds_alternative<MovieDetailsLoaded>(state) ||
                          std::holds_alternative<SeriesDetailsLoaded>(state);
        if (head && !askedAtHead) askedAtHead = {repository->seasons.size(), repository->similars.size()};
    });
    MovieDetailsModel film;
    film.id = 7;
    film.cast = {{501, "Lead", "", std::nullopt}};
    bloc->add(MediaDetailsRequested{7, "movie"});
    repository->movies[0]->resolve(film);
    ASSERT_TRUE(waitFor<MovieDetailsLoaded>());
    EXPECT_EQ(askedAtHead, std::make_pair(std::size_t(0), std::size_t(1)));
    ASSERT_EQ(repository->similars.size(), 1u);
    EXPECT_EQ(repository->similars[0].cast, 501);

    askedAtHead.reset();
    recorder->clear();
    bloc->add(MediaDetailsRequested{40, "tv"});
    repository->series[0]->resolve(seriesWithSeasons(40, {0, 2, 3}));
    ASSERT_TRUE(waitFor<SeriesDetailsLoaded>());
    // At the series head, the season request and the series' similar request (the second overall)
    // are already out. The season asked is 2, the first numbered one in {0,2,3}.
    EXPECT_EQ(askedAtHead, std::make_pair(std::size_t(1), std::size_t(2)));
    ASSERT_EQ(repository->seasons.size(), 1u);
    EXPECT_EQ(repository->seasons[0].season, 2);
    EXPECT_EQ(repository->seasons[0].seriesId, 40);
}

// The merge table: whatever order the answers come in, the screen ends with the last chosen season's episodes
// and the newest similar titles.
TEST_F(MediaDetailsBlocTest, AnswersMergeIntoTheCurrentState) {
    // LoadEpisodes and Similars answer the open's requests. Chip2 and Chip3 choose seasons and
    // note the index of the request each made. The chip answers carry 2 and 3 episodes, so the
    // final count shows which answer won.
    enum Step { LoadEpisodes, Similars, Chip2, Chip3, Chip2Answer, Chip3Answer };
    const struct {
        const char *name;
        std::vector<Step> steps;
        qint64 season;
        int episodes;  // of the final state
        bool similar;
    } cases[] = {
        {"season chosen during the load, load answers first", {Chip2, LoadEpisodes, Similars, Chip2Answer}, 2, 2, true},
        {"season chosen during the load, chip answers first", {Chip2, Chip2Answer, LoadEpisodes, Similars}, 2, 2, true},
        {"season answered after the similar titles", {LoadEpisodes, Similars, Chip2, Chip2Answer}, 2, 2, true},
        {"two chips answered out of order", {LoadEpisodes, Similars, Chip2, Chip3, Chip3Answer, Chip2Answer}, 3, 3, true},
        {"two chips answered in order", {LoadEpisodes, Similars, Chip2, Chip3, Chip2Answer, Chip3Answer}, 3, 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh repository, bloc and recorder. The SetUp after the loop leaves a
        // live bloc for the fixture's own TearDown to close.
        SetUp();
        openSeries(seriesWithSeasons(40, {1, 2, 3}));
        std::size_t chip2 = 0;
        std::size_t chip3 = 0;
        // Each answer is taken before the next step.
        const auto answer = [](auto &pending, auto value) {
            pending->resolve(std::move(value));
            ASSERT_TRUE(testsupport::spinUntil([&] { return pending->taken; }));
        };
        for (Step step : c.steps) {
            switch (step) {
            case LoadEpisodes: answer(repository->seasons[0].answer, episodesOf(1, 1)); break;
            case Similars: answer(repository->similars[0].answer, titles({60, 61})); break;
            case Chip2:
                bloc->add(MediaSeasonSelected{40, 2});
                // The chip's request is the last one recorded.
                chip2 = repository->seasons.size() - 1;
                EXPECT_EQ(series().selectedSeason, 2);
                EXPECT_TRUE(series().isLoadingEpisodes);
                break;
            case Chip3:
                bloc->add(MediaSeasonSelected{40, 3});
                chip3 = repository->seasons.size() - 1;
                break;
            case Chip2Answer: answer(repository->seasons[chip2].answer, episodesOf(2, 2)); break;
            case Chip3Answer: answer(repository->seasons[chip3].answer, episodesOf(3, 3)); break;
            }
        }
        // In "two chips answered out of order", season 3's answer lands first. The final state
        // must still show season 3 with 3 episodes, so the later season 2 answer must not replace
        // it.
        ASSERT_TRUE(waitFor<SeriesDetailsLoaded>([&](const auto &s) {
            return !s.isLoadingEpisodes && s.selectedSeason == c.season && s.similarTitles.isEmpty() != c.similar;
        }));
        // Only to see that no later state undoes it.
        testsupport::spinFor(20);
        EXPECT_EQ(series().selectedSeason, c.season);
        EXPECT_FALSE(series().isLoadingEpisodes);
        ASSERT_EQ(series().episodes.size(), c.episodes);
        // The first episode's season number shows which answer filled the list.
        EXPECT_EQ(series().episodes.first().seasonNumber, c.season);
        EXPECT_EQ(series().similarTitles.size(), 2);
        TearDown();
    }
    SetUp();
}

TEST_F(MediaDetailsBlocTest, SeasonChoiceKeepsOldEpisodesUntilTheNewOnesAndFailsEmpty) {
    openSeries(seriesWithSeasons(40, {1, 2}));
    repository->seasons[0].answer->resolve(episodesOf(1, 3));
    repository->similars[0].answer->resolve({});
    ASSERT_TRUE(waitFor<SeriesDetailsLoaded>([](const auto &s) { return !s.isLoadingEpisodes; }));

    bloc->add(MediaSeasonSelected{40, 2});
    // While season 2 loads, the three episodes of season 1 stay visible.
    EXPECT_EQ(series().episodes.size(), 3);
    EXPECT_TRUE(series().isLoadingEpisodes);
    repository->seasons[1].answer->resolve({});  // what a failed season request gives
    ASSERT_TRUE(waitFor<SeriesDetailsLoaded>([](const auto &s) { return s.selectedSeason == 2 && !s.isLoadingEpisodes; }));
    EXPECT_TRUE(series().episodes.isEmpty());
}

TEST_F(MediaDetailsBlocTest, SeasonChoiceOutsideALoadedSeriesDoesNothing) {
    // The first choice arrives before any state and the second during a film load. Neither asks
    // for a season, and the only recorded state is the film's Loading.
    bloc->add(MediaSeasonSelected{40, 2});
    bloc->add(MediaDetailsRequested{7, "movie"});
    bloc->add(MediaSeasonSelected{40, 2});
    EXPECT_TRUE(repository->seasons.empty());
    EXPECT_EQ(recorder->size(), 1u);
}

TEST_F(MediaDetailsBlocTest, NothingAfterClose) {
    openSeries(seriesWithSeasons(40, {1}));
    const std::size_t before = recorder->size();
    bloc->close();
    repository->seasons[0].answer->resolve(episodesOf(1, 2));
    repository->similars[0].answer->resolve(titles({3}));
    // Waits until the similar titles answer is taken, so the bloc has consumed it after the close.
    ASSERT_TRUE(testsupport::spinUntil([&] { return repository->similars[0].answer->taken; }));
    // Only to see that the answers after the close emit nothing.
    testsupport::spinFor(50);
    EXPECT_EQ(recorder->size(), before);
    bloc->add(MediaDetailsRequested{7, "movie"});
    // A request after close never reaches the repository.
    EXPECT_TRUE(repository->movieIds.empty());
}

}  // namespace
