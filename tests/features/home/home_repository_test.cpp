/*
 * Drives HomeRepository::getHomeData against the loopback movie database that HomeFixture serves.
 * Each test checks what the four home rows receive, or what text the home screen would show when
 * one row fails. A test routes replies for the trending, discover-movie and discover-tv paths,
 * starts the load through collect, and spins the event loop until the outcome is filled in. The
 * discover-movie path serves two rows, told apart by the vote_count.gte query item: it is present
 * for the popular films request and absent for the India one. A last test reads MediaListResponse
 * on its own from a value map.
 */
#include "home_test_support.h"

#include "core/models/model_read_error.h"
#include "features/home/data/media_list_response.h"
#include "features/home/presentation/home_bloc.h"

namespace {

using fakes::FakeReply;
using namespace hometest;

// What a call came to: the data, or the text the home screen would show.
struct HomeOutcome {
    // Set last by collect, after the data or the error has been stored. Tests wait on this flag
    // rather than on data, since a failure leaves data empty.
    bool finished = false;
    // Holds a value only when getHomeData returned without throwing.
    std::optional<HomeData> data;
    QString shownError;  // HomeBloc's text for the failure
    // True only when the exception was a HomeMessageError, whose own message is shown. Any other
    // exception leaves it false and takes HomeBloc::errorMessage's text.
    bool messageError = false;
};

// Awaits the repository task and sorts how it ended into the outcome. The shared_ptr keeps the
// outcome alive for the coroutine. start does not await the returned task, so the coroutine runs
// on while the test spins the event loop.
QCoro::Task<void> collect(QCoro::Task<HomeData> task, std::shared_ptr<HomeOutcome> out) {
    try {
        out->data = co_await std::move(task);
    } catch (const HomeMessageError &e) {
        out->messageError = true;
        out->shownError = e.message();
    } catch (...) {
        // errorMessage is given the exception in flight, so the text is the same one the screen
        // would show for that failure.
        out->shownError = HomeBloc::errorMessage(std::current_exception());
    }
    out->finished = true;
}

class HomeRepositoryTest : public HomeFixture {
protected:
    // Starts a load and returns at once, for tests that must look at the outcome while requests
    // are still outstanding.
    std::shared_ptr<HomeOutcome> start() {
        auto out = std::make_shared<HomeOutcome>();
        collect(repository->getHomeData(), out);
        return out;
    }
    // Starts a load and spins until it finishes. If the bound runs out, the failed EXPECT is
    // recorded and the partly filled outcome is returned.
    HomeOutcome load() {
        auto out = start();
        EXPECT_TRUE(testsupport::spinUntil([&] { return out->finished; }, 30000));
        return *out;
    }
};

TEST_F(HomeRepositoryTest, DefaultCatalogueFillsTheFourRowsWithTheirMediaTypes) {
    const HomeOutcome out = load();
    ASSERT_TRUE(out.data) << qPrintable(out.shownError);
    const HomeData &data = *out.data;

    // Trending: a full page of the catalogue's films, the most popular first.
    ASSERT_EQ(data.trending.size(), 20);
    EXPECT_EQ(data.trending.first().id(), 5001);
    // The India answer carries no media_type: its items default to "movie"; series to "tv".
    ASSERT_FALSE(data.indiaTopMovies.isEmpty());
    for (const auto &i : data.indiaTopMovies) EXPECT_EQ(i.mediaType(), QStringLiteral("movie"));
    ASSERT_FALSE(data.popularSeries.isEmpty());
    for (const auto &i : data.popularSeries) EXPECT_EQ(i.mediaType(), QStringLiteral("tv"));
    EXPECT_FALSE(data.popularMovies.isEmpty());
    EXPECT_EQ(data.indiaTopMovies.first().id(), 2001);
    EXPECT_EQ(data.popularMovies.first().id(), 3001);
    EXPECT_EQ(data.popularSeries.first().id(), 4001);

    // One request per row, each answered from the network (the per-request cache option set is in use).
    EXPECT_EQ(tmdb().requestsTo(kTrendingPath).size(), 1);
    // The movie path is asked twice, once for the India row and once for the popular films, while
    // each other path is asked once.
    EXPECT_EQ(tmdb().requestsTo(kMoviesPath).size(), 2);
    EXPECT_EQ(tmdb().requestsTo(kSeriesPath).size(), 1);
}

TEST_F(HomeRepositoryTest, TrendingFilterKeepsOnlyFilmsAndSeriesInAnswerOrder) {
    // Rows in argument order: trending, India, popular films, popular series. Trending mixes a
    // person, a series, an untyped item, a film and a "Movie" spelled with a capital letter.
    serveRows({item(1, {}, "person"), item(2, {}, "tv"), item(3), item(4, {}, "movie"), item(5, {}, "Movie")},
              {item(6, {}, "person"), item(7)}, {item(8, {}, "person")}, {item(9, {}, "movie"), item(10)});
    const HomeOutcome out = load();
    ASSERT_TRUE(out.data);
    // Item 1 (person) and item 5 ("Movie", whose case differs) are left out. Item 3, which has no
    // media_type, stays in its place.
    EXPECT_EQ(idsOf(out.data->trending), (QList<qint64>{2, 3, 4}));
    // The India row drops its person too, so only item 7 is left.
    EXPECT_EQ(idsOf(out.data->indiaTopMovies), (QList<qint64>{7}));
    // Popular rows keep every item, people included.
    EXPECT_EQ(idsOf(out.data->popularMovies), (QList<qint64>{8}));
    EXPECT_EQ(idsOf(out.data->popularSeries), (QList<qint64>{9, 10}));
    // An item's own media_type wins over the row's default: item 9 keeps "movie" in the series
    // row, while item 10, which has none, takes "tv".
    EXPECT_EQ(out.data->popularSeries.at(0).mediaType(), QStringLiteral("movie"));
    EXPECT_EQ(out.data->popularSeries.at(1).mediaType(), QStringLiteral("tv"));
}

TEST_F(HomeRepositoryTest, AnAnswerWithoutResultsGivesAnEmptyRow) {
    // A page that has no results key is read as an empty row, not as a failure, and the other rows
    // still fill.
    tmdb().route("GET", kSeriesPath, FakeReply::json(QByteArray(R"({"page":1})")));
    const HomeOutcome out = load();
    ASSERT_TRUE(out.data) << qPrintable(out.shownError);
    EXPECT_TRUE(out.data->popularSeries.isEmpty());
    EXPECT_FALSE(out.data->trending.isEmpty());
}

// One failing row; what the home screen shows for it.
struct FailureCase {
    const char *name;
    QString path;
    bool popularMovies;  // on the movie path: the popular films request, else the India one
    FakeReply reply;
    // The exact text expected in HomeOutcome::shownError.
    QString shown;
    // Whether the failure must reach collect as a HomeMessageError.
    bool messageError;
};

// A reply with the given status whose body is plain text, so the body cannot be read as a JSON
// error object.
FakeReply textReply(int status, const char *text) {
    FakeReply r = FakeReply::empty(status);
    r.body = QByteArray(text);
    r.header("Content-Type", "text/plain");
    return r;
}

// Each case fails one row and serves the others normally. A status error with a string
// status_message shows that message. One without it shows the row's own "Failed to fetch ..."
// text. An error body that is not a JSON object falls to kGenericError, with messageError false. A
// failing India row, on the movie path without vote_count.gte, shows the trending text.
TEST_F(HomeRepositoryTest, FailuresOfOneRowAndTheirTexts) {
    const QString generic = QString::fromLatin1(HomeBloc::kGenericError);
    const FailureCase cases[] = {
        {"401 with status_message", kMoviesPath, true,
         FakeReply::json(QByteArray(R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key."})"), 401),
         QStringLiteral("Invalid API key: You must be granted a valid key."), true},
        {"500 without body", kMoviesPath, true, FakeReply::empty(500), QStringLiteral("Failed to fetch popular movies"), true},
        {"error object without status_message", kSeriesPath, false, FakeReply::json(QByteArray(R"({"errors":["x"]})"), 422),
         QStringLiteral("Failed to fetch popular TV series"), true},
        {"status_message null", kTrendingPath, false, FakeReply::json(QByteArray(R"({"status_message":null})"), 404),
         QStringLiteral("Failed to fetch trending content"), true},
        {"error body is a JSON list", kSeriesPath, false, FakeReply::json(QByteArray(R"([1,2])"), 500), generic, false},
        {"error body is text", kMoviesPath, true, textReply(503, "Service unavailable"), generic, false},
        {"page as text", kMoviesPath, false, FakeReply::json(QByteArray(R"({"page":"1","results":[]})")),
         QStringLiteral("Failed to fetch trending content"), true},
        {"total_results as a fraction", kSeriesPath, false, FakeReply::json(QByteArray(R"({"results":[],"total_results":1.5})")),
         QStringLiteral("Failed to fetch popular TV series"), true},
        {"results not a list", kTrendingPath, false, FakeReply::json(QByteArray(R"({"results":{}})")),
         QStringLiteral("Failed to fetch trending content"), true},
        {"a result that is not an object", kMoviesPath, true, FakeReply::json(QByteArray(R"({"results":[1]})")),
         QStringLiteral("Failed to fetch popular movies"), true},
        {"a result that does not read", kSeriesPath, false, FakeReply::json(QByteArray(R"({"results":[{"id":"seven"}]})")),
         QStringLiteral("Failed to fetch popular TV series"), true},
        {"body not an object", kTrendingPath, false, FakeReply::json(QByteArray(R"([{"id":1}])")),
         QStringLiteral("Failed to fetch trending content"), true},
        {"connection dropped", kSeriesPath, false, FakeReply::drop(), QStringLiteral("Failed to fetch popular TV series"), true},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        // The movie path carries two rows, so one handler answers the chosen row with the failing
        // reply and the other with the popular films fixture.
        if (c.path == kMoviesPath) {
            // Copied into locals so the route's lambda holds its own reply and flag by value.
            const FakeReply failing = c.reply;
            const bool popular = c.popularMovies;
            tmdb().route("GET", kMoviesPath, [failing, popular](const fakes::FakeRequest &r) {
                // vote_count.gte is present only on the popular films request.
                const bool isPopular = r.query.hasQueryItem(QStringLiteral("vote_count.gte"));
                if (isPopular == popular) return failing;
                return FakeReply::fixture(QStringLiteral("movie_database/discover_popular_movies.json"));
            });
        } else {
            tmdb().route("GET", c.path, c.reply);
        }
        const HomeOutcome out = load();
        EXPECT_FALSE(out.data);
        EXPECT_EQ(out.shownError, c.shown);
        EXPECT_EQ(out.messageError, c.messageError);
    }
}

TEST_F(HomeRepositoryTest, ATimedOutRowFailsWithItsText) {
    // The reply never comes, so the load ends only when the client gives up. The row's own text
    // then arrives as a HomeMessageError.
    tmdb().route("GET", kTrendingPath, FakeReply::hang());
    const HomeOutcome out = load();  // the client's 15-second receive time-out
    EXPECT_FALSE(out.data);
    EXPECT_TRUE(out.messageError);
    EXPECT_EQ(out.shownError, QStringLiteral("Failed to fetch trending content"));
}

TEST_F(HomeRepositoryTest, TheFirstFailureInTimeIsRaisedOnlyAfterAllFourSettled) {
    // Series (last in list order) fails first, trending later; the popular films answer comes last of all.
    tmdb().route("GET", kSeriesPath, FakeReply::json(QByteArray(R"({"status_message":"series first"})"), 500).delayed(100));
    tmdb().route("GET", kTrendingPath, FakeReply::json(QByteArray(R"({"status_message":"trending late"})"), 500).delayed(500));
    tmdb().route("GET", kMoviesPath, [](const fakes::FakeRequest &r) {
        const bool popular = r.query.hasQueryItem(QStringLiteral("vote_count.gte"));
        return FakeReply::json(page({item(popular ? 31 : 21)})).delayed(popular ? 1500 : 0);
    });

    auto out = start();
    // All four requests must be out before the point where the test checks that the load is not
    // yet done.
    ASSERT_TRUE(testsupport::spinUntil([&] { return tmdb().requests().size() == 4; }, 10000));
    testsupport::spinFor(1000);  // both failures are in, the popular films answer is not
    // Two rows have already failed, yet the load is not finished, because the popular films answer
    // is still pending.
    EXPECT_FALSE(out->finished);

    ASSERT_TRUE(testsupport::spinUntil([&] { return out->finished; }, 30000));
    EXPECT_FALSE(out->data);
    // "series first" failed at 100, before "trending late" at 500, so it is the one raised, even
    // though trending comes first in list order.
    EXPECT_EQ(out->shownError, QStringLiteral("series first"));
}

TEST_F(HomeRepositoryTest, RowsKeepListOrderWhateverTheOrderOfArrival) {
    // Trending answers last (400), India at 200, and popular films and series at once. Each row
    // must still get its own request's items.
    tmdb().route("GET", kTrendingPath, FakeReply::json(page({item(1, {}, "movie")})).delayed(400));
    tmdb().route("GET", kSeriesPath, FakeReply::json(page({item(4)})));
    tmdb().route("GET", kMoviesPath, [](const fakes::FakeRequest &r) {
        const bool popular = r.query.hasQueryItem(QStringLiteral("vote_count.gte"));
        return FakeReply::json(page({item(popular ? 3 : 2)})).delayed(popular ? 0 : 200);
    });
    const HomeOutcome out = load();
    ASSERT_TRUE(out.data);
    EXPECT_EQ(idsOf(out.data->trending), (QList<qint64>{1}));
    EXPECT_EQ(idsOf(out.data->indiaTopMovies), (QList<qint64>{2}));
    EXPECT_EQ(idsOf(out.data->popularMovies), (QList<qint64>{3}));
    EXPECT_EQ(idsOf(out.data->popularSeries), (QList<qint64>{4}));
}

TEST(MediaListResponse, ReadsResultsWithTheDefaultTypeAndChecksTheNumbers) {
    engine::ValueMap json;
    json.insert(QStringLiteral("page"), 2);
    engine::ValueList results{engine::Value(item(5)), engine::Value(item(6, {}, "movie"))};
    json.insert(QStringLiteral("results"), results);
    // "tv" is the default type: item 5 has no media_type and takes it, while item 6 keeps "movie".
    const MediaListResponse r = MediaListResponse::fromJson(json, QStringLiteral("tv"));
    ASSERT_EQ(r.results.size(), 2);
    EXPECT_EQ(r.results.at(0).mediaType(), QStringLiteral("tv"));
    EXPECT_EQ(r.results.at(1).mediaType(), QStringLiteral("movie"));

    // An empty map reads as no results rather than as an error.
    EXPECT_TRUE(MediaListResponse::fromJson({}, QStringLiteral("movie")).results.isEmpty());
    // total_pages given as the text "3" fails the number check, so reading throws ModelReadError.
    json.insert(QStringLiteral("total_pages"), QStringLiteral("3"));
    EXPECT_THROW(MediaListResponse::fromJson(json, QStringLiteral("movie")), ModelReadError);
}

}  // namespace
