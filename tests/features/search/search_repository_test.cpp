// SearchRepository against the loopback movie-database fake: which entries survive, how they map, page order,
// failures, the cache rule and the query's encoding.
#include "search_test_support.h"

#include "features/search/data/search_repository.h"

#include <QUrl>

#include <algorithm>

namespace {

using engine::Value;
using engine::ValueList;
using fakes::FakeReply;
using fakes::FakeRequest;
using searchtest::entry;
using searchtest::idsOf;
using searchtest::page;
using searchtest::pageOf;
using searchtest::kSearchPath;

class SearchRepositoryTest : public searchtest::SearchApiFixture {
protected:
    // Each repository reads the fixture's clockNow as the present, so the date filter below
    // compares against 2024-05-01 15:00.
    std::unique_ptr<SearchRepository> makeRepository() {
        return std::make_unique<SearchRepository>(std::shared_ptr<ApiClient>(client()), [this] { return clockNow; });
    }
    // A fresh repository for each call, run to its end, so nothing carries over between calls
    // except the client's cache.
    QList<MediaListModel> search(const QString &query) {
        auto repository = makeRepository();
        return storagetest::run(repository->search(query));
    }

    // 2024-05-01 15:00 local time.
    QDateTime clockNow = QDateTime(QDate(2024, 5, 1), QTime(15, 0));
};

// --- Which entries a search page can show ---

struct FilterCase {
    // Named so a failing row is reported by its description.
    const char *name;
    const char *json;  // the entry without its id
    // Whether the entry should survive the filter.
    bool kept;
};

// The table's rules: a film is judged by release_date, a series by first_air_date; the date must
// parse exactly (no blanks, no other format) and not lie after the clock, so a same-day date is
// kept and 16:00 that day is not; a title needs a poster_path or profile_path that is not null, an
// empty one counting; a person needs either image; other or missing media types are dropped.
TEST_F(SearchRepositoryTest, FilterKeepsReleasedTitlesAndPeopleWithAnImage) {
    const FilterCase table[] = {
        {"film released today, empty poster path", R"("media_type":"movie","poster_path":"","release_date":"2024-05-01")", true},
        {"film released earlier today", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"2024-05-01T09:30:00")", true},
        {"film released last year", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"2023-11-20")", true},
        {"film dated tomorrow", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"2024-05-02")", false},
        {"film later today", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"2024-05-01T16:00:00")", false},
        {"film with empty date", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"")", false},
        {"film with blank date", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"   ")", false},
        {"film with unparseable date", R"("media_type":"movie","poster_path":"/a.jpg","release_date":"May 2024")", false},
        {"film with blanks around its date", R"("media_type":"movie","poster_path":"/a.jpg","release_date":" 2024-04-01 ")", false},
        {"film with null date", R"("media_type":"movie","poster_path":"/a.jpg","release_date":null)", false},
        {"film judged by release_date only", R"("media_type":"movie","poster_path":"/a.jpg","first_air_date":"2020-01-01")", false},
        {"film with null poster", R"("media_type":"movie","poster_path":null,"release_date":"2020-01-01")", false},
        {"film without any image key", R"("media_type":"movie","release_date":"2020-01-01")", false},
        {"film with only a profile path", R"("media_type":"movie","profile_path":"/p.jpg","release_date":"2020-01-01")", true},
        {"series by first_air_date", R"("media_type":"tv","poster_path":"/s.jpg","first_air_date":"2020-01-01")", true},
        {"series with only release_date", R"("media_type":"tv","poster_path":"/s.jpg","release_date":"2020-01-01")", false},
        {"series airing tomorrow", R"("media_type":"tv","poster_path":"/s.jpg","release_date":"2020-01-01","first_air_date":"2024-05-02")", false},
        {"person with profile", R"("media_type":"person","profile_path":"/p.jpg")", true},
        {"person with empty profile path", R"("media_type":"person","profile_path":"")", true},
        {"person with only a poster path", R"("media_type":"person","poster_path":"/x.jpg","profile_path":null)", true},
        {"person without image", R"("media_type":"person","profile_path":null,"name":"Nobody")", false},
        {"other media type with image", R"("media_type":"collection","poster_path":"/c.jpg","release_date":"2020-01-01")", false},
        {"no media type", R"("poster_path":"/c.jpg","release_date":"2020-01-01")", false},
        {"null media type", R"("media_type":null,"poster_path":"/c.jpg","release_date":"2020-01-01")", false},
    };
    ValueList results;
    QList<qint64> expected;
    qint64 id = 0;
    for (const FilterCase &c : table) {
        // Ids run 1 to 24 in table order, so case i has id i + 1.
        results.append(entry(++id, c.json));
        if (c.kept) expected.append(id);
    }
    // Page 2 is empty, so page 1 alone decides what is kept.
    routePages(page(results), page({}));

    const QList<MediaListModel> items = search(QStringLiteral("dune"));
    const QList<qint64> kept = idsOf(items);
    // Checked case by case first so a failure names its row; the final comparison also fixes the
    // order.
    for (qsizetype i = 0; i < qsizetype(std::size(table)); ++i)
        EXPECT_EQ(kept.contains(i + 1), table[i].kept) << table[i].name;
    EXPECT_EQ(kept, expected);
}

TEST_F(SearchRepositoryTest, KeptTitlesAreReadWholeAndAnEmptyPosterPathStaysPresent) {
    // Entry 3 is kept through its profile path, the case the filter table also covers.
    routePages(page({entry(1, R"("media_type":"movie","title":"Dune","poster_path":"","release_date":"2021-09-15","vote_average":7.8)"),
                     entry(2, R"("media_type":"tv","name":"Dune: Prophecy","poster_path":"/p.jpg","first_air_date":"2024-04-01")"),
                     entry(3, R"("media_type":"movie","title":"Dune Sketch","profile_path":"/x.jpg","release_date":"2020-01-01")")}),
               page({}));
    const QList<MediaListModel> items = search(QStringLiteral("dune"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].title(), QStringLiteral("Dune"));
    EXPECT_EQ(items[0].posterPath(), QString());  // present, though empty
    EXPECT_EQ(items[0].mediaType(), QStringLiteral("movie"));
    EXPECT_DOUBLE_EQ(items[0].voteAverage(), 7.8);
    EXPECT_EQ(items[1].title(), QStringLiteral("Dune: Prophecy"));
    EXPECT_EQ(items[1].mediaType(), QStringLiteral("tv"));
    EXPECT_EQ(items[1].releaseDate(), QStringLiteral("2024-04-01"));
    EXPECT_FALSE(items[2].posterPath().has_value());  // a film's profile path is no poster
}

// A person with a null name gets "Unknown", a missing department "Acting", a null or missing
// popularity 0; adult reads false even when the entry says true, and dated, vote and episode
// fields stay empty or zero.
TEST_F(SearchRepositoryTest, PeopleMapToListItemsWithDefaults) {
    routePages(page({entry(7, R"("media_type":"person","name":null,"profile_path":"/p.jpg","popularity":null)"),
                     entry(8, R"("media_type":"person","name":"Ann Lee","known_for_department":"Directing","poster_path":"/x.jpg","popularity":12.5,"adult":true)"),
                     entry(9, R"("media_type":"person","profile_path":"/q.jpg","popularity":3)")}),
               page({}));
    // All three people carry a profile or poster path, so all are kept.
    const QList<MediaListModel> items = search(QStringLiteral("lee"));
    ASSERT_EQ(items.size(), 3);

    const MediaListModel &unnamed = items[0];
    EXPECT_EQ(unnamed.id(), 7);
    EXPECT_EQ(unnamed.mediaType(), QStringLiteral("person"));
    EXPECT_EQ(unnamed.title(), QStringLiteral("Unknown"));
    EXPECT_EQ(unnamed.overview(), QStringLiteral("Acting"));
    EXPECT_EQ(unnamed.posterPath(), QStringLiteral("/p.jpg"));
    EXPECT_DOUBLE_EQ(unnamed.popularity(), 0.0);
    EXPECT_FALSE(unnamed.adult());
    EXPECT_TRUE(unnamed.genreIds().isEmpty());
    EXPECT_DOUBLE_EQ(unnamed.voteAverage(), 0.0);
    EXPECT_EQ(unnamed.voteCount(), 0);
    for (const auto &absent : {unnamed.backdropPath(), unnamed.originalLanguage(), unnamed.originalTitle(),
                               unnamed.releaseDate()})
        EXPECT_FALSE(absent.has_value());
    // Each of these must test false, so none is set for a person.
    EXPECT_FALSE(unnamed.seasonNumber() || unnamed.episodeNumber() || unnamed.lastWatchedAt());

    EXPECT_EQ(items[1].title(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(items[1].overview(), QStringLiteral("Directing"));
    EXPECT_FALSE(items[1].posterPath().has_value());  // a poster path is no profile picture
    // Entry 8 says adult true, yet the item reads false.
    EXPECT_FALSE(items[1].adult());
    EXPECT_DOUBLE_EQ(items[1].popularity(), 12.5);

    EXPECT_EQ(items[2].title(), QStringLiteral("Unknown"));
    // An integer popularity reads as a double.
    EXPECT_DOUBLE_EQ(items[2].popularity(), 3.0);
}

// --- Two pages together, page 1 first ---

TEST_F(SearchRepositoryTest, PageOneComesFirstWhateverTheArrivalOrderWithoutDeDuplication) {
    // Page 1 holds twenty films, page 2 four more and film 5 again.
    ValueList first;
    for (qint64 id = 1; id <= 20; ++id) first.append(searchtest::film(id));
    ValueList second;
    for (qint64 id = 101; id <= 104; ++id) second.append(searchtest::film(id));
    second.append(searchtest::film(5));  // listed on both pages
    // Page 1 is held until page 2 has been answered.
    auto pageOne = std::make_shared<fakes::FakeHold>();
    FakeReply held = FakeReply::json(page(first));
    // Page 1 is held while page 2 answers at once, so the pages finish in reverse order.
    routePages(held.heldBy(pageOne), FakeReply::json(page(second)));
    // Used below to count the search requests the client has had answered.
    apitest::ClientLog log;
    auto repository = makeRepository();
    storagetest::Outcome<QList<MediaListModel>> outcome;
    storagetest::capture(repository->search(QStringLiteral("dune")), &outcome);
    // Page 2 is answered and page 1 is waiting; the search must still be open, since it needs both
    // pages.
    ASSERT_TRUE(testsupport::spinUntil([&] { return pageOne->waiting() == 1 && log.answered(kSearchPath) == 1; }, 15000));
    EXPECT_FALSE(outcome.done);
    pageOne->release();
    ASSERT_TRUE(testsupport::spinUntil([&] { return outcome.done; }, 15000));
    ASSERT_FALSE(outcome.error);

    const QList<qint64> ids = idsOf(*outcome.value);
    QList<qint64> expected;
    for (qint64 id = 1; id <= 20; ++id) expected.append(id);
    // Page 2 follows page 1 whole, so film 5 appears twice.
    expected << 101 << 102 << 103 << 104 << 5;
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(tmdb().requestsTo(kSearchPath).size(), 2);
}

TEST_F(SearchRepositoryTest, PageTwoIsRequestedWhilePageOneIsUnanswered) {
    tmdb().route("GET", kSearchPath, [](const FakeRequest &request) {
        // Page 1 never answers; page 2 does at once.
        return pageOf(request) == 1 ? FakeReply::hang() : FakeReply::json(page({searchtest::film(2)}));
    });
    auto repository = makeRepository();
    storagetest::Outcome<QList<MediaListModel>> outcome;
    storagetest::capture(repository->search(QStringLiteral("dune")), &outcome);

    // Both requests arrive while page 1 hangs, so page 2 was not waiting on it.
    EXPECT_TRUE(testsupport::spinUntil([&] { return tmdb().requestsTo(kSearchPath).size() == 2; }));
    EXPECT_FALSE(outcome.done);
    // Page 1's connection closes without an answer: the client sends it again, and this time it is answered.
    tmdb().route("GET", kSearchPath, [](const FakeRequest &request) {
        return FakeReply::json(page({searchtest::film(pageOf(request) == 1 ? 1 : 2)}));
    });
    tmdb().closeConnections();
    ASSERT_TRUE(testsupport::spinUntil([&] { return outcome.done; }, 15000));
    EXPECT_FALSE(outcome.error);
    // Film 1 from the resent page 1 comes first, film 2 from page 2 after.
    EXPECT_EQ(idsOf(*outcome.value), (QList<qint64>{1, 2}));
}

// --- Failures end in an empty list ---

TEST_F(SearchRepositoryTest, OneFailingPageEmptiesTheWholeAnswer) {
    // One reply per case for the failing page; the other page is answered well.
    const struct {
        const char *name;
        int failingPage;
        FakeReply reply;
    } table[] = {
        {"page 2 server error", 2, FakeReply::json(QByteArray(R"({"status_message":"boom"})"), 500)},
        {"page 2 connection dropped", 2, FakeReply::drop()},
        {"page 2 cut off", 2, FakeReply::cutOff(page({searchtest::film(9)}).toJsonText())},
        {"page 1 not found", 1, FakeReply::json(QByteArray("{}"), 404)},
    };
    for (const auto &c : table) {
        const FakeReply good = FakeReply::json(page({searchtest::film(1), searchtest::film(2)}));
        // c is captured by reference and good by copy; the route is replaced before each case's
        // search.
        tmdb().route("GET", kSearchPath, [&c, good](const FakeRequest &request) {
            return pageOf(request) == c.failingPage ? c.reply : good;
        });
        // Any failure on either page, even after the other gave films, ends in an empty list
        // rather than a partial one.
        EXPECT_TRUE(search(QStringLiteral("dune")).isEmpty()) << c.name;
    }
}

// Unlike a failure, a second page with no results in it, including a 202 that does carry results,
// adds nothing, and page 1's film still comes back.
TEST_F(SearchRepositoryTest, AnAnswerWithoutResultsAddsNothingAndTheOtherPageCounts) {
    const struct {
        const char *name;
        FakeReply second;
    } table[] = {
        {"accepted, not OK", FakeReply::json(page({searchtest::film(9)}), 202)},
        {"empty body", FakeReply::empty(200)},
        {"no content", FakeReply::empty(204)},
        {"no results key", FakeReply::json(QByteArray(R"({"page":2})"))},
        {"null results", FakeReply::json(QByteArray(R"({"page":2,"results":null})"))},
    };
    for (const auto &c : table) {
        routePages(FakeReply::json(page({searchtest::film(1)})), c.second);
        EXPECT_EQ(idsOf(search(QStringLiteral("dune"))), QList<qint64>{1}) << c.name;
    }
}

// A value of the wrong type anywhere on page 2, down to one field of one entry, empties the whole
// answer, page 1's film included.
TEST_F(SearchRepositoryTest, OneMalformedValueEmptiesTheWholeAnswer) {
    const struct {
        const char *name;
        QByteArray secondBody;
    } table[] = {
        {"body is text", "not json at all"},
        {"body is a list", "[1,2]"},
        {"results is a map", R"({"results":{}})"},
        {"entry is a number", R"({"results":[1]})"},
        {"media type is a number", R"({"results":[{"id":3,"media_type":5,"poster_path":"/a.jpg"}]})"},
        {"release date is a number", R"({"results":[{"id":3,"media_type":"movie","poster_path":"/a.jpg","release_date":20200101}]})"},
        {"person id is a text", R"({"results":[{"id":"3","media_type":"person","profile_path":"/a.jpg"}]})"},
        {"person name is a number", R"({"results":[{"id":3,"media_type":"person","profile_path":"/a.jpg","name":4}]})"},
        {"person profile path is a number", R"({"results":[{"id":3,"media_type":"person","profile_path":4}]})"},
        {"person department is a list", R"({"results":[{"id":3,"media_type":"person","profile_path":"/a.jpg","known_for_department":[]}]})"},
        {"person popularity is a text", R"({"results":[{"id":3,"media_type":"person","profile_path":"/a.jpg","popularity":"high"}]})"},
        {"film title is a number", R"({"results":[{"id":3,"media_type":"movie","poster_path":"/a.jpg","release_date":"2020-01-01","title":1}]})"},
    };
    for (const auto &c : table) {
        routePages(FakeReply::json(page({searchtest::film(1)})), FakeReply::json(c.secondBody));
        EXPECT_TRUE(search(QStringLiteral("dune")).isEmpty()) << c.name;
    }
}

// --- The cache rule by the query's length ---

TEST_F(SearchRepositoryTest, BlankQueryMakesNoRequest) {
    // The route has films, so an empty answer can only mean no request was made.
    routePages(page({searchtest::film(1)}), page({}));
    // Empty or only whitespace, each gives an empty list.
    for (const char *blank : {"", "   ", "\t\n "}) EXPECT_TRUE(search(QString::fromUtf8(blank)).isEmpty()) << blank;
    EXPECT_TRUE(tmdb().requestsTo(kSearchPath).isEmpty());
}

// Three characters: replies with max-age 600 go into the client's store, one entry per page.
TEST_F(SearchRepositoryTest, ShortQueriesUseTheClientCacheAndCachedPagesCount) {
    routePages(FakeReply::json(page({searchtest::film(1)})).maxAge(600),
               FakeReply::json(page({searchtest::film(2)})).maxAge(600));
    EXPECT_EQ(idsOf(search(QStringLiteral("abc"))), (QList<qint64>{1, 2}));
    EXPECT_EQ(store->size(), 2);

    // Served from the cache (status 304): no new request, same results.
    EXPECT_EQ(idsOf(search(QStringLiteral("abc"))), (QList<qint64>{1, 2}));
    // Still the first two requests: the second search took both pages from the store.
    EXPECT_EQ(tmdb().requestsTo(kSearchPath).size(), 2);
}

// Four characters skip the store both ways: nothing is saved, and each of the two searches asks
// for both pages again.
TEST_F(SearchRepositoryTest, QueriesOfFourCharactersBypassTheCacheOnBothPages) {
    routePages(FakeReply::json(page({searchtest::film(1)})).maxAge(600),
               FakeReply::json(page({searchtest::film(2)})).maxAge(600));
    EXPECT_EQ(idsOf(search(QStringLiteral("abcd"))), (QList<qint64>{1, 2}));
    EXPECT_EQ(idsOf(search(QStringLiteral("abcd"))), (QList<qint64>{1, 2}));
    // No store entry, even though the replies allowed caching.
    EXPECT_EQ(store->size(), 0);
    const QList<FakeRequest> requests = tmdb().requestsTo(kSearchPath);
    ASSERT_EQ(requests.size(), 4);
    QList<int> pages;
    for (const FakeRequest &r : requests) pages.append(pageOf(r));
    // Sorted because the two pages of a search can arrive in either order.
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (QList<int>{1, 1, 2, 2}));
}

// --- The query stays one query value ---

TEST_F(SearchRepositoryTest, QueryTextNeverAddsOrChangesParameters) {
    routePages(page({searchtest::film(1)}), page({}));
    // Each text holds a character with a meaning in URLs: &, #, /, ?, %, + or non-ASCII letters.
    const char *table[] = {"a&include_adult=true", "x#fragment", "a b/c?page=9", "50% ünï+plus", "abc&"};
    for (const char *text : table) {
        // Cleared so each text's two requests are counted alone.
        tmdb().clearLog();
        const QString query = QString::fromUtf8(text);
        search(query);
        const QList<FakeRequest> requests = tmdb().requestsTo(kSearchPath);
        ASSERT_EQ(requests.size(), 2) << text;
        for (const FakeRequest &r : requests) {
            QStringList keys;
            for (const auto &item : r.query.queryItems()) keys.append(item.first);
            // Exactly these three keys in this order: the text added none.
            EXPECT_EQ(keys, (QStringList{"query", "page", "include_adult"})) << text;
            // Fully decoded, the query item gives back the typed text unchanged.
            EXPECT_EQ(r.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), query) << text;
            // include_adult stays false whatever the text carries.
            EXPECT_EQ(r.query.queryItemValue(QStringLiteral("include_adult")), QStringLiteral("false")) << text;
        }
    }
}

}  // namespace
