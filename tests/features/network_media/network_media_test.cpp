/*
 * Checks how the network media repository turns a service name, page and media type into one
 * discover request against the loopback movie-database fake, and how the bloc moves between series
 * and films. The fixture routes both discover paths to a two-entry page whose second entry has no
 * poster, so each successful fetch yields exactly one item. The tests read the fake's request log
 * to see which filter, id and page were sent. The bloc test sends events and spins the event loop
 * until the expected loaded state appears.
 */
#include "features/network_media/data/network_media_repository.h"
#include "features/network_media/presentation/network_media_bloc.h"

#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/constants/api_constants.h"
#include "support/storage_test_support.h"

#include <QUrlQuery>

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;

// Builds a page of two entries with ids firstId and firstId + 1, where only the first has a
// poster; pageBody(100) gives 100 with "/s.jpg" and 101 with a null poster, and only 100 survives
// the repository's reading.
QByteArray pageBody(int firstId) {
    return QStringLiteral(R"({"page":1,"results":[{"id":%1,"name":"S%1","poster_path":"/s.jpg"},)"
                          R"({"id":%2,"name":"No poster","poster_path":null}]})")
        .arg(firstId)
        .arg(firstId + 1)
        .toUtf8();
}

// Yields an empty string both for an absent key and for an empty value, so the test checks
// hasQueryItem separately before comparing an id that may be empty.
QString query(const FakeRequest &r, const char *key) { return r.query.queryItemValue(QString::fromLatin1(key)); }

class NetworkMediaTest : public apitest::ApiFixture {
protected:
    // Films answer with ids 100/101 and series with 200/201, so the first item's id shows which
    // discover path produced a page.
    void SetUp() override {
        ApiFixture::SetUp();
        tmdb().route("GET", QStringLiteral("/3/discover/movie"), FakeReply::json(pageBody(100)));
        tmdb().route("GET", QStringLiteral("/3/discover/tv"), FakeReply::json(pageBody(200)));
    }

    // Builds a fresh repository on each call, so no state is carried from one fetch to the next.
    std::shared_ptr<NetworkMediaRepository> repository() {
        return std::make_shared<NetworkMediaRepository>(std::shared_ptr<ApiClient>(client()));
    }
    // Runs the repository's asynchronous fetch to completion and returns the items it produced.
    QList<MediaListModel> fetch(const char *name, int page, const char *type) {
        return storagetest::run(
            repository()->fetchMediaByNetwork(QString::fromUtf8(name), page, QString::fromLatin1(type)));
    }
    QList<FakeRequest> discover(const char *type) {
        return tmdb().requestsTo(QStringLiteral("/3/discover/") + QString::fromLatin1(type));
    }
};

TEST_F(NetworkMediaTest, AsksByTheServicesIdForTheType) {
    struct Case {
        const char *name;
        const char *type;
        int page;
        const char *path;
        const char *filter;
        const char *id;
    };
    // Series filter by network and films by watch provider, with a different id for the same
    // service; an unknown name still sends the filter key, only with an empty value.
    const Case cases[] = {
        {"Netflix", "tv", 1, "tv", "with_networks", "213"},
        {"Netflix", "movie", 2, "movie", "with_watch_providers", "8"},  // the film provider id differs
        {"nEtFlIx", "tv", 1, "tv", "with_networks", "213"},             // the name is matched ignoring case
        {"amazon prime", "movie", 1, "movie", "with_watch_providers", "119"},
        {"Unknown Service", "tv", 1, "tv", "with_networks", ""},  // not in the table: asked with an empty id
        {"Unknown Service", "movie", 1, "movie", "with_watch_providers", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.type);
        // Without clearing, the log would still hold the earlier cases' requests and the size
        // check below would fail.
        tmdb().clearLog();
        const auto page = fetch(c.name, c.page, c.type);
        const auto sent = discover(c.path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].query.hasQueryItem(QString::fromLatin1(c.filter)));
        EXPECT_EQ(query(sent[0], c.filter), QString::fromLatin1(c.id));
        EXPECT_EQ(query(sent[0], "page"), QString::number(c.page));
        // Only film requests are expected to carry the region.
        if (QByteArray(c.type) == "movie") {
            EXPECT_EQ(query(sent[0], "watch_region"), QStringLiteral("IN"));
        }
        ASSERT_EQ(page.size(), 1);  // the entry without a poster is left out
        EXPECT_EQ(page[0].mediaType(), QString::fromLatin1(c.type));
    }
}

TEST_F(NetworkMediaTest, FailuresGiveAnEmptyPage) {
    for (FakeReply reply : {FakeReply::json(QByteArray("{}"), 500), FakeReply::drop(),
                            FakeReply::json(QByteArray(R"({"results":"none"})"))}) {
        tmdb().route("GET", QStringLiteral("/3/discover/tv"), reply);
        EXPECT_TRUE(fetch("Netflix", 1, "tv").isEmpty());
    }
}

// The first fetch carries no media type and is expected to land on series; switching to films and
// then fetching initially again must return to series.
TEST_F(NetworkMediaTest, HolderOpensOnSeriesAndReturnsToSeriesOnRefresh) {
    NetworkMediaBloc bloc(repository());
    const auto loaded = [&] { return std::get_if<NetworkMediaLoaded>(&bloc.state()); };

    bloc.add(NetworkMediaFetchInitial{QStringLiteral("netflix"), QStringLiteral("Netflix")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return loaded() != nullptr; }, 15000));
    EXPECT_EQ(loaded()->mediaType, QStringLiteral("tv"));
    EXPECT_EQ(loaded()->networkName, QStringLiteral("netflix"));
    EXPECT_EQ(loaded()->title, QStringLiteral("Netflix"));
    ASSERT_EQ(discover("tv").size(), 1);
    EXPECT_EQ(query(discover("tv")[0], "with_networks"), QStringLiteral("213"));

    bloc.add(NetworkMediaTypeChanged{QStringLiteral("movie")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return loaded() && loaded()->mediaType == QStringLiteral("movie"); },
                                       15000));
    ASSERT_EQ(discover("movie").size(), 1);
    EXPECT_EQ(query(discover("movie")[0], "with_watch_providers"), QStringLiteral("8"));
    EXPECT_EQ(loaded()->items.first().id(), 100);

    // The log is not cleared between events, so the second series request makes two logged calls,
    // and the first item 200 comes from the series route.
    bloc.add(NetworkMediaFetchInitial{QStringLiteral("netflix"), QStringLiteral("Netflix")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return loaded() && loaded()->mediaType == QStringLiteral("tv"); },
                                       15000));
    EXPECT_EQ(discover("tv").size(), 2);
    EXPECT_EQ(loaded()->items.first().id(), 200);
}

}  // namespace
