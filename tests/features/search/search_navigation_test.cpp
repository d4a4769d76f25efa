// Where search results and tiles lead: the locations and extras, as the route table reads them.
#include "app/app_routes.h"
#include "core/di/app_providers.h"
#include "core/router/app_router.h"
#include "core/router/route_scope.h"
#include "core/router/route_table.h"
#include "features/search/presentation/search_face.h"
#include "features/search/presentation/search_navigation.h"
#include "search_bloc_test_support.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// The application's routes, handed to the router as the root view does.
class AppRoutesInstalled : public ::testing::Environment {
public:
    // Runs once before any test, so AppRouter::instance() resolves and pushes with the
    // application's routes.
    void SetUp() override { AppRoutes::install(); }
};
// gtest owns the registered environment; the constant only makes the registration run at static
// initialisation.
const auto *const kRoutes = ::testing::AddGlobalTestEnvironment(new AppRoutesInstalled);

// Builds a list item with a fixed overview and vote average; title and poster can be absent, as in
// search answers.
MediaListModel item(qint64 id, const QString &type, std::optional<QString> title, std::optional<QString> poster) {
    MediaListModel::Fields fields;
    fields.id = id;
    fields.mediaType = type;
    fields.title = std::move(title);
    fields.posterPath = std::move(poster);
    fields.overview = QStringLiteral("About ") + QString::number(id);
    fields.voteAverage = 7.25;
    return MediaListModel(fields);
}

// What the opened page receives.
QVariantMap pageValues(const SearchNavigation::Target &target) {
    // Resolves the target's location and extra through the router's route table, as a push would,
    // and gives the values the page's route reads out.
    const RouteResolution resolution = AppRouter::instance()->routes().resolve(target.location, target.extra);
    EXPECT_TRUE(resolution.ok()) << resolution.error.toStdString();
    return resolution.values;
}

// A person result leads to /person/<id>; its title becomes the page's name and its poster URL the
// profileUrl.
TEST(SearchNavigationTest, PersonOpensThePersonPageWithNameAndPicture) {
    const MediaListModel person = item(31, QStringLiteral("person"), QStringLiteral("Tom Hanks"), QStringLiteral("/p.jpg"));
    const auto target = SearchNavigation::resultTarget(person);
    EXPECT_EQ(target.location, QStringLiteral("/person/31"));
    const QVariantMap values = pageValues(target);
    EXPECT_EQ(values.value(QStringLiteral("id")).toLongLong(), 31);
    EXPECT_EQ(values.value(QStringLiteral("name")).toString(), QStringLiteral("Tom Hanks"));
    EXPECT_EQ(values.value(QStringLiteral("profileUrl")).toString(), person.posterUrl().value());
}

TEST(SearchNavigationTest, PersonWithoutPictureHasNoProfileUrl) {
    const auto target = SearchNavigation::resultTarget(item(32, QStringLiteral("person"), QStringLiteral("Nobody"), std::nullopt));
    const QVariantMap extra = target.extra.toMap();
    // The key is present with an invalid value, and resolution passes that absence on unchanged.
    ASSERT_TRUE(extra.contains(QStringLiteral("profileUrl")));
    EXPECT_FALSE(extra.value(QStringLiteral("profileUrl")).isValid());
    EXPECT_FALSE(pageValues(target).value(QStringLiteral("profileUrl")).isValid());
}

// Films and series both carry the whole MediaListModel as the extra, and the page receives it as
// "item"; JSON equality shows nothing was lost on the way.
TEST(SearchNavigationTest, TitleOpensItsPageWithTheVeryModel) {
    struct Case {
        QString type;
        QString location;
    };
    for (const Case &c : {Case{QStringLiteral("movie"), QStringLiteral("/media/movie/42")},
                          Case{QStringLiteral("tv"), QStringLiteral("/media/tv/42")}}) {
        const MediaListModel film = item(42, c.type, QStringLiteral("Dune"), QStringLiteral("/d.jpg"));
        const auto target = SearchNavigation::resultTarget(film);
        EXPECT_EQ(target.location, c.location);
        ASSERT_EQ(target.extra.metaType(), QMetaType::fromType<MediaListModel>());
        const MediaListModel shown = pageValues(target).value(QStringLiteral("item")).value<MediaListModel>();
        EXPECT_EQ(shown.toJson(), film.toJson()) << c.type.toStdString();
    }
}

// Network names are percent-encoded into the path ("Amazon Prime" becomes "Amazon%20Prime") while
// the page still gets the plain name as id; genres carry a numeric id, so ids are compared as
// text.
TEST(SearchNavigationTest, TilesComposeEncodedLocationsWithTheirTitle) {
    struct Case {
        SearchNavigation::Target target;
        QString location;
        QVariant id;
        QString title;
    };
    const Case cases[] = {
        {SearchNavigation::networkTarget(QStringLiteral("Amazon Prime")), QStringLiteral("/network/Amazon%20Prime"),
         QStringLiteral("Amazon Prime"), QStringLiteral("Amazon Prime")},
        {SearchNavigation::networkTarget(QStringLiteral("ZEE5")), QStringLiteral("/network/ZEE5"), QStringLiteral("ZEE5"),
         QStringLiteral("ZEE5")},
        {SearchNavigation::genreTarget(10749, QStringLiteral("Romance")), QStringLiteral("/genre/10749"), qint64(10749),
         QStringLiteral("Romance")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.target.location, c.location);
        const QVariantMap values = pageValues(c.target);
        EXPECT_EQ(values.value(QStringLiteral("id")).toString(), c.id.toString()) << c.location.toStdString();
        EXPECT_EQ(values.value(QStringLiteral("title")).toString(), c.title);
    }
}

// The explore tiles are maps with an id and a title, listed in this fixed order.
TEST(SearchNavigationTest, ExploreGenresInDisplayOrder) {
    QList<qint64> ids;
    QStringList titles;
    for (const QVariant &genre : SearchNavigation::exploreGenres()) {
        ids.append(genre.toMap().value(QStringLiteral("id")).toLongLong());
        titles.append(genre.toMap().value(QStringLiteral("title")).toString());
    }
    EXPECT_EQ(ids, (QList<qint64>{28, 878, 18, 27, 35, 16, 53, 10749}));
    EXPECT_EQ(titles, (QStringList{"Action", "Sci-Fi", "Drama", "Horror", "Comedy", "Animation", "Thriller", "Romance"}));
}

TEST(SearchNavigationTest, ActiveSearchCarriesItsInitialQuery) {
    // Stands in for the page that takes each pushed scope.
    QObject pages;
    QList<QPointer<RouteScope>> pushed;
    // Each pushed scope is recorded through a QPointer, so a deleted scope would read as null, and
    // tied to an object living through the test, as a page would take it.
    auto connection = QObject::connect(AppRouter::instance(), &AppRouter::pushRequested, [&](RouteScope *scope) {
        pushed.append(scope);
        scope->adopt(&pages);
    });
    // Made outside QML, with no engines passed; the test deletes it at the end.
    SearchNavigation *navigation = SearchNavigation::create(nullptr, nullptr);
    navigation->openActiveSearch(QStringLiteral("dune"));
    navigation->openActiveSearch();
    // Disconnected before the checks, so no later push reaches a lambda holding references to
    // these locals.
    QObject::disconnect(connection);
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_EQ(pushed[0]->location(), QStringLiteral("/search/active-search"));
    // The query given to openActiveSearch travels with the scope; without one, and for no scope at
    // all, initialQueryOf gives an empty string.
    EXPECT_EQ(SearchNavigation::initialQueryOf(pushed[0]), QStringLiteral("dune"));
    EXPECT_EQ(SearchNavigation::initialQueryOf(pushed[1]), QString());
    EXPECT_EQ(SearchNavigation::initialQueryOf(nullptr), QString());
    delete navigation;
}

class SearchFaceNavigationTest : public searchtest::SearchBlocFixture {
protected:
    // Clears the provided holders before the base teardown, so a bloc provided in one test is not
    // found by the next.
    void TearDown() override {
        AppProviders::clear();
        SearchBlocFixture::TearDown();
    }
};

TEST_F(SearchFaceNavigationTest, FaceMadeInQmlReadsTheProvidedHolderAndLeavesItOpen) {
    {
        // With nothing provided the face has no holder: it reports Initial, and its invokables can
        // still be called.
        SearchFace idle;
        EXPECT_FALSE(idle.hasBloc());
        EXPECT_EQ(idle.status(), LoadStatus::Initial);
        idle.changeQuery(QStringLiteral("dune"));
        idle.clearHistory();
        idle.openResult(0);
    }
    answers[QStringLiteral("dune")] = {{1, 2}};
    std::shared_ptr<SearchBloc> bloc = makeBloc();
    // The face made after this finds the provided holder.
    AppProviders::provide<SearchBloc>(bloc);
    {
        SearchFace face;
        ASSERT_TRUE(face.hasBloc());
        face.changeQuery(QStringLiteral("dune"));
        EXPECT_EQ(face.status(), LoadStatus::Loading);
        ASSERT_TRUE(timer->fire());
        ASSERT_TRUE(testsupport::spinUntil([&] { return face.status() == LoadStatus::Loaded; }));

        QObject pages;
        QList<QPointer<RouteScope>> pushed;
        auto connection = QObject::connect(AppRouter::instance(), &AppRouter::pushRequested, [&](RouteScope *scope) {
            pushed.append(scope);
            scope->adopt(&pages);
        });
        // Row 1 is film 2; the fake's films are movies, so it opens /media/movie/2 with that very
        // item as its argument.
        face.openResult(1);
        face.openResult(2);  // outside the list: nothing
        QObject::disconnect(connection);
        ASSERT_EQ(pushed.size(), 1);
        EXPECT_EQ(pushed[0]->location(), QStringLiteral("/media/movie/2"));
        EXPECT_EQ(pushed[0]->arguments().value(QStringLiteral("item")).value<MediaListModel>().toJson(),
                  face.resultAt(1).toJson());
    }
    // The face went; the holder it read stays open for the next page.
    EXPECT_FALSE(bloc->isClosed());
}

}  // namespace
