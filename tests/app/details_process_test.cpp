// The title and person pages in the running program against the demo services, walked as a user walks them: the
// probe (window_probe) clicks named items in turn, reports what was on screen at each click and the texts asked
// for, and the demo services print every request they receive.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class DetailsProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        for (const char *folder : {"data", "cache", "runtime", "demo"})
            ASSERT_TRUE(QDir().mkpath(m_home.filePath(QString::fromLatin1(folder))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_services.setProcessChannelMode(QProcess::SeparateChannels);
        m_services.start(QStringLiteral(DEMO_SERVICES_BIN), QStringList{demoFolder()} + standInForImageServer());
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_services.state() != QProcess::NotRunning) {
            m_services.waitForReadyRead(100);
            m_servicesOut += m_services.readAllStandardOutput();
            const qsizetype at = m_servicesOut.indexOf("zen_demo_services ready");
            if (at >= 0 && m_servicesOut.indexOf('\n', at) > at) return;
        }
        FAIL() << "the demo services did not start: " << m_servicesOut.constData();
    }

    void TearDown() override {
        if (m_services.state() != QProcess::NotRunning) {
            m_services.terminate();
            if (!m_services.waitForFinished(5000)) m_services.kill();
            m_services.waitForFinished();
        }
    }

    QString demoFolder() const { return m_home.filePath(QStringLiteral("demo")); }

    // The request lines the demo services have printed so far.
    QStringList requests() {
        do {
            m_servicesOut += m_services.readAllStandardOutput();
        } while (m_services.state() == QProcess::Running && m_services.waitForReadyRead(300));
        QStringList lines;
        for (const QString &line : QString::fromUtf8(m_servicesOut).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("request "))) lines << line;
        return lines;
    }

    // The pictures come from the demo's image fake at the build's image server, as in the demo process tests: a
    // loopback address takes that server's port and its name resolves to it for the program alone.
    QStringList standInForImageServer() {
        const QUrl server(QStringLiteral(IMAGE_SERVER_URL));
        const quint16 port = quint16(server.port(443));
        const bool named = QHostAddress(server.host()).isNull();
        QString address = named ? QString() : server.host();
        for (int attempt = 0; named && attempt < 20 && address.isEmpty(); ++attempt) {
            const quint32 n = QRandomGenerator::global()->bounded(1u, 0xFFFFFEu);
            const QString candidate =
                QStringLiteral("127.%1.%2.%3").arg(n >> 16).arg((n >> 8) & 0xFF).arg(qMax(1u, n & 0xFF));
            QTcpServer probe;
            if (probe.listen(QHostAddress(candidate), port)) address = candidate;
        }
        if (address.isEmpty()) return {};
        if (named) m_hostArguments = {QStringLiteral("--host"), server.host() + QLatin1Char('=') + address};
        return {QStringLiteral("--image-server"), server.toString(), QStringLiteral("--image-address"), address};
    }

    struct Run {
        bool finished = false;
        QString out;
        QString err;
    };

    // The program against the demo folder, trusting the demo's authority, watched and driven by the window probe.
    Run runProgram(const QString &screenshot, const QList<QPair<QString, QString>> &probe) {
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
        for (const auto &[key, value] : probe) env.insert(key, value);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(WITH_TRUSTED_CA),
                m_hostArguments + QStringList{QDir(demoFolder()).filePath(QStringLiteral("ca.pem")), QStringLiteral("env"),
                                              QStringLiteral("LD_PRELOAD=" WINDOW_PROBE), QStringLiteral(ZENTAPHOR_BIN)});
        Run run;
        run.finished = p.waitForFinished(120000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

private:
    QTemporaryDir m_home;
    QProcess m_services;
    QByteArray m_servicesOut;
    QStringList m_hostArguments;
};

// The request lines whose target starts with `path`.
QStringList requestsFor(const QStringList &lines, const QString &path) {
    const QRegularExpression re(QStringLiteral("^request \\[[^\\]]+\\] GET ") + QRegularExpression::escape(path));
    return lines.filter(re);
}

// A series from its season to the source chooser: the first season tile (the demo's "The Firewall" starts at
// season 2) opens the episodes of that season, the first episode opens the chooser, and its native row plays
// that episode: the stream request names season 2, episode 1.
TEST_F(DetailsProcessTest, ASeriesSeasonOpensItsEpisodesAndAnEpisodeOpensTheChooser) {
    const QString screenshot = QStringLiteral(ARTIFACTS_DIR "/details_series_path.png");
    QFile::remove(screenshot);
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/media/tv/6002")},
                     {QStringLiteral("PROBE_CLICK"),
                      QStringLiteral("=castTile,seasonTile,TvEpisodeTile,nativeRow,=movieBoxPlayerScreen")},
                     {QStringLiteral("PROBE_SEEN"), QStringLiteral("TvEpisodesDialogContent,chooserHeading")},
                     {QStringLiteral("PROBE_TEXTS"), QStringLiteral("title")},
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("1500")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    // The episodes were open when an episode was chosen, the chooser when its native row was.
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click seasonTile seen=[]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click TvEpisodeTile seen=[TvEpisodesDialogContent]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click nativeRow seen=[chooserHeading]\n"))) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait movieBoxPlayerScreen seen=[]\n"))) << qPrintable(run.out);
    const QStringList lines = requests();
    EXPECT_FALSE(requestsFor(lines, QStringLiteral("/3/tv/6002/season/2")).isEmpty()) << qPrintable(lines.join('\n'));
    const QStringList streams = requestsFor(lines, QStringLiteral("/api/moviebox/streams"));
    ASSERT_FALSE(streams.isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(streams.first().contains(QStringLiteral("season=2"))) << qPrintable(streams.first());
    EXPECT_TRUE(streams.first().contains(QStringLiteral("episode=1"))) << qPrintable(streams.first());
    EXPECT_FALSE(QImage(screenshot).isNull()) << qPrintable(screenshot);
}

// A person's filmography from its filter to a credit: the series chip of the demo's "Rohan Mehta" (three films,
// two series) leaves the series, in the person's order, and the first opens its title page.
TEST_F(DetailsProcessTest, APersonsSeriesFilterLeadsToTheTitlePageOfACredit) {
    const QString screenshot = QStringLiteral(ARTIFACTS_DIR "/details_person_path.png");
    QFile::remove(screenshot);
    const Run run = runProgram(
        screenshot, {{QStringLiteral("PROBE_GO"), QStringLiteral("/person/9002")},
                     // Tall enough that the filter chips and the credits lie inside the window.
                     {QStringLiteral("PROBE_RESIZE"), QStringLiteral("1280x1700")},
                     {QStringLiteral("PROBE_CLICK"), QStringLiteral("=personName,chip_tv,creditTile,=castTile")},
                     {QStringLiteral("PROBE_SEEN"), QStringLiteral("DesktopPersonDetailsScreen,DesktopMediaDetailsScreen")},
                     {QStringLiteral("PROBE_TEXTS"), QStringLiteral("title")},
                     {QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("1500")}});
    ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_FALSE(run.out.contains(QStringLiteral("probe-click failed"))) << qPrintable(run.out) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click chip_tv seen=[DesktopPersonDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-click creditTile seen=[DesktopPersonDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("probe-wait castTile seen=[DesktopMediaDetailsScreen]\n")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("text title=[Kings of Kochi]\n"))) << qPrintable(run.out);
    const QStringList lines = requests();
    EXPECT_FALSE(requestsFor(lines, QStringLiteral("/3/person/9002")).isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(requestsFor(lines, QStringLiteral("/3/tv/6004")).isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(QImage(screenshot).isNull()) << qPrintable(screenshot);
}

}  // namespace
