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
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class DemoProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        for (const char *folder : {"data", "cache", "runtime", "demo"})
            ASSERT_TRUE(QDir().mkpath(m_home.filePath(QString::fromLatin1(folder))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        if (m_services.state() != QProcess::NotRunning) {
            m_services.terminate();
            if (!m_services.waitForFinished(5000)) m_services.kill();
            m_services.waitForFinished();
        }
    }

    // Starts zen_demo_services on the demo folder and answers its ready line ("" when it did not come).
    QString startServices(const QStringList &extra = {}) {
        m_services.setProcessChannelMode(QProcess::SeparateChannels);
        m_services.start(QStringLiteral(DEMO_SERVICES_BIN), QStringList{demoFolder()} + extra);
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_services.state() != QProcess::NotRunning) {
            m_services.waitForReadyRead(100);
            m_servicesOut += m_services.readAllStandardOutput();
            const qsizetype at = m_servicesOut.indexOf("zen_demo_services ready");
            if (at >= 0 && m_servicesOut.indexOf('\n', at) > at)
                return QString::fromUtf8(m_servicesOut.mid(at, m_servicesOut.indexOf('\n', at) - at));
        }
        return {};
    }

    // What the fakes have printed so far (their request lines).
    QString servicesOutput() {
        do {
            m_servicesOut += m_services.readAllStandardOutput();
        } while (m_services.state() == QProcess::Running && m_services.waitForReadyRead(300));
        return QString::fromUtf8(m_servicesOut);
    }

    QString demoFolder() const { return m_home.filePath(QStringLiteral("demo")); }

    struct Run {
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
        QString field(const QString &key) const {
            const QRegularExpression re(QStringLiteral("(?:^|\\s)%1=(\\S*)").arg(QRegularExpression::escape(key)));
            const QString line = out.section(QStringLiteral("report "), 1).section(QLatin1Char('\n'), 0, 0);
            const auto m = re.match(line);
            return m.hasMatch() ? m.captured(1) : QString();
        }
    };

    // The program against the demo folder, with the authority trusted for it alone, watched by the window probe.
    Run runProgram(const QString &screenshot, const QList<QPair<QString, QString>> &extraEnv = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZENTAPHOR_APP_LIBRARY"), QStringLiteral(APP_LIBRARY));
        env.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), demoFolder());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PROBE_SCREENSHOT"), screenshot);
        // Time for the start-up requests to reach the fakes before the probe reports.
        env.insert(QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("2500"));
        for (const auto &[key, value] : extraEnv) env.insert(key, value);
        p.setProcessEnvironment(env);
        // The probe is preloaded into the program only, not into the namespace helpers in front of it.
        p.start(QStringLiteral(WITH_TRUSTED_CA),
                {QDir(demoFolder()).filePath(QStringLiteral("ca.pem")), QStringLiteral("env"),
                 QStringLiteral("LD_PRELOAD=" WINDOW_PROBE), QStringLiteral(ZENTAPHOR_BIN)});
        Run run;
        run.finished = p.waitForFinished(90000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.exitCode = p.exitCode();
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    QProcess m_services;

private:
    QTemporaryDir m_home;
    QByteArray m_servicesOut;
};

}  // namespace

TEST_F(DemoProcessTest, ProgramStartsAgainstTheDemoServicesAndShowsItsRootView) {
    const QString ready = startServices();
    ASSERT_FALSE(ready.isEmpty()) << qPrintable(servicesOutput());
    EXPECT_TRUE(ready.contains(QStringLiteral("env=") + QDir(demoFolder()).filePath(QStringLiteral(".env")))) << qPrintable(ready);
    ASSERT_TRUE(QFile::exists(QDir(demoFolder()).filePath(QStringLiteral(".env"))));
    QFile ca(QDir(demoFolder()).filePath(QStringLiteral("ca.pem")));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ca.readAll().startsWith("-----BEGIN CERTIFICATE-----"));

    const QString screenshot = QStringLiteral(DEMO_SCREENSHOT);
    QFile::remove(screenshot);
    const Run run = runProgram(screenshot);
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
    ASSERT_TRUE(run.out.contains(QStringLiteral("report "))) << qPrintable(run.out) << qPrintable(run.err);

    // The root view, not the failure view: the configuration was read and start-up went through.
    EXPECT_EQ(run.field("root"), QStringLiteral("zentaphorApp")) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_EQ(run.field("visible"), QStringLiteral("1"));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Start-up failed"))) << qPrintable(run.err);
    // The start-up report went to the own backend fake over TLS, pinned and trusted.
    EXPECT_TRUE(servicesOutput().contains(QStringLiteral("request [backend] POST /api/app/analytics")))
        << qPrintable(servicesOutput()) << qPrintable(run.err);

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

TEST_F(DemoProcessTest, ServesPicturesAtALoopbackImageServerAndStopsWhenTerminated) {
    // A free port on the address the image server setting would name.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(QStringLiteral("127.0.0.8")), 0));
    const QString imageServer = QStringLiteral("https://127.0.0.8:%1").arg(probe.serverPort());
    probe.close();

    const QString ready = startServices({QStringLiteral("--image-server"), imageServer});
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
    EXPECT_EQ(picture.size(), QSize(60, 90));
    reply->deleteLater();
    EXPECT_TRUE(servicesOutput().contains(QStringLiteral("request [image server] GET /t/p/w500/fx_p_5001.png")))
        << qPrintable(servicesOutput());

    m_services.terminate();
    ASSERT_TRUE(m_services.waitForFinished(5000));
    EXPECT_EQ(m_services.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_services.exitCode(), 0);
    EXPECT_TRUE(servicesOutput().contains(QStringLiteral("zen_demo_services stopped")));
}

// The catalogue pages in the running program, filled from the demo services: the probe sends the router to each
// location as a tap would, and the window is kept as a screenshot.
TEST_F(DemoProcessTest, CataloguePagesFillFromTheDemoServices) {
    const QString ready = startServices();
    ASSERT_FALSE(ready.isEmpty()) << qPrintable(servicesOutput());
    struct Page {
        const char *location;
        const char *title;
        const char *file;
        const char *request;  // a request the page must have made
        const char *typed = nullptr;
    };
    const Page pages[] = {
        {"/genre/28", "Action", "demo_genre_listing.png", "with_genres=28"},
        {"/network/Netflix", "Netflix", "demo_network_listing.png", "/3/discover/tv"},
        {"/live-sports", nullptr, "demo_live_sports.png", "request [live sports] GET"},
        {"/search", nullptr, "demo_search_explore.png", nullptr},
        {"/search", nullptr, "demo_search_results.png", "/3/search/multi?query=orchard", "orchard"},
        {"/media/movie/5001", nullptr, "demo_movie_details.png", "/3/movie/5001?append_to_response=credits"},
        {"/media/tv/6001", nullptr, "demo_series_details.png", "/3/tv/6001/season/1"},
    };
    for (const Page &page : pages) {
        const QString screenshot = QStringLiteral(ARTIFACTS_DIR "/") + QString::fromLatin1(page.file);
        QFile::remove(screenshot);
        QList<QPair<QString, QString>> env = {{QStringLiteral("PROBE_GO"), QString::fromLatin1(page.location)}};
        if (page.title) env.append({QStringLiteral("PROBE_GO_TITLE"), QString::fromLatin1(page.title)});
        if (page.typed) env.append({QStringLiteral("PROBE_TYPE"), QString::fromLatin1(page.typed)});
        const Run run = runProgram(screenshot, env);
        ASSERT_TRUE(run.finished) << page.location << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("probe-go ") + QString::fromLatin1(page.location)))
            << qPrintable(run.out);
        EXPECT_EQ(run.field("root"), QStringLiteral("zentaphorApp")) << page.location;
        if (page.request) {
            EXPECT_TRUE(servicesOutput().contains(QString::fromLatin1(page.request)))
                << page.location << qPrintable(servicesOutput());
        }
        EXPECT_FALSE(QImage(screenshot).isNull()) << qPrintable(screenshot);
    }
}
