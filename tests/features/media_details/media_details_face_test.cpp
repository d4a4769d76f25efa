// MediaDetailsFace over a real holder and a scripted repository: the start-up guard, rows updated in place and
// the watchlist flag.
#include "scripted_details_repository.h"

#include "features/media_details/presentation/media_details_face.h"
#include "support/event_loop.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace detailstest;

class MediaDetailsFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        repository = std::make_shared<ScriptedDetailsRepository>();
        // The bloc's second argument counts its calls in `views`, so a test can check how many
        // times a title view was reported while the face starts up.
        bloc = std::make_shared<MediaDetailsBloc>(repository, [this](qint64, const QString &) { ++views; });
        face = std::make_unique<MediaDetailsFace>(bloc);
        // The card is set before any layout runs, so `startLayout` has a card (id 40, "tv") to
        // request for.
        face->setCard(title(40, "tv"));
    }

    std::shared_ptr<ScriptedDetailsRepository> repository;
    std::shared_ptr<MediaDetailsBloc> bloc;
    std::unique_ptr<MediaDetailsFace> face;
    int views = 0;
};

// Two layouts of an untouched holder make one series request and one view; a holder that has
// already been asked, even one that then failed, gets no request from a new layout.
TEST_F(MediaDetailsFaceTest, ALayoutRequestsOnlyForAnUntouchedHolder) {
    face->startLayout();
    // If the second layout also counted as untouched, `seriesIds` would read {40, 40} and `views`
    // would be 2.
    face->startLayout();  // a second layout after a resize
    EXPECT_EQ(repository->seriesIds, std::vector<qint64>{40});
    EXPECT_EQ(views, 1);

    // Calling SetUp again replaces the repository, bloc and face, and the smart pointers release
    // the old ones, so the second half starts from a new holder with empty request lists.
    SetUp();
    // Adding the request straight to the bloc, before any layout, means the holder is no longer
    // untouched when `startLayout` runs at the end.
    bloc->add(MediaDetailsRequested{40, "tv"});  // the route's own request
    repository->series[0]->fail();
    // `spinUntil` runs the event loop until the face's status turns to Error, since the failure
    // reaches the face only through queued work.
    ASSERT_TRUE(testsupport::spinUntil([&] { return face->status() == MediaDetailsFace::Error; }));
    face->startLayout();  // a failed load is not retried by a new layout
    EXPECT_EQ(repository->seriesIds.size(), 1u);
}

TEST_F(MediaDetailsFaceTest, RowsFollowTheStateInPlace) {
    bloc->add(MediaDetailsRequested{40, "tv"});
    // Seasons 0, 1 and 2: the seasons row lists only the two numbered above 0, starting at season
    // 1, while the length text counts all three ("3 Seasons").
    SeriesDetailsModel details = seriesWithSeasons(40, {0, 1, 2});
    details.cast = {{7, "Star", "Hero", std::nullopt}, {8, "Second", "Friend", std::nullopt}};
    repository->series[0]->resolve(details);
    ASSERT_TRUE(testsupport::spinUntil([&] { return face->status() == MediaDetailsFace::SeriesLoaded; }));
    ASSERT_EQ(face->seasons()->count(), 2);
    EXPECT_EQ(face->seasons()->get(0).value("seasonNumber").toLongLong(), 1);
    EXPECT_EQ(face->cast()->count(), 2);
    // Episodes are still loading because the season request made for season 1 has not been
    // answered yet.
    EXPECT_TRUE(face->isLoadingEpisodes());
    EXPECT_EQ(face->title(), "Series 40");
    EXPECT_EQ(face->lengthText(), "3 Seasons");

    // The spies record whole-model resets and row removals, so the test can show that later
    // answers update rows in place.
    QSignalSpy resets(face->episodes(), &QAbstractItemModel::modelReset);
    QSignalSpy seasonRemovals(face->seasons(), &QAbstractItemModel::rowsRemoved);
    // `seasons[0]` is the request for season 1 made after the series loaded; `episodesOf(1, 3)`
    // answers it with three episodes.
    repository->seasons[0].answer->resolve(episodesOf(1, 3));
    repository->similars[0].answer->resolve(titles({81, 82}));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !face->isLoadingEpisodes(); }));
    EXPECT_EQ(face->episodes()->count(), 3);
    EXPECT_EQ(face->similarTitles()->count(), 2);
    EXPECT_EQ(face->similarTitles()->get(0).value("item").value<MediaListModel>().id(), 81);

    // Choosing season 2 starts a second season request, `seasons[1]`, and shows the episodes as
    // loading again until it is answered.
    face->selectSeason(40, 2);
    EXPECT_EQ(face->selectedSeason(), 2);
    EXPECT_TRUE(face->isLoadingEpisodes());
    repository->seasons[1].answer->resolve(episodesOf(2, 1));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !face->isLoadingEpisodes(); }));
    EXPECT_EQ(face->episodes()->get(0).value("seasonNumber").toLongLong(), 2);
    // No reset of the episodes model through both answers: the rows were replaced in place.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(seasonRemovals.count(), 0);  // the seasons row stays as it was
}

TEST_F(MediaDetailsFaceTest, WatchNowTargetAndWatchlistFlag) {
    // Before any load, the series card gives a Play target for season 1.
    EXPECT_EQ(face->watchNowTarget().kind(), EpisodeActionKind::Play);
    EXPECT_EQ(face->watchNowTarget().season().toInt(), 1);
    QSignalSpy flips(face.get(), &MediaDetailsFace::inWatchlistChanged);
    // Each toggle flips the flag at once and emits one change signal, so two toggles give true,
    // then false, and two signals.
    face->toggleWatchlist();
    EXPECT_TRUE(face->inWatchlist());
    face->toggleWatchlist();
    EXPECT_FALSE(face->inWatchlist());
    EXPECT_EQ(flips.count(), 2);
}

}  // namespace
