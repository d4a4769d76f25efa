/*
 * Checks HomeFace, the view layer over a HomeBloc, which exposes a status, error text, genre
 * chips, one list model per row and a hero model. A face is built with a bloc, or with no
 * arguments, as QML builds it, in which case it reads the HomeBloc and LibraryBloc held by
 * AppProviders. QSignalSpy counts show that state changes update the models in place through row
 * inserts and removals rather than resets. Genre chips filter the rows but not the hero, and the
 * hero's type line and heading are built from each title's fields.
 */
#include "home_test_support.h"

#include "core/di/app_providers.h"
#include "features/home/presentation/home_face.h"
#include "features/library/presentation/library_bloc.h"

#include <QSignalSpy>

namespace {

using namespace hometest;

class HomeFaceTest : public HomeFixture {};

TEST_F(HomeFaceTest, RowsFollowTheStateAndUpdateInPlace) {
    serveRows({item(1, {28}, "movie"), item(2, {35}, "tv")}, {item(11, {18}), item(12, {27})}, {item(21)}, {item(31)});
    remember(historyItem(500, 0.4, 10));
    HomeFace face(std::make_shared<HomeBloc>(repository, library));
    // A new face stays Initial until load is called.
    EXPECT_EQ(face.status(), LoadStatus::Initial);
    face.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }, 30000));

    ASSERT_EQ(face.trending()->count(), 2);
    // Each row's key joins the media type and the id, so series 2 reads "tv/2".
    EXPECT_EQ(face.trending()->get(1).value(QStringLiteral("key")).toString(), QStringLiteral("tv/2"));
    EXPECT_EQ(face.continueWatching()->count(), 1);
    EXPECT_FALSE(face.selectedGenreId().isValid());

    QSignalSpy cwReset(face.continueWatching(), &QAbstractItemModel::modelReset);
    QSignalSpy cwInserted(face.continueWatching(), &QAbstractItemModel::rowsInserted);
    QSignalSpy trendingReset(face.trending(), &QAbstractItemModel::modelReset);
    QSignalSpy trendingRemoved(face.trending(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy heroRemoved(face.hero(), &QAbstractItemModel::rowsRemoved);

    remember(historyItem(501, 0.3, 1));
    face.updateContinueWatching();
    // Item 501 comes before 500, so it must arrive as one insert at index 0, with no reset of that
    // row or of trending.
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.continueWatching()->count() == 2; }, 10000));
    EXPECT_EQ(cwReset.count(), 0);
    EXPECT_EQ(cwInserted.count(), 1);
    EXPECT_EQ(face.continueWatching()->get(0).value(QStringLiteral("id")).toLongLong(), 501);
    EXPECT_EQ(trendingReset.count(), 0);
    EXPECT_EQ(trendingRemoved.count(), 0);

    // A genre chip filters the rows but never the hero.
    face.selectGenre(QVariant(28));
    EXPECT_EQ(face.selectedGenreId().toLongLong(), 28);
    // Under Action, trending keeps only item 1, and India's top movies (18 and 27) are left empty.
    EXPECT_EQ(face.trending()->count(), 1);
    EXPECT_EQ(face.indiaTopMovies()->count(), 0);
    // The hero still holds 11 and 12, and nothing was removed from it.
    EXPECT_EQ(face.hero()->count(), 2);
    EXPECT_EQ(heroRemoved.count(), 0);
    EXPECT_EQ(trendingReset.count(), 0);
    // media reads a row by name and index; an index past the end, such as 5 in a one-item trending
    // row, gives an invalid QVariant.
    EXPECT_EQ(face.media(QStringLiteral("hero"), 1).value<MediaListModel>().id(), 12);
    EXPECT_FALSE(face.media(QStringLiteral("trending"), 5).isValid());

    // The chips follow the selected genre in place.
    const auto selectedChips = [&face] {
        QStringList names;
        for (const QVariantMap &chip : face.genres()->rows())
            if (chip.value(QStringLiteral("selected")).toBool()) names.append(chip.value(QStringLiteral("name")).toString());
        return names;
    };
    EXPECT_EQ(selectedChips(), QStringList{QStringLiteral("Action")});
    QSignalSpy chipsReset(face.genres(), &QAbstractItemModel::modelReset);

    // An invalid QVariant selects "All", and only the chips' selected flags change, with no reset
    // of the chips.
    face.selectGenre(QVariant());
    EXPECT_FALSE(face.selectedGenreId().isValid());
    EXPECT_EQ(face.trending()->count(), 2);
    EXPECT_EQ(selectedChips(), QStringList{QStringLiteral("All")});
    EXPECT_EQ(chipsReset.count(), 0);
}

TEST_F(HomeFaceTest, HeroRowsCarryTheirTypeLineAndHeading) {
    // The hero is built from the second row: 11 is a series with a first air date, and 12 has its
    // title removed.
    engine::ValueMap dated = item(11, {18}, "tv");
    dated.insert(QStringLiteral("first_air_date"), QStringLiteral("2019-05-01"));
    engine::ValueMap untitled = item(12, {18});
    untitled.remove(QStringLiteral("title"));
    serveRows({item(1)}, {dated, untitled}, {item(21)}, {item(31)});
    HomeFace face(std::make_shared<HomeBloc>(repository, library));
    face.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }, 30000));
    ASSERT_EQ(face.hero()->count(), 2);
    EXPECT_EQ(face.hero()->get(0).value(QStringLiteral("typeLine")).toString(), QStringLiteral("TV Series • 2019"));
    EXPECT_EQ(face.hero()->get(0).value(QStringLiteral("heading")).toString(), QStringLiteral("Title 11"));
    // Without a date the line ends at the bullet; without a title the hero reads "Untitled".
    EXPECT_EQ(face.hero()->get(1).value(QStringLiteral("typeLine")).toString(), QStringLiteral("Movie • "));
    // The hero's heading falls back to "Untitled" when the title is missing.
    EXPECT_EQ(face.hero()->get(1).value(QStringLiteral("heading")).toString(), QStringLiteral("Untitled"));
}

TEST_F(HomeFaceTest, GenreChipsRowsAndErrorText) {
    HomeFace face(std::make_shared<HomeBloc>(repository, library));
    // The chips exist before any load, with "All" selected and no genre id.
    const QList<QVariantMap> &genres = face.genres()->rows();
    ASSERT_EQ(genres.size(), 9);
    EXPECT_FALSE(genres.first().value(QStringLiteral("genreId")).isValid());
    // "All" before any state names a genre.
    EXPECT_TRUE(genres.first().value(QStringLiteral("selected")).toBool());
    // The third chip, Sci-Fi, carries 878.
    EXPECT_EQ(genres.at(2).value(QStringLiteral("genreId")).toLongLong(), 878);
    EXPECT_FALSE(genres.at(2).value(QStringLiteral("selected")).toBool());

    // The catalogue rows in page order, each with its title and its own model.
    const QList<QVariantMap> &rows = face.rows()->rows();
    // Each row entry points at the same model the face exposes for that row.
    ASSERT_EQ(rows.size(), 4);
    const struct {
        const char *key;
        const char *title;
        KeyedListModel *items;
    } expected[] = {{"trending", "Trending Movies", face.trending()},
                    {"indiaTopMovies", "India's Top Movies", face.indiaTopMovies()},
                    {"popularMovies", "Popular Movies", face.popularMovies()},
                    {"popularSeries", "Top TV Series", face.popularSeries()}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.at(i).value(QStringLiteral("key")).toString(), QLatin1String(expected[i].key));
        EXPECT_EQ(rows.at(i).value(QStringLiteral("title")).toString(), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(rows.at(i).value(QStringLiteral("items")).value<KeyedListModel *>(), expected[i].items);
    }

    // A 500 on trending makes the next load end in Error with the trending row's text.
    tmdb().route("GET", kTrendingPath, fakes::FakeReply::empty(500));
    face.load();
    ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Error; }, 30000));
    EXPECT_EQ(face.errorMessage(), QStringLiteral("Failed to fetch trending content"));
}

TEST_F(HomeFaceTest, MadeInQmlItReadsTheProvidedHoldersAndLeavesThemOpen) {
    // Nothing provided: a face that stays initial and ignores requests.
    AppProviders::clear();
    {
        // With no providers, load and selectGenre do nothing and the status stays Initial.
        HomeFace lonely;
        EXPECT_EQ(lonely.status(), LoadStatus::Initial);
        lonely.load();
        lonely.selectGenre(QVariant(28));
        EXPECT_EQ(lonely.status(), LoadStatus::Initial);
    }

    // Six India titles are served, more than the hero holds, so the hero count shows the cut.
    serveRows({item(1, {28}, "movie")}, {item(11), item(12), item(13), item(14), item(15), item(16)}, {}, {});
    auto home = std::make_shared<HomeBloc>(repository, library);
    auto libraryBloc = std::make_shared<LibraryBloc>(library);
    AppProviders::provide<HomeBloc>(home);
    AppProviders::provide<LibraryBloc>(libraryBloc);
    {
        HomeFace face;
        QSignalSpy libraryStates(&face, &HomeFace::libraryStateChanged);
        face.load();
        ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }, 30000));
        // The hero holds the first five top films of India.
        EXPECT_EQ(face.hero()->count(), HomeFace::kHeroTitles);
        EXPECT_EQ(face.indiaTopMovies()->count(), 6);

        libraryBloc->add(LibraryLoadRequested{});
        // Waiting for two library states lets the first library load finish before the history
        // changes.
        ASSERT_TRUE(testsupport::spinUntil([&] { return libraryStates.count() >= 2; }, 10000));

        // A library change refreshes continue watching by itself, whichever layout shows the page.
        EXPECT_EQ(face.continueWatching()->count(), 0);
        remember(historyItem(502, 0.5, 1));
        libraryBloc->add(LibraryLoadRequested{});
        // A new library load alone must add 502 to continue watching; updateContinueWatching is
        // never called.
        ASSERT_TRUE(testsupport::spinUntil([&] { return face.continueWatching()->count() == 1; }, 10000));
        EXPECT_EQ(face.continueWatching()->get(0).value(QStringLiteral("id")).toLongLong(), 502);
    }
    // The root view owns the holders: the face leaves them open.
    EXPECT_FALSE(home->isClosed());
    EXPECT_FALSE(libraryBloc->isClosed());
    AppProviders::clear();
    home->close();
    libraryBloc->close();
}

}  // namespace
