// The native players in the running program against the demo services (zen_demo_services, the program trusting
// their authority through with_trusted_ca, as scripts/run --demo starts them): a player page that was covered by
// another page and uncovered again is alive. The player probe (player_probe.cpp) drives the program from the
// inside and prints what it saw; the picture of the uncovered player stays in the artifacts folder.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class PlayerProcessTest : public ::testing::Test {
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

    QString demoFolder() const { return m_home.filePath(QStringLiteral("demo")); }

    // zen_demo_services on the demo folder, with the image fake standing in for the image server of the build
    // settings on a free loopback address (no picture request leaves the machine); false when it did not start.
    bool startServices() {
        QStringList arguments;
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
        if (address.isEmpty()) return false;
        if (named) m_hostArguments = {QStringLiteral("--host"), server.host() + QLatin1Char('=') + address};
        arguments = {QStringLiteral("--image-server"), server.toString(), QStringLiteral("--image-address"), address};
        m_services.setProcessChannelMode(QProcess::SeparateChannels);
        m_services.start(QStringLiteral(DEMO_SERVICES_BIN), QStringList{demoFolder()} + arguments);
        QDeadlineTimer deadline(30000);
        QByteArray out;
        while (!deadline.hasExpired() && m_services.state() != QProcess::NotRunning) {
            m_services.waitForReadyRead(100);
            out += m_services.readAllStandardOutput();
            const qsizetype at = out.indexOf("zen_demo_services ready");
            if (at >= 0 && out.indexOf('\n', at) > at) return true;
        }
        return false;
    }

    struct Run {
        bool finished = false;
        QString out;
        QString err;
    };

    // The program against the demo folder with the player probe preloaded.
    Run runProgram(const QList<QPair<QString, QString>> &probeEnv) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZENTAPHOR_APP_LIBRARY"), QStringLiteral(APP_LIBRARY));
        env.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), demoFolder());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        for (const auto &[key, value] : probeEnv) env.insert(key, value);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(WITH_TRUSTED_CA),
                m_hostArguments + QStringList{QDir(demoFolder()).filePath(QStringLiteral("ca.pem")), QStringLiteral("env"),
                                              QStringLiteral("LD_PRELOAD=" PLAYER_PROBE), QStringLiteral(ZENTAPHOR_BIN)});
        Run run;
        run.finished = p.waitForFinished(150000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    QProcess m_services;

private:
    QTemporaryDir m_home;
    QStringList m_hostArguments;
};

int distinctColoursIn(const QImage &image, const QRect &area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); y += 3)
        for (int x = area.left(); x < area.right(); x += 3) colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

}  // namespace

// A player page on top is alive, however it got there: after a page pushed over it was popped, and when it was
// opened twice at once and the copy on top was left (the lower one never showed before it was covered). Its
// video draws new frames of the moving stream in full, a pointer movement shows its controls, and a click on the
// centre button and then Space each play or pause it.
TEST_F(PlayerProcessTest, AnUncoveredPlayerShowsItsPictureAndAnswersThePointerAndKeys) {
    ASSERT_TRUE(startServices());
    struct Case {
        const char *route;
        const char *cover;
        const char *file;
    } cases[] = {
        {"/moviebox-player", "none", "player_on_top_moviebox.png"},
        {"/moviebox-player", "pushed", "player_uncovered_moviebox.png"},
        {"/moviebox-player", "twice", "player_uncovered_moviebox_twice.png"},
        {"/player", "pushed", "player_uncovered_server.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.cover);
        const QString screenshot = QStringLiteral(ARTIFACTS_DIR "/") + QString::fromLatin1(c.file);
        QFile::remove(screenshot);
        const Run run = runProgram({{QStringLiteral("PLAYER_PROBE_ROUTE"), QString::fromLatin1(c.route)},
                                    {QStringLiteral("PLAYER_PROBE_EXTRA"),
                                     QStringLiteral(R"({"mediaId":603,"mediaType":"movie","title":"Demo Film"})")},
                                    {QStringLiteral("PLAYER_PROBE_COVER"), QString::fromLatin1(c.cover)},
                                    {QStringLiteral("PLAYER_PROBE_SCREENSHOT"), screenshot}});
        ASSERT_TRUE(run.finished) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_FALSE(run.out.contains(QStringLiteral("player-probe timeout"))) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe uncovered\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe frames opacity=1.00\n")))
            << "the picture moves again, drawn in full: " << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe controls shown\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe pointer toggles"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe space toggles\n"))) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QStringLiteral("player-probe done\n"))) << qPrintable(run.out);
        const QImage image(screenshot);
        ASSERT_FALSE(image.isNull()) << qPrintable(screenshot);
        // The clip's test pattern fills the middle of the page: many colours, not a black area.
        const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
        EXPECT_GT(distinctColoursIn(image, middle), 20);
    }
}
