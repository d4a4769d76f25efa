// The demo as scripts/run --demo starts it: zen_demo_services writes its configuration and authority into a
// folder, and the real program runs against it under Xvfb, trusting that authority through a private copy of the
// system's certificate folder (with_trusted_ca), not through any switch of its own. The window shows the root
// view, not the failure view, and the program's requests reach the fakes. A screenshot stays in the build folder
// (DEMO_SCREENSHOT). With an image server on a loopback address the demo serves the pictures there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QProcess>
#include <QRasterWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "demo_program_fixture.h"
#include "fakes/fake_services.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class DemoProcessTest : public DemoProgramTest {
protected:
    // The demo services run for every test, the image fake standing in for the image server; a test that starts
    // them otherwise stops these first (restartServices).
    void SetUp() override {
        DemoProgramTest::SetUp();
        ASSERT_TRUE(startServices()) << qPrintable(servicesOutput());
    }

    // The services again with `extra` arguments; answers their ready line ("" when it did not come).
    QString restartServices(const QStringList &extra) {
        services().terminate();
        services().waitForFinished(5000);
        return startServices(extra) ? readyLine() : QString();
    }

    // The JSON object a GET of `url` on the demo services answers, trusting the services' authority.
    QJsonObject fetchJson(const QString &url) {
        const auto authority = QSslCertificate::fromPath(QDir(demoFolder()).filePath(QStringLiteral("ca.pem")));
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(url)};
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + authority);
        request.setSslConfiguration(tls);
        QNetworkReply *reply = network.get(request);
        QDeadlineTimer deadline(10000);
        while (!reply->isFinished() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return answer;
    }

    // The image fake's request lines.
    QStringList imageRequests() { return requests().filter(QRegularExpression(QStringLiteral("^request \\[image server\\] "))); }

    // The program against the demo folder, with the authority trusted for it alone, watched by the window probe.
    // With `until`, the probe keeps the window (and takes no screenshot) until the services' output so far
    // satisfies it.
    Run runProgram(const QString &screenshot, const QList<QPair<QString, QString>> &extraEnv = {},
                   const std::function<bool(const QString &)> &until = {}) {
        QList<QPair<QString, QString>> env = {{QStringLiteral("PROBE_SCREENSHOT"), screenshot},
                                              // Time for the start-up requests to reach the fakes before the probe
                                              // reports, unless a test says what it waits for.
                                              {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("2500")}};
        env += extraEnv;
        return launch(WINDOW_PROBE, env, 90000, until);
    }
};

}  // namespace

TEST_F(DemoProcessTest, ProgramStartsAgainstTheDemoServicesAndShowsItsRootView) {
    const QString ready = readyLine();
    EXPECT_TRUE(ready.contains(QStringLiteral("env=") + QDir(demoFolder()).filePath(QStringLiteral(".env")))) << qPrintable(ready);
    ASSERT_TRUE(QFile::exists(QDir(demoFolder()).filePath(QStringLiteral(".env"))));
    QFile ca(QDir(demoFolder()).filePath(QStringLiteral("ca.pem")));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ca.readAll().startsWith("-----BEGIN CERTIFICATE-----"));

    const QString screenshot = artifact("demo_start.png");
    const QString analytics = QStringLiteral("request [backend] POST /api/app/analytics");
    const Run run = runProgram(screenshot, {{QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}},
                               [&](const QString &requests) { return requests.contains(analytics); });
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
    ASSERT_TRUE(run.out.contains(QStringLiteral("report "))) << qPrintable(run.out) << qPrintable(run.err);

    // The root view, not the failure view: the configuration was read and start-up went through.
    EXPECT_EQ(run.field("root"), QStringLiteral("zentaphorApp")) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_EQ(run.field("visible"), QStringLiteral("1"));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Start-up failed"))) << qPrintable(run.err);
    // The start-up report went to the own backend fake over TLS, pinned and trusted.
    EXPECT_TRUE(servicesOutput().contains(analytics)) << qPrintable(servicesOutput()) << qPrintable(run.err);

    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_GE(image.width(), 1280);
    EXPECT_GE(image.height(), 720);
    // Not one flat colour: the root view drew something.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x) drawn = image.pixel(x, y) != image.pixel(0, 0);
    EXPECT_TRUE(drawn);

    // The system's own certificate folder never saw the demo's authority.
    EXPECT_TRUE(QDir(QStringLiteral("/etc/ssl/certs")).entryList({QStringLiteral("zentaphor-local-ca*")}).isEmpty());
}

// The home of the real program shows the image fake's pictures: the first trending tile its poster's colour, the
// hero its backdrop's. A second start with the same cache folder paints them without asking the image fake.
TEST_F(DemoProcessTest, HomePicturesArriveFromTheImageServerAndComeFromTheCacheNextTime) {
    const QString tileSpec = QStringLiteral("row_trending/posterImage");
    const QString heroSpec = QStringLiteral("_DesktopHeroSlider/heroPicture");
    const QList<QPair<QString, QString>> env = {
        {QStringLiteral("PROBE_WAIT_FOR"), QStringLiteral("row_trending")},
        // The probe waits for the pictures to arrive and fade in.
        {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")},
        // Tall enough for the hero and the trending row.
        {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1280x1000")},
        {QStringLiteral("PROBE_PICTURES"), tileSpec + QLatin1Char(';') + heroSpec}};
    // The first trending title of the demo catalogue is "Monsoon Express".
    const QString posterPath = QStringLiteral("/t/p/w500/fx_p_5001.png");

    qsizetype firstPosterRequests = 0;
    QString firstBackdropPath;
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second start" : "first start");
        const QStringList requestsBefore = imageRequests();
        const QString screenshot = second ? artifact("demo_home_cached.png") : QStringLiteral(DEMO_SCREENSHOT);
        QFile::remove(screenshot);
        const Run run = runProgram(screenshot, env);
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        ASSERT_EQ(run.field("root"), QStringLiteral("zentaphorApp")) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("Invalid image provider"))) << qPrintable(run.err);
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);

        EXPECT_EQ(QUrl(shownPicture(run.out, tileSpec).url).path(), posterPath) << qPrintable(run.out);
        // The upper left of the poster, inside its rounded corner.
        EXPECT_TRUE(showsPicture(run.out, image, tileSpec, QPointF(0.12, 0.12))) << qPrintable(run.err);

        const QString backdropPath = QUrl(shownPicture(run.out, heroSpec).url).path();
        EXPECT_TRUE(backdropPath.startsWith(QLatin1String("/t/p/original/fx_b_"))) << qPrintable(run.out);
        // Right of the title's shade and where the top fade has ended.
        EXPECT_TRUE(showsPicture(run.out, image, heroSpec, QPointF(0.75, 0.4)));

        const QStringList requests = imageRequests().mid(requestsBefore.size());
        if (!second) {
            EXPECT_TRUE(requests.contains(QStringLiteral("request [image server] GET ") + posterPath)) << qPrintable(requests.join('\n'));
            EXPECT_TRUE(requests.contains(QStringLiteral("request [image server] GET ") + backdropPath)) << qPrintable(requests.join('\n'));
            firstBackdropPath = backdropPath;
            firstPosterRequests = requests.filter(QStringLiteral("/t/p/w500/")).size();
            EXPECT_GE(firstPosterRequests, 5) << qPrintable(requests.join('\n'));
            QDirIterator folders(cacheFolder(), {QStringLiteral("network_images")}, QDir::Dirs, QDirIterator::Subdirectories);
            EXPECT_TRUE(folders.hasNext()) << "no network_images folder in the cache folder";
        } else {
            // The pictures shown at the first start come from the cache. A picture still arriving when the first
            // run quit was never cached, so a lower row may be asked for again.
            EXPECT_FALSE(requests.contains(QStringLiteral("request [image server] GET ") + posterPath)) << qPrintable(requests.join('\n'));
            EXPECT_FALSE(requests.contains(QStringLiteral("request [image server] GET ") + firstBackdropPath)) << qPrintable(requests.join('\n'));
            EXPECT_LT(requests.filter(QStringLiteral("/t/p/w500/")).size(), firstPosterRequests) << qPrintable(requests.join('\n'));
        }
    }
}

TEST_F(DemoProcessTest, ServesPicturesAtALoopbackImageServerAndStopsWhenTerminated) {
    // A free port on the address the image server setting would name.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(QStringLiteral("127.0.0.8")), 0));
    const QString imageServer = QStringLiteral("https://127.0.0.8:%1").arg(probe.serverPort());
    probe.close();

    const QString ready = restartServices({QStringLiteral("--image-server"), imageServer});
    ASSERT_FALSE(ready.isEmpty()) << qPrintable(servicesOutput());
    EXPECT_TRUE(ready.contains(QStringLiteral("images=") + imageServer)) << qPrintable(ready);

    // Fetched trusting the written authority only (besides the system's).
    const auto authority = QSslCertificate::fromPath(QDir(demoFolder()).filePath(QStringLiteral("ca.pem")));
    ASSERT_EQ(authority.size(), 1);
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(imageServer + QStringLiteral("/t/p/w500/fx_p_5001.png"))};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + authority);
    request.setSslConfiguration(tls);
    QNetworkReply *reply = network.get(request);
    QDeadlineTimer deadline(10000);
    while (!reply->isFinished() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << qPrintable(reply->errorString());
    const QImage picture = QImage::fromData(reply->readAll(), "PNG");
    EXPECT_EQ(picture.size(), QSize(200, 300));
    reply->deleteLater();
    EXPECT_TRUE(servicesOutput().contains(QStringLiteral("request [image server] GET /t/p/w500/fx_p_5001.png")))
        << qPrintable(servicesOutput());

    services().terminate();
    ASSERT_TRUE(services().waitForFinished(5000));
    EXPECT_EQ(services().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(services().exitCode(), 0);
    EXPECT_TRUE(servicesOutput().contains(QStringLiteral("zen_demo_services stopped")));
}

// The catalogue pages in the running program, filled from the demo services: the probe sends the router to each
// location as a tap would, and the window is kept as a screenshot once it shows what the page is kept to show.
TEST_F(DemoProcessTest, CataloguePagesFillFromTheDemoServices) {
    struct Page {
        const char *location;
        const char *title;
        const char *file;
        const char *request;  // a request the page must have made
        const char *typed = nullptr;
        const char *picture = nullptr;  // a picture that must arrive (a PROBE_PICTURES entry)
        const char *shows = nullptr;    // PROBE_CLICK waits for what the picture shows
        QStringList texts = {};         // NAME=TEXT: the first item so named shows TEXT whole
        const char *colourIn = nullptr;  // an item whose middle row holds `colour` in the picture
        quint32 colour = 0;
    };
    const Page pages[] = {
        {"/genre/28", "Action", "demo_genre_listing.png", "with_genres=28", nullptr, "listingGrid/posterTile", nullptr,
         {QStringLiteral("barTitle=Action")}},
        {"/network/Netflix", "Netflix", "demo_network_listing.png", "/3/discover/tv", nullptr, "listingGrid/posterTile",
         nullptr, {QStringLiteral("barTitle=Netflix")}},
        {"/live-sports", nullptr, "demo_live_sports.png", "request [live sports] GET", nullptr, nullptr,
         "=eventTitle.text",
         {QStringLiteral("liveSportsTitle=Live Sports"), QStringLiteral("eventTitle=Mumbai Mariners vs Delhi Dynamos"),
          QStringLiteral("leagueText=Premier Cup")}},
        // The genre tiles: the first is "Action", with its badge in the genre's red.
        {"/search", nullptr, "demo_search_explore.png", nullptr, nullptr, nullptr,
         "=streamingServiceTile.name~^Netflix$,=exploreGenreTile.title~^Action$", {}, "exploreGenreTile", 0xFF5E62},
        // A new demo has no history and the demo's three folders.
        {"/library", nullptr, "demo_library.png", nullptr, nullptr, nullptr, "=playlistTitle.text~^Weekend Binge$",
         {QStringLiteral("noHistory=No watch history recorded yet."), QStringLiteral("playlistTitle=Weekend Binge")}},
        {"/search", nullptr, "demo_search_results.png", "/3/search/multi?query=orchard", "orchard",
         "searchResultsGrid/searchPosterTile", nullptr, {QStringLiteral("searchResultsGrid/tileTitle=Moonlight Orchard")}},
        {"/person/9001", nullptr, "demo_person.png", "/3/person/9001?append_to_response=combined_credits", nullptr,
         "DesktopPersonDetailsScreen/personProfilePicture", "=personName.text,=knownForTile",
         {QStringLiteral("personName=Asha Verma"), QStringLiteral("biographyHeading=Biography")}},
        {"/media/movie/5001", nullptr, "demo_movie_details.png", "/3/movie/5001?append_to_response=credits", nullptr,
         "DesktopMediaDetailsScreen/poster", nullptr, {QStringLiteral("title=Monsoon Express")}},
        {"/media/tv/6001", nullptr, "demo_series_details.png", "/3/tv/6001/season/1", nullptr,
         "DesktopMediaDetailsScreen/poster", nullptr, {QStringLiteral("title=Coastline Diaries")}},
    };
    for (const Page &page : pages) {
        SCOPED_TRACE(page.file);
        const QString screenshot = artifact(page.file);
        QList<QPair<QString, QString>> env = {{QStringLiteral("PROBE_GO"), QString::fromLatin1(page.location)}};
        if (page.title) env.append({QStringLiteral("PROBE_GO_TITLE"), QString::fromLatin1(page.title)});
        if (page.typed) env.append({QStringLiteral("PROBE_TYPE"), QString::fromLatin1(page.typed)});
        if (page.picture) env.append({QStringLiteral("PROBE_PICTURES"), QString::fromLatin1(page.picture)});
        QStringList names;
        for (const QString &text : page.texts) names << text.section(QLatin1Char('='), 0, 0);
        if (page.colourIn) names << QString::fromLatin1(page.colourIn);
        if (!names.isEmpty()) env.append({QStringLiteral("PROBE_TEXTS"), names.join(QLatin1Char(','))});
        if (page.shows) env.append({QStringLiteral("PROBE_CLICK"), QString::fromLatin1(page.shows)});
        std::function<bool(const QString &)> until;
        if (page.request) {
            // The window is kept once the page has asked for what it shows.
            until = [request = QString::fromLatin1(page.request)](const QString &requests) { return requests.contains(request); };
        }
        if (page.request || page.shows) env.append({QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")});
        const Run run = runProgram(screenshot, env, until);
        ASSERT_TRUE(run.finished) << page.location << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go ") + QString::fromLatin1(page.location)))
            << qPrintable(run.out);
        EXPECT_EQ(run.field("root"), QStringLiteral("zentaphorApp")) << page.location;
        EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out);
        if (page.request) {
            EXPECT_TRUE(servicesOutput().contains(QString::fromLatin1(page.request)))
                << page.location << qPrintable(servicesOutput());
        }
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        if (page.picture) {
            EXPECT_TRUE(showsPicture(run.out, image, QString::fromLatin1(page.picture), QPointF(0.15, 0.15)))
                << page.location;
        }
        for (const QString &text : page.texts) {
            const QString name = text.section(QLatin1Char('='), 0, 0);
            EXPECT_TRUE(run.out.contains(QStringLiteral("text %1=[%2").arg(name, text.section(QLatin1Char('='), 1))))
                << qPrintable(text) << "\n" << qPrintable(run.out);
            EXPECT_TRUE(shownWhole(run.out, name)) << qPrintable(name) << "\n" << qPrintable(run.out);
            EXPECT_TRUE(drawsText(run.out, image, name));
        }
        if (page.colourIn) {
            // The item's box as the probe printed it, and its middle row in the picture.
            const QRegularExpression re(QStringLiteral("^text-box %1 x=(-?\\d+) y=(-?\\d+) w=(\\d+) h=(\\d+) whole=1$")
                                            .arg(QLatin1String(page.colourIn)),
                                        QRegularExpression::MultilineOption);
            const auto box = re.match(run.out);
            ASSERT_TRUE(box.hasMatch()) << page.colourIn << "\n" << qPrintable(run.out);
            const int y = box.captured(2).toInt() + box.captured(4).toInt() / 2;
            bool found = false;
            for (int x = box.captured(1).toInt(); x < box.captured(1).toInt() + box.captured(3).toInt() && !found; ++x)
                found = hasColour(image, QPointF(x, y), page.colour);
            EXPECT_TRUE(found) << page.colourIn << " holds no " << qPrintable(QColor::fromRgb(page.colour).name());
        }
    }
}

// The downloads page in the running program: zen_demo_downloads fetches the demo's clip from the services with
// the application's own download path and stores its record; the page lists it with its poster.
TEST_F(DemoProcessTest, TheDownloadsPageListsTheDemosFinishedDownload) {
    QProcess seed;
    QProcessEnvironment seedEnv = QProcessEnvironment::systemEnvironment();
    seedEnv.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    seed.setProcessEnvironment(seedEnv);
    seed.start(QStringLiteral(DEMO_DOWNLOADS_BIN), {demoFolder()});
    ASSERT_TRUE(seed.waitForFinished(90000));
    const QString seeded = QString::fromUtf8(seed.readAllStandardOutput());
    ASSERT_EQ(seed.exitCode(), 0) << qPrintable(seeded) << qPrintable(QString::fromUtf8(seed.readAllStandardError()));
    ASSERT_TRUE(seeded.contains(QStringLiteral("Monsoon_Express_1080p.mp4"))) << qPrintable(seeded);
    EXPECT_TRUE(servicesOutput().contains(QStringLiteral("GET /media/downloads/clip_40s.mp4"))) << qPrintable(servicesOutput());

    const QString screenshot = artifact("demo_downloads.png");
    QList<QPair<QString, QString>> env = {{QStringLiteral("PROBE_GO"), QStringLiteral("/downloads")},
                                          // Kept once the page lists the download and has measured its storage.
                                          {QStringLiteral("PROBE_CLICK"),
                                           QStringLiteral("=title.text~^Monsoon Express$,=storageChipText.text~^Storage: \\S")},
                                          {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")},
                                          {QStringLiteral("PROBE_TEXTS"), QStringLiteral("title,fileSize,storageChipText")}};
    env.append({QStringLiteral("PROBE_PICTURES"), QStringLiteral("_DownloadItemCard/poster")});
    const Run run = runProgram(screenshot, env);
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go /downloads"))) << qPrintable(run.out);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text title=[Monsoon Express]"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text storageChipText=[Storage: "))) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    for (const QString &name : {QStringLiteral("title"), QStringLiteral("fileSize"), QStringLiteral("storageChipText")})
        EXPECT_TRUE(drawsText(run.out, image, name));
    const ShownPicture picture = shownPicture(run.out, QStringLiteral("_DownloadItemCard/poster"));
    EXPECT_EQ(picture.status, 1) << qPrintable(run.out);
}

// A web player's page in the running program: the demo's page server answers, the clip plays in the page, and
// none of the page's pop-ups, ad requests or new-tab links get through.
TEST_F(DemoProcessTest, AWebPlayerPagePlaysWithoutItsPopups) {
    const QString ready = readyLine();
    const QString origin = ready.section(QStringLiteral("webplayer="), 1).section(QLatin1Char(' '), 0, 0).trimmed();
    ASSERT_TRUE(origin.startsWith(QLatin1String("http://127.0.0.1:"))) << qPrintable(ready);
    const QString screenshot = artifact("demo_web_player.png");
    const Run run = runProgram(screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/embed-player")},
                                            {QStringLiteral("PROBE_GO_TEXT"), origin + QStringLiteral("/embed/movie/550")},
                                            // Kept once the page has loaded (its pop-ups and ads tried then) and
                                            // its clip plays.
                                            {QStringLiteral("PROBE_CLICK"), QStringLiteral("=videoEmbedPlayerScreen.loadStopRuns")},
                                            {QStringLiteral("PROBE_PAGE_TRUE"),
                                             QStringLiteral("document.getElementById('clip').currentTime > 0.5")},
                                            {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go /embed-player"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait videoEmbedPlayerScreen.loadStopRuns"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-page-true seen\n"))) << qPrintable(run.out);
    const QString requests = servicesOutput();
    EXPECT_TRUE(requests.contains(QStringLiteral("request [web player] GET 127.0.0.1/embed/movie/550")))
        << qPrintable(requests);
    EXPECT_TRUE(requests.contains(QStringLiteral("request [web player] GET 127.0.0.1/clip.webm")));
    for (const char *blocked : {"/popup/", "/popunder/", "/ads/", "/banner/", "/other?via=blank"})
        EXPECT_FALSE(requests.contains(QString::fromLatin1(blocked))) << blocked << qPrintable(requests);
    // The clip's colour bars fill the window.
    const QImage image = QImage(screenshot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8) coloured += QColor(image.pixel(x, y)).hsvSaturation() > 150;
    EXPECT_GT(coloured, (image.width() / 8) * (image.height() / 8) / 3);
}

// Both native players in the running program against the demo services: the page opens with the player
// parameters, and the demo's clip, long enough to seek in, is fetched, plays and is drawn; the controls show its
// length.
TEST_F(DemoProcessTest, PlayersPlayTheDemoClip) {
    struct Page {
        const char *location;
        const char *screen;
        const char *file;
    } pages[] = {
        {"/moviebox-player", "movieBoxPlayerScreen", "demo_moviebox_player.png"},
        {"/player", "videoPlayerScreen", "demo_server_player.png"},
    };
    for (const Page &page : pages) {
        SCOPED_TRACE(page.location);
        const qsizetype before = servicesOutput().size();
        const QString screenshot = artifact(page.file);
        const QString playing = QString::fromLatin1(page.screen) + QStringLiteral(".face.controller.position");
        const Run run = runProgram(screenshot,
                                   {{QStringLiteral("PROBE_GO"), QString::fromLatin1(page.location)},
                                    {QStringLiteral("PROBE_GO_EXTRA"),
                                     QStringLiteral(R"({"mediaId":603,"mediaType":"movie","title":"Demo Film"})")},
                                    // Playing; then the pointer over the page shows the controls (they hide after
                                    // a while of playback without activity), which show the clip's length.
                                    {QStringLiteral("PROBE_CLICK"), QLatin1Char('=') + playing + QLatin1String(",~") +
                                                                        QString::fromLatin1(page.screen) +
                                                                        QLatin1String(",=playerDurationText.text~^02:30$")},
                                    {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
        ASSERT_TRUE(run.finished) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go ") + QString::fromLatin1(page.location)));
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait ") + playing)) << qPrintable(run.out);
        EXPECT_TRUE(servicesOutput().mid(before).contains(QStringLiteral("GET /media/demo_clip.mp4")))
            << qPrintable(servicesOutput().mid(before));
        EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-held playerDurationText.text=[02:30]\n"))) << qPrintable(run.out);
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        // The clip's test pattern fills the middle of the page: many colours, not a black area.
        EXPECT_GT(distinctColoursIn(image, middleOf(image)), 20);
    }
}

// The main path as a user takes it: the title page's "Watch Now" opens the source chooser with the native rows
// and the web players; choosing the native row opens the MovieBox player, which plays the demo clip; the chooser
// recorded the film and the player stored where it was when the program ended (past 2 % of the clip), so the next
// start's home lists it in continue watching.
TEST_F(DemoProcessTest, WatchNowPlaysTheTitleAndTheHomeListsItInContinueWatching) {
    const QString screenshot = artifact("demo_watch_path.png");
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
                     // Kept once the player has played past 3 s of the 150-second clip.
                     {QStringLiteral("PROBE_CLICK"), QStringLiteral("=castTile,watchNowButton,=webPlayerRow_0,nativeRow,"
                                                                    "=movieBoxPlayerScreen.core.positionMs~^[3-9]\\d{3}$")},
                     {QStringLiteral("PROBE_SEEN"), QStringLiteral("chooserHeading,nativeRow,serverRow,webPlayerRow_0")},
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click watchNowButton seen=[]\n"))) << qPrintable(run.out);
    // The chooser was open with both native rows and the web players when its native row was chosen.
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click nativeRow seen=[chooserHeading,nativeRow,serverRow,webPlayerRow_0]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-held movieBoxPlayerScreen.core.positionMs=["))) << qPrintable(run.out);
    const QString requests = servicesOutput();
    EXPECT_TRUE(requests.contains(QStringLiteral("/api/moviebox/streams"))) << qPrintable(requests);
    EXPECT_TRUE(requests.contains(QStringLiteral("/media/"))) << qPrintable(requests);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    // The clip's colour bars fill the middle of the player page: mostly strong colours, of many hues.
    const QRect middle = middleOf(image);
    int samples = 0;
    int saturated = 0;
    QSet<int> hues;
    for (int y = middle.top(); y < middle.bottom(); y += 6)
        for (int x = middle.left(); x < middle.right(); x += 6) {
            const QColor c = image.pixelColor(x, y);
            ++samples;
            if (c.hsvSaturation() < 150 || c.value() < 150) continue;
            ++saturated;
            hues.insert(((c.hsvHue() + 30) % 360) / 60);
        }
    EXPECT_GT(saturated, samples / 2) << qPrintable(run.out);
    EXPECT_GE(hues.size(), 4) << qPrintable(run.out);

    // The next start's home: its continue-watching row's first card shows the film's title whole over its picture.
    const QString home = artifact("demo_watch_path_home.png");
    QList<QPair<QString, QString>> env = {{QStringLiteral("PROBE_WAIT_FOR"), QStringLiteral("continueWatchingRow")},
                                          {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1280x1100")},
                                          {QStringLiteral("PROBE_TEXTS"), QStringLiteral("continueWatchingRow/cardTitle")},
                                          {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}};
    env.append({QStringLiteral("PROBE_PICTURES"), QStringLiteral("continueWatchingRow/cardPicture")});
    const Run next = runProgram(home, env);
    ASSERT_TRUE(next.finished) << qPrintable(next.out) << qPrintable(next.err);
    EXPECT_TRUE(next.out.contains(QStringLiteral("text continueWatchingRow/cardTitle=[Monsoon Express]\n"))) << qPrintable(next.out);
    EXPECT_TRUE(shownWhole(next.out, QStringLiteral("continueWatchingRow/cardTitle"))) << qPrintable(next.out);
    const QImage homeImage(home);
    ASSERT_FALSE(homeImage.isNull()) << qPrintable(home);
    EXPECT_TRUE(drawsText(next.out, homeImage, QStringLiteral("continueWatchingRow/cardTitle")));
    // The film's own picture (its backdrop), above the card's fade and left of its play badge.
    const QString spec = QStringLiteral("continueWatchingRow/cardPicture");
    EXPECT_TRUE(QUrl(shownPicture(next.out, spec).url).path().contains(QLatin1String("5001"))) << qPrintable(next.out);
    EXPECT_TRUE(showsPicture(next.out, homeImage, spec, QPointF(0.15, 0.12)));
}

// The settings page in the running program: its rows, the total of the program's own folders and the version that
// the host's package information gives.
TEST_F(DemoProcessTest, TheSettingsPageShowsItsRowsTheStorageTotalAndTheVersion) {
    const QString screenshot = artifact("demo_settings.png");
    const Run run = runProgram(screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/library/settings")},
                                            // Kept once the storage total is measured and the version read.
                                            {QStringLiteral("PROBE_CLICK"),
                                             QStringLiteral("=manageStorageRowValue.text~^\\d,=versionRowValue.text~^v")},
                                            {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")},
                                            {QStringLiteral("PROBE_TEXTS"),
                                             QStringLiteral("screenTitle,themeRowValue,accentColorRowValue,"
                                                            "manageStorageRowValue,autoDeleteRowValue,versionRowValue")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go /library/settings"))) << qPrintable(run.out);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text screenTitle=[Settings]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text themeRowValue=[Dark]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text accentColorRowValue=[Neon Green]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text autoDeleteRowValue=[Never]\n"))) << qPrintable(run.out);
    const QRegularExpression version(QStringLiteral("text versionRowValue=\\[v\\d+\\.\\d+\\.\\d+ \\(\\d+\\)\\]\n"));
    EXPECT_TRUE(version.match(run.out).hasMatch()) << qPrintable(run.out);
    // A measured total of the program's folders (boxes, caches): a size, neither the placeholder nor "Unknown".
    const QRegularExpression total(QStringLiteral("text manageStorageRowValue=\\[\\d+(\\.\\d)? (B|KB|MB|GB|TB)\\]\n"));
    EXPECT_TRUE(total.match(run.out).hasMatch()) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    for (const char *name : {"screenTitle", "themeRowValue", "accentColorRowValue", "manageStorageRowValue",
                             "autoDeleteRowValue", "versionRowValue"})
        EXPECT_TRUE(drawsText(run.out, image, QString::fromLatin1(name)));
}

// The demo titles that take the players' harder paths (tests/fakes/playback_demo_titles.h), in the running program:
// the MovieBox player retries the failover film's broken first stream once and then plays the next; the film
// whose every stream is broken ends on the error panel; the server player of the film with slow sources is
// still resolving when the window is kept.
TEST_F(DemoProcessTest, DemoTitlesShowTheFailoverTheErrorPanelAndAResolvingPlayer) {
    struct Case {
        const char *location;
        const char *extra;
        const char *file;
        const char *waitFor;  // a PROBE_CLICK wait
        const char *until;    // a request the window waits for, or nothing
    } cases[] = {
        // Two failed opens, each reported when its error grace ends, then the next stream plays.
        {"/moviebox-player", R"({"mediaId":5015,"mediaType":"movie","title":"The Last Ferry"})",
         "demo_moviebox_failover.png", "=movieBoxPlayerScreen.face.controller.position", nullptr},
        {"/moviebox-player", R"({"mediaId":5021,"mediaType":"movie","title":"Frontline"})", "moviebox_player_error.png",
         "=playbackErrorPanel", nullptr},
        // Kept once it has asked for the sources, well inside the 10 s they take.
        {"/player", R"({"mediaId":5006,"mediaType":"movie","title":"Deep Orbit"})", "server_player_resolving.png",
         "=videoPlayerScreen", "GET /sources/5006"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const qsizetype before = servicesOutput().size();
        const QString screenshot = artifact(c.file);
        const QList<QPair<QString, QString>> env = {{QStringLiteral("PROBE_GO"), QString::fromLatin1(c.location)},
                                                    {QStringLiteral("PROBE_GO_EXTRA"), QString::fromLatin1(c.extra)},
                                                    {QStringLiteral("PROBE_CLICK"), QString::fromLatin1(c.waitFor)},
                                                    {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}};
        std::function<bool(const QString &)> until;
        if (c.until)
            until = [before, request = QString::fromLatin1(c.until)](const QString &requests) {
                return requests.mid(before).contains(request);
            };
        const Run run = runProgram(screenshot, env, until);
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go ") + QString::fromLatin1(c.location))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait ") + QString::fromLatin1(c.waitFor).mid(1))) << qPrintable(run.out);
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        const QString requests = servicesOutput().mid(before);
        const QRect middle = middleOf(image);
        if (QByteArray(c.file) == "demo_moviebox_failover.png") {
            EXPECT_EQ(requests.count(QStringLiteral("GET /media/gone/first_source.mp4")), 2) << qPrintable(requests);
            EXPECT_TRUE(requests.contains(QStringLiteral("GET /media/clip_6s.mp4"))) << qPrintable(requests);
            EXPECT_GT(distinctColoursIn(image, middle), 20);
        } else if (QByteArray(c.file) == "moviebox_player_error.png") {
            EXPECT_TRUE(requests.contains(QStringLiteral("GET /media/gone/source_3.mp4"))) << qPrintable(requests);
        } else {
            EXPECT_TRUE(requests.contains(QStringLiteral("GET /sources/5006"))) << qPrintable(requests);
            EXPECT_FALSE(requests.contains(QStringLiteral("/media/"))) << qPrintable(requests);
        }
    }
}

// Filing a title in a folder as a user does it: the title page's folder button opens the watchlist-and-folders
// sheet, the first folder's row takes the film in, a tap outside closes the sheet, back leaves the title page, the
// Library tab lists the folder and its card opens the folder page, which shows the film.
TEST_F(DemoProcessTest, AFilmFiledFromItsTitlePageShowsOnTheFolderPage) {
    const QString screenshot = artifact("demo_folder_page.png");
    const Run run = runProgram(
        screenshot,
        {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
         // The first click on the back button lands outside the sheet and closes it; the second leaves the page.
         {QStringLiteral("PROBE_CLICK"),
          QStringLiteral("=castTile,foldersButton,folderRow_0,backButton,backButton,_ExpandableRailItem_3,"
                         "_DesktopPlaylistCard,=_DesktopPlaylistPosterCard")},
         {QStringLiteral("PROBE_SEEN"), QStringLiteral("folderList,DesktopPlaylistDetailsScreen")},
         {QStringLiteral("PROBE_TEXTS"), QStringLiteral("folderTitle,folderGrid/tileTitle,countBadgeText")},
         {QStringLiteral("PROBE_PICTURES"), QStringLiteral("folderGrid/posterImage")},
         {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    // The sheet was open when its row was tapped, and gone when the folder card was.
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click folderRow_0 seen=[folderList]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click _DesktopPlaylistCard seen=[]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait _DesktopPlaylistPosterCard seen=[DesktopPlaylistDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text folderTitle=[Weekend Binge]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text folderGrid/tileTitle=[Monsoon Express]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text countBadgeText=[1 Saved Titles]\n"))) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    for (const char *name : {"folderTitle", "folderGrid/tileTitle", "countBadgeText"})
        EXPECT_TRUE(drawsText(run.out, image, QString::fromLatin1(name)));
    EXPECT_TRUE(showsPicture(run.out, image, QStringLiteral("folderGrid/posterImage"), QPointF(0.2, 0.2)));
}

// The tests share a display with other programs, whose windows come and go over its pointer: the program is sent
// enter, leave and move events of a pointer nobody holds. A window of this test's own is made and taken away over
// the pointer, which rests on the program's window, while the probe opens and closes the folders sheet: every click
// lands.
TEST_F(DemoProcessTest, ClicksLandWhileAnotherWindowComesAndGoesOverThePointer) {
    QCursor::setPos(640, 400);
    std::unique_ptr<QRasterWindow> cover;
    QTimer flicker;
    QObject::connect(&flicker, &QTimer::timeout, [&cover] {
        if (cover) {
            cover.reset();
            return;
        }
        cover = std::make_unique<QRasterWindow>();
        cover->setGeometry(540, 300, 200, 200);
        cover->show();
    });
    flicker.start(100);
    // No picture is kept: what this shows is in the probe's lines.
    const Run run = runProgram(
        QString(),
        {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
         {QStringLiteral("PROBE_CLICK"), QStringLiteral("=castTile,foldersButton,=folderList,backButton,foldersButton,"
                                                        "=folderList,backButton,foldersButton,folderRow_0")},
         {QStringLiteral("PROBE_SEEN"), QStringLiteral("folderList")},
         {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    flicker.stop();
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out);
    EXPECT_EQ(run.out.count(QStringLiteral("probe-click backButton seen=[folderList]\n")), 2) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click folderRow_0 seen=[folderList]\n"))) << qPrintable(run.out);
}

// The source chooser's native row lies over the title page's "Top Cast" row: one click on it opens the MovieBox
// player alone. No person page under the sheet asks for its person, and one player asks for the title's streams.
TEST_F(DemoProcessTest, TheChoosersNativeRowOverTheCastRowOpensOnePlayerAndNoPersonPage) {
    const QString screenshot = artifact("demo_chooser_over_cast.png");
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
                     {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1600x1000")},
                     {QStringLiteral("PROBE_CLICK"),
                      // The web players' list sizes the sheet when it arrives: its rows move up then.
                      QStringLiteral("=castTile,watchNowButton,=webPlayerRow_0,nativeRow,=movieBoxVideo.framesRendered")},
                     {QStringLiteral("PROBE_BENEATH"), QStringLiteral("castTile,castRow")},
                     {QStringLiteral("PROBE_SEEN"), QStringLiteral("chooserHeading")},
                     // A page pushed by the same click asks for its person as it opens, long before the player
                     // draws its first frame; this only leaves time for anything more the click set going.
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("1500")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    // The click fell where a cast tile lies under the open chooser.
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click nativeRow seen=[chooserHeading]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-beneath nativeRow [castTile,castRow]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait movieBoxVideo.framesRendered"))) << qPrintable(run.out);
    const QString requests = servicesOutput();
    EXPECT_FALSE(requests.contains(QStringLiteral("/3/person/"))) << qPrintable(requests);
    EXPECT_EQ(requests.count(QStringLiteral("GET /api/moviebox/streams")), 1) << qPrintable(requests);
    // The picture: the player's clip, with its test pattern's many colours, fills the middle of the window.
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_GT(distinctColoursIn(image, middleOf(image)), 20);
}

// The film page's "Similar Titles" row shows what the demo services answered for it: the first tile carries the
// first similar film's title, whole, and its poster's colour.
TEST_F(DemoProcessTest, TheFilmPagesSimilarRowShowsTheFirstSimilarFilm) {
    const QString ready = readyLine();
    const QString screenshot = artifact("demo_movie_similar.png");
    const Run run = runProgram(screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
                                            // Tall enough for the page down to its similar row.
                                            {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1280x1700")},
                                            {QStringLiteral("PROBE_CLICK"), QStringLiteral("=similarRow")},
                                            {QStringLiteral("PROBE_PICTURES"), QStringLiteral("similarRow/posterImage")},
                                            {QStringLiteral("PROBE_TEXTS"), QStringLiteral("similarRow/tileTitle")},
                                            {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait similarRow"))) << qPrintable(run.out);

    // The similar films the page was answered, in the order it asked (the film itself left out), asked again.
    const QString tmdb = ready.section(QStringLiteral("tmdb="), 1).section(QLatin1Char(' '), 0, 0);
    QJsonArray similar;
    for (const QString &line : servicesOutput().split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String(" GET /3/discover/movie?")) || !line.contains(QLatin1String("with_genres"))) continue;
        for (const QJsonValue &v : fetchJson(tmdb + line.section(QLatin1Char(' '), -1))[QStringLiteral("results")].toArray())
            if (v[QStringLiteral("id")].toInteger() != 5001) similar.append(v);
    }
    ASSERT_FALSE(similar.isEmpty()) << qPrintable(servicesOutput());
    const QString title = similar.first()[QStringLiteral("title")].toString();
    const QString posterPath = similar.first()[QStringLiteral("poster_path")].toString();
    ASSERT_FALSE(title.isEmpty());

    EXPECT_TRUE(run.out.contains(QStringLiteral("text similarRow/tileTitle=[%1]\n").arg(title))) << qPrintable(run.out);
    EXPECT_TRUE(shownWhole(run.out, QStringLiteral("similarRow/tileTitle"))) << qPrintable(run.out);
    const QImage image(screenshot);
    ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
    EXPECT_TRUE(drawsText(run.out, image, QStringLiteral("similarRow/tileTitle")));
    const QString spec = QStringLiteral("similarRow/posterImage");
    EXPECT_TRUE(QUrl(shownPicture(run.out, spec).url).path().endsWith(posterPath)) << qPrintable(run.out) << " " << qPrintable(posterPath);
    EXPECT_TRUE(showsPicture(run.out, image, spec, QPointF(0.15, 0.15)));
}

// The chooser's web players in the demo open the demo's own web player page (its clip among the page's traps),
// not a placeholder of the backend fake.
TEST_F(DemoProcessTest, TheChoosersWebPlayerOpensTheDemosOwnPlayerPage) {
    const QString screenshot = artifact("demo_chooser_web_player.png");
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/movie/5001")},
                     {QStringLiteral("PROBE_CLICK"),
                      QStringLiteral("=castTile,watchNowButton,webPlayerRow_0,=videoEmbedPlayerScreen.loadStopRuns")},
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("0")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait videoEmbedPlayerScreen.loadStopRuns"))) << qPrintable(run.out);
    const QString requests = servicesOutput();
    const QRegularExpression page(QStringLiteral("^request \\[web player\\] GET 127\\.0\\.0\\.1/embed/(one|two)/movie/5001(\\?.*)?$"),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(page.match(requests).hasMatch()) << qPrintable(requests);
    EXPECT_FALSE(requests.contains(QStringLiteral("request [backend] GET /embed/"))) << qPrintable(requests);
}
