// The default answers of the fakes (the fixture catalogue) as a client sees them over HTTPS: multi-search, the
// genre and streaming-service listings, live sports and the own backend's endpoints.
#include "fakes/catalogue.h"
#include "fakes/fake_services.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslConfiguration>

#include <memory>
#include <utility>

namespace {

// Holds one reply's HTTP status and raw body. json() goes through QJsonDocument::fromJson, so a
// body that is not a JSON object (an error page, an empty 204 answer) yields an empty object, and
// the checks then fail on missing keys rather than crashing.
struct Answer {
    int status = 0;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// One FakeServices instance is shared by every test of the suite and lives from SetUpTestSuite to
// TearDownTestSuite. SetUp calls reset() on it before each test, and the backend test's check that
// exactly one analytics request was seen depends on that per-test reset.
class FakeDefaultsTest : public ::testing::Test {
protected:
    // Static, so the fakes are started once for the suite rather than once for each test; gtest
    // builds a fresh fixture object for every test, but this pointer outlives them.
    static void SetUpTestSuite() { s_services = std::make_unique<fakes::FakeServices>(); }
    static void TearDownTestSuite() { s_services.reset(); }
    void SetUp() override { s_services->reset(); }

    fakes::FakeServices &services() { return *s_services; }

    // Sends a request trusting the fakes' authority, signed as the application signs its backend requests.
    Answer send(const QByteArray &method, const QString &url, const QByteArray &body = {}) {
        // Every request is signed and sent through this one path, including those to the
        // movie-database and sports fakes, which simply carry the extra headers.
        QNetworkRequest request{QUrl(url)};
        // A copy of the default configuration is changed, so the process-wide defaults stay as
        // they were. Adding the fakes' CA certificates to the trusted list lets the TLS handshake
        // with the fakes' certificates succeed.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + services().caCertificates());
        request.setSslConfiguration(tls);
        // The timestamp is milliseconds since the epoch. It goes both into the X-Timestamp header
        // and into the signature, so the two must be built from the same value.
        const QByteArray timestamp = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        request.setRawHeader("X-Timestamp", timestamp);
        // QUrl::path() drops the query, so only the path is signed. For example,
        // tmdb("/search/multi?query=x") signs "/3/search/multi".
        request.setRawHeader("X-Signature", fakes::backendSignature(services().signingKey().toUtf8(),
                                                                    QUrl(url).path().toUtf8(), timestamp));
        // The JSON content type is set only when there is a body, so GET requests go out without a
        // Content-Type header.
        if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        // sendCustomRequest takes the verb as bytes, which lets GET and POST share this one
        // helper.
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
        // This is EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A reply that times out is still read below, and its status then shows up as a
        // failure in the caller's own checks.
        EXPECT_TRUE(testsupport::spinUntil([&] { return reply->isFinished(); }, 10000)) << qPrintable(url);
        Answer answer;
        // The status attribute is invalid when no HTTP answer arrived, so toInt() gives 0, which
        // is the same value as Answer's default.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        // A failed handshake is reported on its own line with Qt's error text, so a certificate
        // problem is not mistaken for a wrong status or body.
        EXPECT_EQ(reply->error() == QNetworkReply::SslHandshakeFailedError, false) << qPrintable(reply->errorString());
        // The reply belongs to the caller. deleteLater frees it once control returns to the event
        // loop, which spinUntil keeps running.
        reply->deleteLater();
        return answer;
    }
    Answer get(const QString &url) { return send("GET", url); }

    // Builds a movie-database URL under the API's version prefix. For example,
    // "/trending/movie/day" becomes origin + "/3/trending/movie/day".
    QString tmdb(const QString &pathAndQuery) { return services().movieDatabase().origin() + QStringLiteral("/3") + pathAndQuery; }

    // Lists the display names in result order, using "title" for films and "name" for series and
    // people. A page without "results" gives an empty list.
    static QStringList titles(const QJsonObject &page) {
        QStringList out;
        for (const QJsonValue &v : page.value(QStringLiteral("results")).toArray()) {
            const QJsonObject o = v.toObject();
            out << (o.contains(QStringLiteral("title")) ? o.value(QStringLiteral("title")) : o.value(QStringLiteral("name")))
                       .toString();
        }
        return out;
    }

private:
    static std::unique_ptr<fakes::FakeServices> s_services;
    // A new manager is made for each test, because each test gets its own fixture object.
    QNetworkAccessManager m_network;
};

// The out-of-class definition that the static member needs.
std::unique_ptr<fakes::FakeServices> FakeDefaultsTest::s_services;

// The query is upper-case, so the expected two hits show that matching ignores case. Only those
// two may match, because the set comparison is exact.
TEST_F(FakeDefaultsTest, MultiSearchMatchesTitlesNamesAndPeopleIgnoringCase) {
    // "express" is in one film's title and one person's name; "Monsoon" in films of the catalogue and of a home row.
    const QJsonObject page = get(tmdb(QStringLiteral("/search/multi?query=EXPRESS&page=1&include_adult=false"))).json();
    const QJsonArray results = page.value(QStringLiteral("results")).toArray();
    // Each hit becomes a "media_type:name" key, e.g. "movie:Monsoon Express", so films and people
    // that share a word are told apart.
    QSet<QString> found;
    for (const QJsonValue &v : results)
        found.insert(v[QStringLiteral("media_type")].toString() + QLatin1Char(':') +
                     (v[QStringLiteral("title")].isString() ? v[QStringLiteral("title")] : v[QStringLiteral("name")]).toString());
    EXPECT_EQ(found, (QSet<QString>{QStringLiteral("movie:Monsoon Express"), QStringLiteral("person:Tara Express")}));
    for (const QJsonValue &v : results) {
        if (v[QStringLiteral("media_type")].toString() == QLatin1String("person")) {
            EXPECT_TRUE(v[QStringLiteral("profile_path")].isString());
            EXPECT_FALSE(v[QStringLiteral("known_for_department")].toString().isEmpty());
        } else {
            EXPECT_TRUE(v[QStringLiteral("poster_path")].isString());
            // ISO dates compare as strings in date order, so this check rules out any release date
            // later than today.
            EXPECT_LE(v[QStringLiteral("release_date")].toString(), QDate::currentDate().toString(Qt::ISODate));
        }
    }
    EXPECT_EQ(page.value(QStringLiteral("page")).toInt(), 1);
    // A total equal to this page's count means the whole answer fit on page 1.
    EXPECT_EQ(page.value(QStringLiteral("total_results")).toInt(), results.size());

    // A title of a home row, a series, an encoded blank; the second page of a short answer is empty.
    const QStringList monsoon = titles(get(tmdb(QStringLiteral("/search/multi?query=monsoon%20&page=1"))).json());
    EXPECT_TRUE(monsoon.contains(QStringLiteral("Monsoon Orchard"))) << qPrintable(monsoon.join(u','));
    EXPECT_TRUE(monsoon.contains(QStringLiteral("Crimson Monsoon"))) << qPrintable(monsoon.join(u','));
    EXPECT_EQ(titles(get(tmdb(QStringLiteral("/search/multi?query=the%20firewall&page=1"))).json()),
              QStringList{QStringLiteral("The Firewall")});
    // Page 2 of an answer that fits on one page comes back empty rather than repeating page 1.
    EXPECT_TRUE(titles(get(tmdb(QStringLiteral("/search/multi?query=monsoon&page=2"))).json()).isEmpty());
    EXPECT_TRUE(titles(get(tmdb(QStringLiteral("/search/multi?query=zzqx&page=1"))).json()).isEmpty());
}

TEST_F(FakeDefaultsTest, GenreListingsPutTheGenreFirstAndPageThroughTheCatalogue) {
    const QString films = QStringLiteral("/discover/movie?&with_genres=27&primary_release_date.lte=2030-01-01"
                                         "&with_release_type=2|3|4|5|6&sort_by=popularity.desc&vote_count.gte=3&page=");
    const QJsonObject first = get(tmdb(films + u'1')).json();
    const QJsonArray results = first.value(QStringLiteral("results")).toArray();
    // Genre listings come in pages of ten. total_pages of at least 3 therefore means more than
    // twenty horror-eligible titles exist.
    ASSERT_EQ(results.size(), 10);
    EXPECT_GE(first.value(QStringLiteral("total_pages")).toInt(), 3);
    EXPECT_TRUE(results[0][QStringLiteral("genre_ids")].toArray().contains(27));  // horror first
    QStringList all = titles(first);
    // Walks every page that the first page announces. The summed count must equal total_results,
    // no title may appear twice, and the page after the last one must be empty.
    for (int page = 2; page <= first.value(QStringLiteral("total_pages")).toInt(); ++page) {
        const QStringList more = titles(get(tmdb(films + QString::number(page))).json());
        EXPECT_FALSE(more.isEmpty()) << page;
        all += more;
    }
    EXPECT_EQ(all.size(), first.value(QStringLiteral("total_results")).toInt());
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());  // no title twice
    EXPECT_TRUE(titles(get(tmdb(films + QString::number(first.value(QStringLiteral("total_pages")).toInt() + 1))).json())
                    .isEmpty());

    // Series by a series genre (Sci-Fi & Fantasy), from the network list the listing sends along.
    const QJsonObject series = get(tmdb(QStringLiteral("/discover/tv?&with_networks=213|1024&without_genres=10764"
                                                       "&with_genres=10765&vote_count.gte=3&page=1")))
                                   .json();
    // ASSERT guards the index below. An empty answer would otherwise make seriesResults[0] an
    // undefined value, and the genre check would fail with a misleading message.
    const QJsonArray seriesResults = series.value(QStringLiteral("results")).toArray();
    ASSERT_FALSE(seriesResults.isEmpty());
    EXPECT_TRUE(seriesResults[0][QStringLiteral("genre_ids")].toArray().contains(10765));
    EXPECT_TRUE(seriesResults[0][QStringLiteral("name")].isString());
    EXPECT_GE(series.value(QStringLiteral("total_pages")).toInt(), 2);
}

TEST_F(FakeDefaultsTest, StreamingServiceListingsPageAndDifferPerService) {
    // A shorthand that fetches a movie-database path and parses its JSON.
    const auto page = [&](const QString &query) { return get(tmdb(query)).json(); };
    const QJsonObject netflixSeries = page(QStringLiteral("/discover/tv?with_networks=213&first_air_date.lte=2030-01-01"
                                                          "&sort_by=popularity.desc&page=1"));
    const QJsonObject primeSeries = page(QStringLiteral("/discover/tv?with_networks=1024&first_air_date.lte=2030-01-01"
                                                        "&sort_by=popularity.desc&page=1"));
    EXPECT_EQ(titles(netflixSeries).size(), 10);
    EXPECT_GE(netflixSeries.value(QStringLiteral("total_pages")).toInt(), 2);
    // The two network ids must give different first pages, so a fake that ignores with_networks
    // would fail here.
    EXPECT_NE(titles(netflixSeries), titles(primeSeries));
    // Page 2 still has results when the date and sort filters are left out, so paging does not
    // depend on them.
    EXPECT_FALSE(titles(page(QStringLiteral("/discover/tv?with_networks=213&page=2"))).isEmpty());

    const QJsonObject films = page(QStringLiteral("/discover/movie?with_watch_providers=8&watch_region=IN"
                                                  "&primary_release_date.lte=2030-01-01&sort_by=popularity.desc&page=1"));
    EXPECT_EQ(titles(films).size(), 10);
    EXPECT_GE(films.value(QStringLiteral("total_pages")).toInt(), 3);
    EXPECT_TRUE(films.value(QStringLiteral("results")).toArray()[0][QStringLiteral("title")].isString());

    // The home rows still come from their own fixtures.
    EXPECT_EQ(titles(page(QStringLiteral("/discover/tv?with_origin_country=IN&with_networks=213|1024&vote_count.gte=5")))
                  .value(0),
              QStringLiteral("Golden Horizon"));
    // A listing that matches a home row's query is answered from that row's fixture, whose first
    // title is known.
    EXPECT_EQ(titles(page(QStringLiteral("/discover/movie?with_origin_country=IN&vote_count.gte=20"))).value(0),
              QStringLiteral("Desert Circuit"));
    // Trending: a full page of the catalogue's films, most popular first.
    const QJsonObject trending = page(QStringLiteral("/trending/movie/day"));
    // Trending returns twenty results, unlike the discover listings above, which return ten per
    // page.
    EXPECT_EQ(titles(trending).size(), 20);
    EXPECT_EQ(titles(trending).value(0), QStringLiteral("Monsoon Express"));
}

TEST_F(FakeDefaultsTest, EveryCatalogueTitleHasAPosterAndABackdrop) {
    int checked = 0;
    // Pages through each listing until a page comes back empty, counting every title checked along
    // the way.
    for (const QString &list : {QStringLiteral("/discover/movie?with_genres=28"), QStringLiteral("/discover/tv?with_genres=18")}) {
        for (int page = 1;; ++page) {
            const QJsonArray results =
                get(tmdb(list + QStringLiteral("&page=%1").arg(page))).json().value(QStringLiteral("results")).toArray();
            if (results.isEmpty()) break;
            for (const QJsonValue &v : results) {
                ++checked;
                // Both picture paths must be non-empty absolute paths. The title's id is printed
                // so a failure names the title.
                EXPECT_TRUE(v[QStringLiteral("poster_path")].toString().startsWith(QLatin1Char('/'))) << v[QStringLiteral("id")].toInteger();
                EXPECT_TRUE(v[QStringLiteral("backdrop_path")].toString().startsWith(QLatin1Char('/'))) << v[QStringLiteral("id")].toInteger();
            }
        }
    }
    // Together the two listings must cover at least forty titles, so the loop did more than stop
    // at an early empty page.
    EXPECT_GE(checked, 40);
}

// Every cast member a title page lists opens a person page: the person's name and picture as the cast gives
// them, and, for a person the catalogue's person list lacks, a credit for the title with the cast's role.
TEST_F(FakeDefaultsTest, EveryCastMemberOfEveryTitleHasAPersonPage) {
    // The ids of the catalogue's own people. Only people outside this set get the credit check
    // below.
    QSet<qint64> catalogued;
    for (const QJsonValue &v : fakes::catalogue().people) catalogued.insert(v[QStringLiteral("id")].toInteger());
    // Caches each person page by id, so a person cast in several titles is fetched once.
    QHash<qint64, QJsonObject> pages;
    int members = 0;
    // Pairs each media type with its catalogue list. Inside this loop, `titles` names the list and
    // hides the static helper of the same name.
    for (const auto &[kind, titles] : {std::pair{QStringLiteral("movie"), fakes::catalogue().films},
                                       std::pair{QStringLiteral("tv"), fakes::catalogue().series}}) {
        for (const QJsonValue &title : titles) {
            const qint64 titleId = title[QStringLiteral("id")].toInteger();
            const QJsonObject details =
                get(tmdb(QStringLiteral("/%1/%2?append_to_response=credits").arg(kind).arg(titleId))).json();
            const QJsonArray cast = details[QStringLiteral("credits")][QStringLiteral("cast")].toArray();
            // Every title's details must list exactly eighteen cast members.
            EXPECT_EQ(cast.size(), 18) << qPrintable(kind) << " " << titleId;
            for (const QJsonValue &v : cast) {
                ++members;
                const QJsonObject member = v.toObject();
                const qint64 personId = member[QStringLiteral("id")].toInteger();
                // Tags each failure below with the title and the cast member being checked.
                SCOPED_TRACE(QStringLiteral("%1 %2, %3 (%4)").arg(kind).arg(titleId).arg(member[QStringLiteral("name")].toString()).arg(personId).toStdString());
                if (!pages.contains(personId)) {
                    const Answer answer = get(tmdb(QStringLiteral("/person/%1?append_to_response=combined_credits").arg(personId)));
                    // This ASSERT ends the whole test at the first person page that does not
                    // answer 200, rather than running on with an empty page.
                    ASSERT_EQ(answer.status, 200) << answer.body.constData();
                    pages.insert(personId, answer.json());
                }
                const QJsonObject person = pages.value(personId);
                EXPECT_EQ(person[QStringLiteral("id")].toInteger(), personId);
                EXPECT_EQ(person[QStringLiteral("name")].toString(), member[QStringLiteral("name")].toString());
                // profile_path is compared as a JSON value, so null against a string fails, and so
                // does a string against null.
                EXPECT_EQ(person[QStringLiteral("profile_path")], member[QStringLiteral("profile_path")]);
                // People from the catalogue's list answer with their own fixture pages, so the
                // credit check applies only to made-up cast members.
                if (catalogued.contains(personId)) continue;
                bool credited = false;
                // The person must have a cast credit that matches the title id, the media type and
                // the same character string, e.g. the movie entry for this titleId.
                for (const QJsonValue &c : person[QStringLiteral("combined_credits")][QStringLiteral("cast")].toArray())
                    credited = credited || (c[QStringLiteral("id")].toInteger() == titleId &&
                                            c[QStringLiteral("media_type")].toString() == kind &&
                                            c[QStringLiteral("character")] == member[QStringLiteral("character")]);
                EXPECT_TRUE(credited) << QJsonDocument(person).toJson().constData();
            }
        }
    }
    // At least forty titles times eighteen members, i.e. 720 cast entries checked.
    EXPECT_GE(members, 40 * 18);
    // Made-up cast members must add more than a hundred distinct people beyond the catalogue's
    // list.
    EXPECT_GT(pages.size(), catalogued.size() + 100);
    // Someone no cast names has none.
    EXPECT_EQ(get(tmdb(QStringLiteral("/person/9099?append_to_response=combined_credits"))).status, 404);
}

// A generated picture has its path's colour, a darker lower third, and its title's initials in a light ink.
TEST_F(FakeDefaultsTest, PicturesShowTheirPathsColourAndTheirTitlesInitials) {
    // Each case gives a picture path, the size the fake must answer with for it, and whether
    // initials should be drawn.
    struct Case {
        const char *path;
        QSize size;
        bool initials;
    };
    const Case cases[] = {
        {"/t/p/w500/fx_p_5001.png", {200, 300}, true},     // "Monsoon Express": ME
        {"/t/p/original/fx_b_5001.png", {640, 360}, true},
        {"/t/p/w185/fx_p_9001.png", {74, 111}, true},      // a person's profile picture
        {"/t/p/w500/unknown.png", {200, 300}, false},      // no catalogue title: colour alone
    };
    for (const Case &c : cases) {
        const QString path = QString::fromLatin1(c.path);
        const Answer answer = get(services().movieDatabase().origin() + path);
        ASSERT_EQ(answer.status, 200) << c.path;
        const QImage picture = QImage::fromData(answer.body, "PNG");
        ASSERT_EQ(picture.size(), c.size) << c.path;
        // Forces the alpha byte to opaque, so the colour compares equal to the ARGB value that
        // QImage::pixel() returns for an opaque image.
        const QRgb base = fakes::generatedPictureColour(path) | 0xFF000000u;
        // For 200x300 these samples are (20,30) and (20,150), which must show the plain colour,
        // and (20,298) near the bottom, which must differ because it lies in the darker third.
        EXPECT_EQ(picture.pixel(picture.width() / 10, picture.height() / 10), base) << c.path;
        EXPECT_EQ(picture.pixel(picture.width() / 10, picture.height() / 2), base) << c.path;
        EXPECT_NE(picture.pixel(picture.width() / 10, picture.height() - 2), base) << c.path;
        // Ink somewhere in the band of the initials.
        int ink = 0;
        // The initials band covers rows height/5 up to 3/5 and columns 3/10 up to 7/10; for
        // 200x300 that is y 60–179 and x 60–139.
        for (int y = picture.height() / 5; y < picture.height() * 3 / 5; ++y)
            for (int x = picture.width() * 3 / 10; x < picture.width() * 7 / 10; ++x)
                ink += picture.pixel(x, y) != base ? 1 : 0;
        // The path with no catalogue title must have no ink there, so the fake must not draw
        // letters for unknown paths.
        EXPECT_EQ(ink > 0, c.initials) << c.path;
        // The served bytes must decode to exactly the image that generatedPicture builds for the
        // same path.
        EXPECT_EQ(picture, fakes::generatedPicture(path)) << c.path;
    }
    // Different titles, different colours.
    EXPECT_NE(fakes::generatedPictureColour(QStringLiteral("/t/p/w500/fx_p_5001.png")),
              fakes::generatedPictureColour(QStringLiteral("/t/p/w500/fx_p_5002.png")));
}

TEST_F(FakeDefaultsTest, LiveSportsEventsAreAroundNowWithFeedsOnTheSportsFake) {
    const Answer answer = get(services().sports().origin() + QStringLiteral("/api/live/events"));
    ASSERT_EQ(answer.status, 200);
    const QJsonObject envelope = answer.json();
    EXPECT_EQ(envelope.value(QStringLiteral("success")), QJsonValue(true));
    const QJsonArray events = envelope.value(QStringLiteral("data")).toArray();
    // At least six events, so that the status and sport checks below have enough variety to pass.
    ASSERT_GE(events.size(), 6);
    QSet<QString> statuses, sports;
    // "Now" is taken once, so every event is compared against the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QJsonValue &e : events) {
        statuses.insert(e[QStringLiteral("status")].toString());
        sports.insert(e[QStringLiteral("sport")].toString());
        const QDateTime start = QDateTime::fromString(e[QStringLiteral("startTime")].toString(), Qt::ISODate);
        ASSERT_TRUE(start.isValid()) << qPrintable(e[QStringLiteral("startTime")].toString());
        // Every start must lie within three days of now (259 200 s) in either direction.
        EXPECT_LT(qAbs(start.secsTo(now)), 3 * 24 * 3600);
        // A live event must already have started and an upcoming one must not have; finished
        // events get no check on their time.
        if (e[QStringLiteral("status")].toString() == QLatin1String("live")) {
            EXPECT_LE(start, now);
        } else if (e[QStringLiteral("status")].toString() == QLatin1String("upcoming")) {
            EXPECT_GT(start, now);
        }
        for (const QJsonValue &s : e[QStringLiteral("streams")].toArray())
            EXPECT_TRUE(s[QStringLiteral("url")].toString().startsWith(services().sports().origin()));
    }
    // Exactly these three statuses must appear, with no other status.
    EXPECT_EQ(statuses, (QSet<QString>{QStringLiteral("live"), QStringLiteral("upcoming"), QStringLiteral("finished")}));
    EXPECT_GE(sports.size(), 5);
}

TEST_F(FakeDefaultsTest, BackendAnswersFlagsNoAdsNoNewerVersionAndTakesAnalytics) {
    const QString backend = services().backend().origin();
    const QJsonObject flags = get(backend + QStringLiteral("/api/app/feature-flags")).json();
    EXPECT_EQ(flags.value(QStringLiteral("success")), QJsonValue(true));
    // Maps each flag key to its enabled state.
    QMap<QString, bool> enabled;
    for (const QJsonValue &f : flags.value(QStringLiteral("features")).toArray())
        enabled.insert(f[QStringLiteral("key")].toString(), f[QStringLiteral("enabled")].toBool());
    // The default of true means a missing show_ads flag fails the check instead of passing as
    // false.
    EXPECT_EQ(enabled.value(QStringLiteral("show_ads"), true), false);
    // value() without a default gives false, so a missing player flag fails too.
    EXPECT_TRUE(enabled.value(QStringLiteral("server_1_player")));
    EXPECT_TRUE(enabled.value(QStringLiteral("server_2_player")));

    const QJsonObject ads = get(backend + QStringLiteral("/api/app/ad-links")).json();
    EXPECT_EQ(ads.value(QStringLiteral("success")), QJsonValue(true));
    EXPECT_TRUE(ads.value(QStringLiteral("ads")).isArray());
    EXPECT_TRUE(ads.value(QStringLiteral("ads")).toArray().isEmpty());

    const QJsonObject versions = get(backend + QStringLiteral("/api/app/versions")).json();
    EXPECT_EQ(versions.value(QStringLiteral("success")), QJsonValue(true));
    const QJsonArray list = versions.value(QStringLiteral("versions")).toArray();
    ASSERT_EQ(list.size(), 1);
    // The single version entry must equal ZEN_TEST_APP_VERSION, the version the test was built
    // with.
    EXPECT_EQ(list[0][QStringLiteral("version")].toString(), QStringLiteral(ZEN_TEST_APP_VERSION));
    EXPECT_EQ(list[0][QStringLiteral("latest")], QJsonValue(true));
    EXPECT_EQ(list[0][QStringLiteral("forceUpdate")], QJsonValue(false));

    // A POST with a JSON body, so send() also sets the JSON content type.
    const Answer analytics =
        send("POST", backend + QStringLiteral("/api/app/analytics"), R"({"installationId":"zt_1_ab","event":"app_open"})");
    // 204 means accepted with no content, so the body must be empty.
    EXPECT_EQ(analytics.status, 204);
    EXPECT_TRUE(analytics.body.isEmpty());
    // The backend keeps the requests sent to the path. Exactly one must have arrived, and its
    // signature must check as Valid, which shows that send()'s signing agrees with the backend's
    // check.
    ASSERT_EQ(services().backend().requestsTo(QStringLiteral("/api/app/analytics")).size(), 1);
    EXPECT_EQ(services().backend().requestsTo(QStringLiteral("/api/app/analytics"))[0].signature,
              fakes::SignatureCheck::Valid);
}

}  // namespace
