// The running program against the demo services, for the process tests: zen_demo_services on a private demo
// folder (the image fake standing in for the image server of the build settings on a free loopback address, so no
// picture request leaves the machine), and the program started as scripts/run --demo starts it, trusting the
// demo's authority through with_trusted_ca, with a probe library preloaded. The including target defines
// DEMO_SERVICES_BIN, IMAGE_SERVER_URL, APP_LIBRARY, WITH_TRUSTED_CA, ZENTAPHOR_BIN and ARTIFACTS_DIR, and links
// zen_fakes.
#pragma once

#include "fakes/fake_services.h"
#include "program_fixture.h"

#include <QColor>
#include <QHostAddress>
#include <QImage>
#include <QRandomGenerator>
#include <QRect>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

// One "picture CONTAINER/NAME …" line of the window probe.
struct ShownPicture {
    QString url;
    QRect rect;
    int status = -1;
    bool found = false;
};

class DemoProgramTest : public ProgramTest {
protected:
    void TearDown() override {
        if (m_services.state() != QProcess::NotRunning) {
            m_services.terminate();
            if (!m_services.waitForFinished(5000)) m_services.kill();
            m_services.waitForFinished();
        }
    }

    QString demoFolder() const { return assetFolder(); }

    // Starts the demo services on the demo folder and waits for their ready line; false when it did not come.
    // Without arguments of their own, the image fake stands in for the image server of the build settings (see
    // standInForImageServer); false, and nothing started, when it cannot: the program would ask the real server.
    bool startServices(const QStringList &extra = {}) {
        // None when no loopback address can take the image server's port (below 1024 it needs privileges).
        const QStringList arguments = extra.isEmpty() ? standInForImageServer() : extra;
        m_servicesOut.clear();
        if (arguments.isEmpty()) {
            m_servicesOut = "no loopback address can take the image server's port for the image fake\n";
            return false;
        }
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
            if (m_services.isOpen()) m_servicesOut += m_services.readAllStandardOutput();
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

    // The program against the demo folder with `probeLibrary` preloaded and `probeEnv` in its environment; it is
    // killed when it has not ended within `timeoutMs`. With `until`, the window probe keeps the window (its
    // PROBE_REPORT_WHEN) until the services' output so far satisfies it.
    Run launch(const char *probeLibrary, const QList<QPair<QString, QString>> &probeEnv, int timeoutMs,
               const std::function<bool(const QString &)> &until = {}) {
        QList<QPair<QString, QString>> env = probeEnv;
        const QString letGo = homeFile(QStringLiteral("report-when-%1").arg(++m_runs));
        if (until) env.append({QStringLiteral("PROBE_REPORT_WHEN"), letGo});
        bool letGoMade = false;
        // The probe is preloaded into the program only, not into the namespace helpers in front of it.
        return ProgramTest::launch(
            QStringLiteral(WITH_TRUSTED_CA),
            m_hostArguments + QStringList{QDir(demoFolder()).filePath(QStringLiteral("ca.pem")), QStringLiteral("env"),
                                          QStringLiteral("LD_PRELOAD=") + QString::fromLocal8Bit(probeLibrary),
                                          QStringLiteral(ZENTAPHOR_BIN)},
            env, timeoutMs, [&] {
                if (until && !letGoMade && until(servicesOutput())) {
                    QFile file(letGo);
                    letGoMade = file.open(QIODevice::WriteOnly);
                }
            });
    }

    // A file of the artifacts folder for a picture the run keeps; an earlier one of that name is removed.
    static QString artifact(const char *file) {
        const QString path = QStringLiteral(ARTIFACTS_DIR "/") + QString::fromLatin1(file);
        QFile::remove(path);
        return path;
    }

    // The middle of a picture: half its width and height.
    static QRect middleOf(const QImage &image) {
        return QRect(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    }

    // How many colours (to four bits a channel) a grid of every third pixel of `area` holds: a moving test
    // pattern has many, a black or flat area one or two.
    static int distinctColoursIn(const QImage &image, const QRect &area) {
        QSet<QRgb> colours;
        for (int y = area.top(); y < area.bottom(); y += 3)
            for (int x = area.left(); x < area.right(); x += 3) colours.insert(image.pixel(x, y) & 0xF0F0F0);
        return int(colours.size());
    }

    // The window probe's line for the picture `spec` (CONTAINER/NAME).
    static ShownPicture shownPicture(const QString &probeOut, const QString &spec) {
        ShownPicture picture;
        const QRegularExpression re(
            QStringLiteral("^picture %1 url=(\\S*) x=(-?\\d+) y=(-?\\d+) w=(\\d+) h=(\\d+) status=(-?\\d+)$")
                .arg(QRegularExpression::escape(spec)),
            QRegularExpression::MultilineOption);
        const auto m = re.match(probeOut);
        if (!m.hasMatch()) return picture;
        picture.found = true;
        picture.url = m.captured(1);
        picture.rect = QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
        picture.status = m.captured(6).toInt();
        return picture;
    }

    // Whether the screenshot's pixel at `at` has the colour, give or take the blending of the views above it.
    static ::testing::AssertionResult hasColour(const QImage &image, QPointF at, quint32 rgb) {
        const QColor seen = image.pixelColor(at.toPoint());
        const QColor want = QColor::fromRgb(rgb);
        const int off = std::max({std::abs(seen.red() - want.red()), std::abs(seen.green() - want.green()),
                                  std::abs(seen.blue() - want.blue())});
        if (off <= 12) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel at " << at.x() << "," << at.y() << " is "
                                             << qPrintable(seen.name()) << ", not " << qPrintable(want.name());
    }

    // Whether the picture `spec` of the probe's output has loaded and the screenshot shows the image fake's
    // colour of its address at `inside` (fractions of its width and height from its top left).
    static ::testing::AssertionResult showsPicture(const QString &probeOut, const QImage &image, const QString &spec,
                                                   QPointF inside) {
        const ShownPicture picture = shownPicture(probeOut, spec);
        if (!picture.found) return ::testing::AssertionFailure() << "no picture " << qPrintable(spec);
        if (picture.status != 1)
            return ::testing::AssertionFailure() << qPrintable(spec) << " has status " << picture.status;
        const QPointF at = picture.rect.topLeft() + QPointF(picture.rect.width() * inside.x(),
                                                            picture.rect.height() * inside.y());
        return hasColour(image, at, fakes::generatedPictureColour(QUrl(picture.url).path()))
               << " (" << qPrintable(spec) << " " << qPrintable(picture.url) << ")";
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

    QProcess m_services;
    QByteArray m_servicesOut;
    QStringList m_hostArguments;
    QString m_readyLine;
    int m_runs = 0;
};
