/*
 * Checks the genre listing repository and bloc against a fake movie database: the repository
 * fetches discover pages through the fixture's client, and each test reads the requests it sent
 * from the fake's log. Every served page holds entries with posters plus one without, so tests can
 * see that entries with no poster are dropped. SetUp pins the clock that ApiConstants reads and
 * TearDown clears it, so an address built inside a test matches the one the repository sent. Bloc
 * tests send events, then spin the event loop until the loaded state has settled.
 */
#include "features/genre_media/data/genre_media_repository.h"
#include "features/genre_media/presentation/genre_media_bloc.h"

#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/constants/api_constants.h"
#include "support/storage_test_support.h"

#include <QUrlQuery>

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;

// A discover answer: entries with posters for `ids`, plus one without a poster.
QByteArray pageBody(std::initializer_list<int> ids) {
    // Commas go only between entries, so pageBody({}) gives a list holding just the poster-less
    // entry 999, and pageBody({11, 12}) gives 11, 12 and then 999.
    QByteArray results;
    for (int id : ids) {
        if (!results.isEmpty()) results += ',';
        results += QStringLiteral(R"({"id":%1,"title":"T%1","poster_path":"/p%1.jpg"})").arg(id).toUtf8();
    }
    if (!results.isEmpty()) results += ',';
    results += R"({"id":999,"title":"No poster"})";
    // total_pages is always 50, so in the bloc test page 3 still reports more pages; only its lack
    // of poster entries can end the listing there.
    return "{\"page\":1,\"total_pages\":50,\"results\":[" + results + "]}";
}

// A 200 answer whose body is plain text, used to check that a body that is not JSON gives an empty
// page.
FakeReply textReply(const QByteArray &text) {
    FakeReply reply = FakeReply::empty(200);
    reply.body = text;
    reply.header("Content-Type", "text/plain");
    return reply;
}

class GenreMediaTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ApiConstants::setClock([] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0)); });
    }
    void TearDown() override {
        ApiConstants::setClock({});
        ApiFixture::TearDown();
    }

    std::shared_ptr<GenreMediaRepository> repository() {
        // Each call builds a new repository over the fixture's client, so two fetches share
        // nothing except what that client holds.
        return std::make_shared<GenreMediaRepository>(std::shared_ptr<ApiClient>(client()));
    }
    QList<MediaListModel> fetch(qint64 genre, int page, const char *type) {
        // storagetest::run waits for the asynchronous fetch and returns its list.
        return storagetest::run(repository()->fetchMediaByGenre(genre, page, QString::fromLatin1(type)));
    }
    QList<FakeRequest> discover(const char *type) {
        return tmdb().requestsTo(QStringLiteral("/3/discover/") + QString::fromLatin1(type));
    }
    // Serves pageBody(ids of the page) for films and series; page N holds ids N*10+1 and N*10+2.
    void servePages(int lastPage) {
        // Both routes hold the same handler, so films and series get the same ids. For
        // servePages(2): page 1 gives 11 and 12, page 2 gives 21 and 22, and page 3 gives only the
        // poster-less 999.
        for (const char *type : {"movie", "tv"}) {
            tmdb().route("GET", QStringLiteral("/3/discover/") + QString::fromLatin1(type),
                         [lastPage](const FakeRequest &r) {
                             const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
                             if (page > lastPage) return FakeReply::json(pageBody({}));
                             return FakeReply::json(pageBody({page * 10 + 1, page * 10 + 2}));
                         });
        }
    }
};

QString query(const FakeRequest &r, const char *key) { return r.query.queryItemValue(QString::fromLatin1(key)); }

TEST_F(GenreMediaTest, AddressOfEachGenreAndType) {
    servePages(5);
    struct Case {
        qint64 genre;
        const char *type;
        int page;
        const char *path;
        const char *withGenres;
    };
    // In these cases, series under Action (28) expect with_genres 10759 and series under Science
    // Fiction (878) expect 10765, while Comedy (35) and films keep their own id.
    const Case cases[] = {
        {28, "movie", 1, "movie", "28"},
        {28, "tv", 1, "tv", "10759"},    // Action asks its series counterpart
        {878, "tv", 3, "tv", "10765"},   // and Science Fiction
        {878, "movie", 2, "movie", "878"},
        {35, "tv", 1, "tv", "35"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.withGenres);
        // Clearing the log keeps earlier cases out of discover(c.path), so the size check sees
        // only this case's request.
        tmdb().clearLog();
        const auto page = fetch(c.genre, c.page, c.type);
        const auto sent = discover(c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, QByteArray("GET"));
        EXPECT_EQ(query(sent[0], "with_genres"), QString::fromLatin1(c.withGenres));
        EXPECT_EQ(query(sent[0], "page"), QString::number(c.page));
        const QUrl built(ApiConstants::discoverByGenre(c.genre, c.page, QString::fromLatin1(c.type)));
        // The whole decoded query is compared, so any parameter beyond with_genres and page must
        // also match what discoverByGenre builds.
        EXPECT_EQ(sent[0].query.toString(QUrl::FullyDecoded), QUrlQuery(built).toString(QUrl::FullyDecoded));
        ASSERT_EQ(page.size(), 2);  // the entry without a poster is left out
        // For the case {878, "tv", 3} the first entry is 3*10+1 = 31, tagged with the requested
        // type.
        EXPECT_EQ(page[0].id(), c.page * 10 + 1);
        EXPECT_EQ(page[0].mediaType(), QString::fromLatin1(c.type));
    }
}

TEST_F(GenreMediaTest, EveryPageComesFromTheNetwork) {
    // The answer allows caching for an hour, yet both fetches must reach the network; the log
    // shows two requests.
    tmdb().route("GET", QStringLiteral("/3/discover/movie"), FakeReply::json(pageBody({1})).maxAge(3600));
    EXPECT_EQ(fetch(28, 1, "movie").size(), 1);
    EXPECT_EQ(fetch(28, 1, "movie").size(), 1);
    EXPECT_EQ(discover("movie").size(), 2);
}

TEST_F(GenreMediaTest, AnythingButAnAnswerWithItemsGivesAnEmptyPage) {
    struct Case {
        const char *name;
        FakeReply reply;
    };
    // Wrong statuses (even with a good body), missing, null or non-list results, non-JSON or empty
    // bodies, a dropped connection and a truncated body must all give an empty list, not a
    // failure.
    const Case cases[] = {
        {"201", FakeReply::json(pageBody({1}), 201)},
        {"no results", FakeReply::json(QByteArray(R"({"page":1,"total_pages":3})"))},
        {"null results", FakeReply::json(QByteArray(R"({"results":null})"))},
        {"results not a list", FakeReply::json(QByteArray(R"({"results":{"id":1}})"))},
        {"not JSON", textReply("results")},
        {"no body", FakeReply::empty(200)},
        {"404", FakeReply::json(QByteArray(R"({"status_message":"nope"})"), 404)},
        {"500", FakeReply::json(pageBody({1}), 500)},
        {"connection dropped", FakeReply::drop()},
        {"cut off", FakeReply::cutOff(pageBody({1, 2, 3}))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tmdb().route("GET", QStringLiteral("/3/discover/movie"), c.reply);
        EXPECT_TRUE(fetch(28, 1, "movie").isEmpty());
    }
}

TEST_F(GenreMediaTest, HolderOverTheServiceListsFilmsThenSeriesThenFilmsAgain) {
    servePages(2);
    GenreMediaBloc bloc(repository());
    StateRecorder recorder(bloc);
    // settled waits for isLoadingMore to go false, because a loaded state with that flag set is
    // still waiting for a page.
    const auto loaded = [&] { return std::get_if<GenreMediaLoaded>(&bloc.state()); };
    const auto settled = [&] { return loaded() && !loaded()->isLoadingMore; };

    bloc.add(GenreMediaFetchInitial{28, QStringLiteral("Action")});
    ASSERT_TRUE(testsupport::spinUntil(settled, 15000));
    EXPECT_EQ(loaded()->mediaType, QStringLiteral("movie"));
    EXPECT_EQ(loaded()->genreId, 28);
    EXPECT_EQ(loaded()->items.size(), 2);

    bloc.add(GenreMediaLoadMore{});
    // Page 2 adds ids 21 and 22 to 11 and 12, giving four items.
    ASSERT_TRUE(testsupport::spinUntil([&] { return settled() && loaded()->currentPage == 2; }, 15000));
    EXPECT_EQ(loaded()->items.size(), 4);
    EXPECT_TRUE(loaded()->hasMore);
    bloc.add(GenreMediaLoadMore{});
    // Page 3 is past lastPage 2, so it adds nothing and hasMore turns false.
    ASSERT_TRUE(testsupport::spinUntil([&] { return settled() && loaded()->currentPage == 3; }, 15000));
    EXPECT_FALSE(loaded()->hasMore);  // page 3 holds no entry with a poster
    EXPECT_EQ(loaded()->items.size(), 4);

    // Changing the type must start again at page 1, and for Action series it asks with_genres
    // 10759.
    bloc.add(GenreMediaTypeChanged{QStringLiteral("tv")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return settled() && loaded()->mediaType == QStringLiteral("tv"); }, 15000));
    ASSERT_FALSE(discover("tv").isEmpty());
    EXPECT_EQ(query(discover("tv").last(), "with_genres"), QStringLiteral("10759"));
    EXPECT_EQ(query(discover("tv").last(), "page"), QStringLiteral("1"));
    for (const MediaListModel &item : loaded()->items) EXPECT_EQ(item.mediaType(), QStringLiteral("tv"));

    // After clearing the log, a new initial fetch goes back to films: exactly one movie request
    // and no series request.
    tmdb().clearLog();
    bloc.add(GenreMediaFetchInitial{28, QStringLiteral("Action")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return settled() && loaded()->mediaType == QStringLiteral("movie"); }, 15000));
    EXPECT_EQ(discover("movie").size(), 1);
    EXPECT_EQ(discover("tv").size(), 0);
}

TEST_F(GenreMediaTest, AFailedFirstPageIsAnEmptyListing) {
    // A 503 on the first page must end in a loaded state with no items and hasMore false, not in
    // an error state.
    tmdb().route("GET", QStringLiteral("/3/discover/movie"), FakeReply::json(QByteArray("{}"), 503));
    GenreMediaBloc bloc(repository());
    bloc.add(GenreMediaFetchInitial{12, QStringLiteral("Adventure")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return std::holds_alternative<GenreMediaLoaded>(bloc.state()); }, 15000));
    const auto &state = std::get<GenreMediaLoaded>(bloc.state());
    EXPECT_TRUE(state.items.isEmpty());
    EXPECT_FALSE(state.hasMore);
}

}  // namespace
