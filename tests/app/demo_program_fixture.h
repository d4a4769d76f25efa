// The running program against the demo services, for the process tests: zen_demo_services on a private demo
// folder (the image fake standing in for the image server of the build settings on a free loopback address, so no
// picture request leaves the machine), and the program started as scripts/run --demo starts it, trusting the
// demo's authority through with_trusted_ca, with a probe library preloaded. The including target defines
// DEMO_SERVICES_BIN, IMAGE_SERVER_URL, APP_LIBRARY, WITH_TRUSTED_CA and ZENTAPHOR_BIN.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

class DemoProgramTest : public ::testing::Test {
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

    // Starts the demo services on the demo folder and waits for their ready line; false when it did not come.
    // Without arguments of their own, the image fake stands in for the image server of the build settings (see
    // standInForImageServer).
    bool startServices(const QStringList &extra = {}) {
        // None when no loopback address can take the image server's port (below 1024 it needs privileges).
        const QStringList arguments = extra.isEmpty() ? standInForImageServer() : extra;
        m_services.setProcessChannelMode(QProcess::SeparateChannels);
        m_services.start(QStringLiteral(DEMO_SERVICES_BIN), QStringList{demoFolder()} + arguments);
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_services.state() != QProcess::NotRunning) {
            m_services.waitForReadyRead(100);
            m_servicesOut += m_services.readAllStandardOutput();
            const qsizetype at = m_servicesOut.indexOf("zen_demo_services ready");
            const qsizetype end = at >= 0 ? m_servicesOut.indexOf('\n', at) : -1;
            if (end > at) {
                m_readyLine = QString::fromUtf8(m_servicesOut.mid(at, end - at));
                return true;
            }
        }
        return false;
    }

    // The services' ready line ("zen_demo_services ready … tmdb=… webplayer=…").
    QString readyLine() const { return m_readyLine; }

    // Everything the services have printed so far (their request lines among it).
    QString servicesOutput() {
        do {
            m_servicesOut += m_services.readAllStandardOutput();
        } while (m_services.state() == QProcess::Running && m_services.waitForReadyRead(300));
        return QString::fromUtf8(m_servicesOut);
    }

    // The request lines the demo services have printed so far.
    QStringList requests() {
        QStringList lines;
        for (const QString &line : servicesOutput().split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("request "))) lines << line;
        return lines;
    }

    QProcess &services() { return m_services; }
    // Whether the image fake stands in for the image server of the build settings.
    bool imageServerStandIn() const { return m_imageServerStandIn; }
    QString cacheFolder() const { return m_home.filePath(QStringLiteral("cache")); }
    QString dataHome() const { return m_home.filePath(QStringLiteral("data")); }

    struct Run {
        bool finished = false;
        bool crashed = false;
        int exitCode = -1;
        QString out;
        QString err;
        // A KEY=VALUE field of the window probe's "report" line.
        QString field(const QString &key) const {
            const QRegularExpression re(QStringLiteral("(?:^|\\s)%1=(\\S*)").arg(QRegularExpression::escape(key)));
            const QString line = out.section(QStringLiteral("report "), 1).section(QLatin1Char('\n'), 0, 0);
            const auto m = re.match(line);
            return m.hasMatch() ? m.captured(1) : QString();
        }
    };

    // The program against the demo folder with `probeLibrary` preloaded and `probeEnv` in its environment; it is
    // killed when it has not ended within `timeoutMs`. With `until`, the window probe keeps the window (its
    // PROBE_REPORT_WHEN) until the services' output so far satisfies it.
    Run launch(const char *probeLibrary, const QList<QPair<QString, QString>> &probeEnv, int timeoutMs,
               const std::function<bool(const QString &)> &until = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZENTAPHOR_APP_LIBRARY"), QStringLiteral(APP_LIBRARY));
        env.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), demoFolder());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        for (const auto &[key, value] : probeEnv) env.insert(key, value);
        const QString letGo = m_home.filePath(QStringLiteral("report-when-%1").arg(++m_runs));
        if (until) env.insert(QStringLiteral("PROBE_REPORT_WHEN"), letGo);
        p.setProcessEnvironment(env);
        // The probe is preloaded into the program only, not into the namespace helpers in front of it.
        p.start(QStringLiteral(WITH_TRUSTED_CA),
                m_hostArguments + QStringList{QDir(demoFolder()).filePath(QStringLiteral("ca.pem")), QStringLiteral("env"),
                                              QStringLiteral("LD_PRELOAD=") + QString::fromLocal8Bit(probeLibrary),
                                              QStringLiteral(ZENTAPHOR_BIN)});
        Run run;
        QDeadlineTimer deadline(timeoutMs);
        bool letGoMade = false;
        for (;;) {
            if (p.waitForFinished(100)) {
                run.finished = true;
                break;
            }
            if (p.state() == QProcess::NotRunning || deadline.hasExpired()) break;
            if (until && !letGoMade && until(servicesOutput())) {
                QFile file(letGo);
                letGoMade = file.open(QIODevice::WriteOnly);
            }
        }
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.exitCode = p.exitCode();
        run.crashed = run.finished && p.exitStatus() == QProcess::CrashExit;
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

private:
    // The image fake's arguments: a loopback address takes the build's image server's port, and the server's name
    // resolves to it for the program alone (with_trusted_ca --host).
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
        m_imageServerStandIn = true;
        return {QStringLiteral("--image-server"), server.toString(), QStringLiteral("--image-address"), address};
    }

    QTemporaryDir m_home;
    QProcess m_services;
    QByteArray m_servicesOut;
    QStringList m_hostArguments;
    QString m_readyLine;
    bool m_imageServerStandIn = false;
    int m_runs = 0;
};
