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
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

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

    // Starts the demo services and waits for their ready line; false when they did not get ready.
    bool startServices() {
        const QStringList arguments = standInForImageServer();
        if (arguments.isEmpty()) return false;
        m_services.setProcessChannelMode(QProcess::SeparateChannels);
        m_services.start(QStringLiteral(DEMO_SERVICES_BIN), QStringList{demoFolder()} + arguments);
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_services.state() != QProcess::NotRunning) {
            m_services.waitForReadyRead(100);
            m_servicesOut += m_services.readAllStandardOutput();
            const qsizetype at = m_servicesOut.indexOf("zen_demo_services ready");
            if (at >= 0 && m_servicesOut.indexOf('\n', at) > at) return true;
        }
        return false;
    }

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

    struct Run {
        bool finished = false;
        QString out;
        QString err;
    };

    // The program against the demo folder with `probeLibrary` preloaded and `probeEnv` in its environment; it is
    // killed when it has not ended within `timeoutMs`.
    Run launch(const char *probeLibrary, const QList<QPair<QString, QString>> &probeEnv, int timeoutMs) {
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
                                              QStringLiteral("LD_PRELOAD=") + QString::fromLocal8Bit(probeLibrary),
                                              QStringLiteral(ZENTAPHOR_BIN)});
        Run run;
        run.finished = p.waitForFinished(timeoutMs);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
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
        return {QStringLiteral("--image-server"), server.toString(), QStringLiteral("--image-address"), address};
    }

    QTemporaryDir m_home;
    QProcess m_services;
    QByteArray m_servicesOut;
    QStringList m_hostArguments;
};
