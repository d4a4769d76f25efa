// MediaDetailsRepository against the loopback movie database: details, seasons and similar titles.
#include "core/api/api_test_support.h"
#include "features/media_details/data/repositories/media_details_repository.h"

#include <QUrlQuery>

#include <functional>

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Outcome of one awaited task: the value on success, the `what()` text of a thrown
// `std::exception` otherwise, and `done` once either has been stored.
template<typename T>
struct Result {
    std::optional<T> value;
    QString error;
    bool done = false;
};

template<typename T>
QCoro::Task<void> collect(QCoro::Task<T> task, std::shared_ptr<Result<T>> out) {
    try {
        out->value = co_await std::move(task);
    } catch (const std::exception &e) {
        out->error = QString::fromUtf8(e.what());
    }
    out->done = true;
}

template<typename T>
Result<T> run(QCoro::Task<T> task) {
    auto out = std::make_shared<Result<T>>();
    collect(std::move(task), out);
    // Runs the event loop until the coroutine has finished, for at most 30000 ms; the test fails
    // on timeout, and the copy returned then has `done` false and no value.
    EXPECT_TRUE(testsupport::spinUntil([&] { return out->done; }, 30000));
    return *out;
}

// A minimal discover entry: entry(5) gives {"id": 5, "title": "T5"}, with no media type.
ValueMap entry(qint64 id) { return ValueMap{{"id", id}, {"title", QStringLiteral("T%1").arg(id)}}; }

// A discover answer for page 1 with one entry per id, in the order given.
Value page(std::initializer_list<qint64> ids) {
    ValueList results;
    for (qint64 id : ids) results.append(entry(id));
    return ValueMap{{"page", 1}, {"results", results}};
}

// Ids of the returned items in order, so tests can compare order and duplicates in one comparison.
QList<qint64> idsOf(const QList<MediaListModel> &items) {
    QList<qint64> ids;
    for (const auto &i : items) ids.append(i.id());
    return ids;
}

class MediaDetailsRepositoryTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // The repository is built over the fixture's client, which talks to the loopback movie
        // database reached through `tmdb()`.
        repository = std::make_unique<MediaDetailsRepository>(std::shared_ptr<ApiClient>(client()));
    }
    void TearDown() override {
        // The repository is released first, so it is gone before `ApiFixture::TearDown` takes down
        // what the fixture set up.
        repository.reset();
        ApiFixture::TearDown();
    }

    // Requests the loopback server logged to `/3/discover/<type>`; for example, "movie" gives the
    // requests to `/3/discover/movie`.
    QList<fakes::FakeRequest> discoverRequests(const QString &type) {
        return tmdb().requestsTo(QStringLiteral("/3/discover/") + type);
    }

    std::unique_ptr<MediaDetailsRepository> repository;
};

// Catalogue ids 5001 (a film) and 6001 (a series) are served by the loopback database itself, with
// no routes set by the test.
TEST_F(MediaDetailsRepositoryTest, ReadsTheCatalogueTitles) {
    const auto film = run(repository->getMovieDetails(5001));
    ASSERT_TRUE(film.value) << film.error.toStdString();
    EXPECT_EQ(film.value->title, QStringLiteral("Monsoon Express"));
    EXPECT_FALSE(film.value->genreNames().isEmpty());
    EXPECT_EQ(film.value->cast.size(), 15);
    // The cast is ordered, not left as served: the catalogue person tied to this film comes first
    // among the 15.
    EXPECT_EQ(film.value->cast.first().id, 9001);  // the catalogue person known for it leads
    EXPECT_FALSE(film.value->formattedRuntime().isEmpty());
    // The movie details come from one request that asks for extra sections through
    // `append_to_response`, rather than from separate requests.
    EXPECT_TRUE(tmdb().requestsTo("/3/movie/5001").first().query.hasQueryItem("append_to_response"));

    const auto series = run(repository->getSeriesDetails(6001));
    ASSERT_TRUE(series.value) << series.error.toStdString();
    // Specials (season 0) stay in the series' season list and come first; the label still reads "3
    // Seasons".
    EXPECT_EQ(series.value->seasons.first().seasonNumber, 0);
    EXPECT_EQ(series.value->seasonsLabel(), "3 Seasons");

    // The season number comes first and the series id second, as the route `/3/tv/5/season/1` for
    // `getSeasonEpisodes(1, 5)` below shows.
    const auto episodes = run(repository->getSeasonEpisodes(2, 6002));
    ASSERT_TRUE(episodes.value);
    ASSERT_GE(episodes.value->size(), 3);
    EXPECT_EQ(episodes.value->at(0).seasonNumber, 2);
    EXPECT_FALSE(episodes.value->at(0).stillUrl().isEmpty());
    // Later episodes may lack an overview or a runtime; these come back as empty text, not as a
    // failure.
    EXPECT_TRUE(episodes.value->at(1).overview.isEmpty());
    EXPECT_TRUE(episodes.value->at(2).durationText().isEmpty());
}

TEST_F(MediaDetailsRepositoryTest, DetailsFailuresNameWhatFailed) {
    // Four ways a details load fails: an HTTP error status, a body that is not an object, a field
    // of the wrong type, and a dropped connection.
    const struct { const char *name; fakes::FakeReply reply; } cases[] = {
        {"unknown title", fakes::FakeReply::json(QByteArray(R"({"status_code":34})"), 404)},
        {"not an object", fakes::FakeReply::json(QByteArray("[1,2]"))},
        {"wrong kind", fakes::FakeReply::json(QByteArray(R"({"id": 1, "adult": "no"})"))},
        {"dropped", fakes::FakeReply::drop()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both routes are set to the same reply each round, so one reply tests the movie and the
        // series paths together.
        tmdb().route("GET", "/3/movie/1", c.reply);
        tmdb().route("GET", "/3/tv/1", c.reply);
        const auto film = run(repository->getMovieDetails(1));
        EXPECT_FALSE(film.value);
        // Each failure throws, and the message starts with the operation's name whatever the
        // cause, so the text caught in `collect` names what failed.
        EXPECT_TRUE(film.error.startsWith("Failed to fetch movie details: ")) << film.error.toStdString();
        const auto series = run(repository->getSeriesDetails(1));
        EXPECT_FALSE(series.value);
        EXPECT_TRUE(series.error.startsWith("Failed to fetch TV series details: ")) << series.error.toStdString();
    }
    // The catalogue's unknown ids get the service's error form.
    EXPECT_TRUE(run(repository->getMovieDetails(999999)).error.startsWith("Failed to fetch movie details: "));
}

TEST_F(MediaDetailsRepositoryTest, SeasonFailuresGiveNoEpisodes) {
    // A season load never throws: the value is always there, and any bad episode or error status
    // leaves it empty.
    const struct { const char *name; fakes::FakeReply reply; int count; } cases[] = {
        {"two episodes", fakes::FakeReply::json(QByteArray(R"({"episodes": [{"id": 1}, {"id": 2, "vote_average": 7}]})")), 2},
        {"no episodes key", fakes::FakeReply::json(QByteArray(R"({"name": "S"})")), 0},
        {"episodes null", fakes::FakeReply::json(QByteArray(R"({"episodes": null})")), 0},
        {"a text vote fails the season", fakes::FakeReply::json(QByteArray(R"({"episodes": [{"id": 1}, {"vote_average": "7"}]})")), 0},
        {"an episode not an object", fakes::FakeReply::json(QByteArray(R"({"episodes": [{"id": 1}, 3]})")), 0},
        {"server error", fakes::FakeReply::json(QByteArray("{}"), 500), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tmdb().route("GET", "/3/tv/5/season/1", c.reply);
        const auto episodes = run(repository->getSeasonEpisodes(1, 5));
        // Asserted present even for the 500 answer, since failures come back as an empty list.
        ASSERT_TRUE(episodes.value);
        EXPECT_EQ(episodes.value->size(), c.count);
    }
}

// Which genres, page and sort the similar-titles query carries.
TEST_F(MediaDetailsRepositoryTest, SimilarTitlesQueryTable) {
    // Rows as served: id 10 with genres {28, 12, 16} sends "28|12" and page 2, id 11 with the same
    // genres sends "12|16" and page 3, the tv row for id 12 asks page 1 sorted by popularity, and
    // a cast id adds `with_cast`.
    const struct {
        qint64 id;
        QList<qint64> genres;
        std::optional<qint64> cast;
        const char *type;
        const char *withGenres;  // "" when absent
        const char *page;
        const char *sort;
    } cases[] = {
        {10, {}, std::nullopt, "movie", "", "2", "vote_average.desc"},
        {10, {28, 12}, std::nullopt, "movie", "28|12", "2", "vote_average.desc"},
        {10, {28, 12, 16}, std::nullopt, "movie", "28|12", "2", "vote_average.desc"},
        {11, {28, 12, 16}, std::nullopt, "movie", "12|16", "3", "vote_average.desc"},
        {7, {1, 2, 3, 4}, std::nullopt, "movie", "2|3", "2", "vote_average.desc"},
        {12, {18}, std::nullopt, "tv", "18", "1", "popularity.desc"},
        {13, {18}, std::nullopt, "tv", "18", "2", "vote_average.desc"},
        {13, {18}, 501, "movie", "18", "1", "vote_average.desc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // The log is cleared each row, so the single expected request is this row's.
        tmdb().clearLog();
        tmdb().route("GET", QStringLiteral("/3/discover/") + c.type, fakes::FakeReply::json(page({1, 2, 3, 4, 5})));
        const auto similar = run(repository->getSimilars(c.id, c.genres, c.cast, QString::fromLatin1(c.type)));
        ASSERT_TRUE(similar.value);
        const auto requests = discoverRequests(QString::fromLatin1(c.type));
        ASSERT_EQ(requests.size(), 1);
        const QUrlQuery &q = requests[0].query;
        // `FullyDecoded` compares the literal "|" rather than its percent-encoded form.
        EXPECT_EQ(q.queryItemValue("with_genres", QUrl::FullyDecoded), QString::fromLatin1(c.withGenres));
        EXPECT_EQ(q.queryItemValue("page"), QString::fromLatin1(c.page));
        EXPECT_EQ(q.queryItemValue("sort_by"), QString::fromLatin1(c.sort));
        EXPECT_EQ(q.hasQueryItem("with_cast"), c.cast.has_value());
    }
}

// A cast-filtered answer with fewer than five titles is followed by a second query without the
// cast. Its results are appended, and the title's own id, 9, is dropped from both. Five titles, or
// no cast given, mean one request.
TEST_F(MediaDetailsRepositoryTest, ShortCastAnswerIsFollowedByOneWithoutTheCast) {
    const struct {
        const char *name;
        std::optional<qint64> cast;
        std::initializer_list<qint64> first;
        int requests;
        QList<qint64> expected;
    } cases[] = {
        {"three with cast", 501, {1, 2, 3}, 2, {1, 2, 3, 20, 21, 22, 23, 24}},
        {"four with cast, own id in both", 501, {1, 9, 3, 4}, 2, {1, 3, 4, 20, 21, 22, 23, 24}},
        {"five with cast", 501, {1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}},
        {"three without cast", std::nullopt, {1, 2, 3}, 1, {1, 2, 3}},
        {"cast id 0 repeats the query", 0, {1}, 2, {1, 20, 21, 22, 23, 24}},
        {"duplicates stay", 501, {20}, 2, {20, 20, 21, 22, 23, 24}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tmdb().clearLog();
        const Value first = page(c.first);
        // The first request gets `first`, any later one the wider answer.
        tmdb().route("GET", "/3/discover/movie", [first, n = std::make_shared<int>(0)](const fakes::FakeRequest &) {
            if ((*n)++ == 0) return fakes::FakeReply::json(first);
            // The wider answer holds 9, the title's own id, which none of the expected lists
            // contain.
            return fakes::FakeReply::json(page({20, 21, 9, 22, 23, 24}));
        });
        const auto similar = run(repository->getSimilars(9, {18}, c.cast, "movie"));
        ASSERT_TRUE(similar.value);
        EXPECT_EQ(idsOf(*similar.value), c.expected);
        const auto requests = discoverRequests("movie");
        ASSERT_EQ(requests.size(), c.requests);
        if (c.requests == 2) {
            EXPECT_FALSE(requests[1].query.hasQueryItem("with_cast"));
        }
        // Discover entries carry no media type, so each item takes the type passed to
        // `getSimilars`.
        for (const MediaListModel &m : *similar.value) EXPECT_EQ(m.mediaType(), "movie");
    }
}

TEST_F(MediaDetailsRepositoryTest, AnyFailureGivesNoSimilarTitles) {
    // Any failure, in either request or in any one entry, yields an empty list rather than a
    // thrown error or a partial list.
    const struct { const char *name; std::function<fakes::FakeReply(const fakes::FakeRequest &)> handler; } cases[] = {
        {"first fails", [](const fakes::FakeRequest &) { return fakes::FakeReply::json(QByteArray("{}"), 500); }},
        {"second fails", [](const fakes::FakeRequest &r) {
             // Only the first request carries `with_cast`; it gets two titles, too few, so the
             // second request runs and fails.
             return r.query.hasQueryItem("with_cast") ? fakes::FakeReply::json(page({1, 2}))
                                                      : fakes::FakeReply::json(QByteArray("{}"), 500);
         }},
        {"an entry not an object", [](const fakes::FakeRequest &) {
             // Five entries would be enough to skip the second query, yet the one non-object entry
             // empties the whole result.
             return fakes::FakeReply::json(QByteArray(R"({"results": [{"id": 1}, 2, {"id": 3}, {"id": 4}, {"id": 5}]})"));
         }},
        {"an entry of the wrong kind", [](const fakes::FakeRequest &) {
             return fakes::FakeReply::json(QByteArray(R"({"results": [{"id": 1}, {"id": "x"}]})"));
         }},
        {"body not an object", [](const fakes::FakeRequest &) { return fakes::FakeReply::json(QByteArray("[]")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tmdb().route("GET", "/3/discover/tv", c.handler);
        const auto similar = run(repository->getSimilars(9, {}, 501, "tv"));
        ASSERT_TRUE(similar.value);
        EXPECT_TRUE(similar.value->isEmpty());
    }
}

TEST_F(MediaDetailsRepositoryTest, CatalogueCastNarrowsDiscoverSoTheSecondRequestShows) {
    // In the catalogue, cast 9001 narrows discover to fewer than five titles, so the second
    // request is made. The title's own id, 5001, is left out, and 5012, reached only through the
    // wider query, is included.
    const auto similar = run(repository->getSimilars(5001, {28, 53}, 9001, "movie"));
    ASSERT_TRUE(similar.value);
    EXPECT_EQ(discoverRequests("movie").size(), 2);
    EXPECT_FALSE(idsOf(*similar.value).contains(5001));
    EXPECT_TRUE(idsOf(*similar.value).contains(5012));
}

}  // namespace
