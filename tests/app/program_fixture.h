// The real program started from a test, for the process tests: a private home (data, cache, runtime and asset
// folders) and a launcher that runs the program with the test's environment until it ends, keeping this test's
// event loop running meanwhile (in-process fakes answer on it). The including target defines APP_LIBRARY.
#pragma once

#include "qml/support/shot_ink.h"
#include "support/program_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::makeProgramHome(m_home));
    }

    // The folder the program reads its configuration from (ZENTAPHOR_ASSET_DIR).
    QString assetFolder() const { return m_home.filePath(QStringLiteral("assets")); }
    QString cacheFolder() const { return m_home.filePath(QStringLiteral("cache")); }
    QString dataHome() const { return m_home.filePath(QStringLiteral("data")); }
    // A file of this run's home.
    QString homeFile(const QString &name) const { return m_home.filePath(name); }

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
        int number(const QString &key) const { return field(key).toInt(); }
    };

    // Whether the probe printed NAME's text box as shown whole.
    static bool shownWhole(const QString &probeOut, const QString &name) {
        const QRegularExpression re(
            QStringLiteral("^text-box %1 x=-?\\d+ y=-?\\d+ w=\\d+ h=\\d+ whole=1$").arg(QRegularExpression::escape(name)),
            QRegularExpression::MultilineOption);
        return re.match(probeOut).hasMatch();
    }

    // Whether the screenshot draws the text the probe reported as NAME (PROBE_TEXTS): the ink of the text item
    // drawing it, in that item's box, against what lies there (ShotInk::faults); the box taken to the screenshot's
    // pixels (the window's width from the report line against the screenshot's).
    static ::testing::AssertionResult drawsText(const QString &probeOut, const QImage &image, const QString &name) {
        const auto ink = QRegularExpression(QStringLiteral("^text-ink %1 colour=(#[0-9a-f]{8}) opacity=([0-9.]+) "
                                                           "x=(-?\\d+) y=(-?\\d+) w=(\\d+) h=(\\d+)$")
                                                .arg(QRegularExpression::escape(name)),
                                            QRegularExpression::MultilineOption)
                             .match(probeOut);
        const auto window = QRegularExpression(QStringLiteral("^report x=-?\\d+ y=-?\\d+ w=(\\d+) "),
                                               QRegularExpression::MultilineOption)
                                .match(probeOut);
        if (!ink.hasMatch() || !window.hasMatch())
            return ::testing::AssertionFailure() << "the probe reported no text drawing " << qPrintable(name)
                                                 << " or no window";
        const qreal scale = qreal(image.width()) / window.captured(1).toInt();
        const QRectF rect(ink.captured(3).toInt() * scale, ink.captured(4).toInt() * scale,
                          ink.captured(5).toInt() * scale, ink.captured(6).toInt() * scale);
        const QString fault = ShotInk::faults(image, rect, QColor(ink.captured(1)), ink.captured(2).toDouble());
        if (fault.isEmpty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(name) << " is not drawn: " << qPrintable(fault);
    }

    // Runs `program` with `arguments` on this home with `env` added to the environment; it is killed when it has
    // not ended within `timeoutMs`. `whilePolling`, when given, is called every 100 ms while the program runs.
    Run launch(const QString &program, const QStringList &arguments, const QList<QPair<QString, QString>> &env,
               int timeoutMs, const std::function<void()> &whilePolling = {}) {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("ZENTAPHOR_APP_LIBRARY"), QStringLiteral(APP_LIBRARY));
        environment.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), assetFolder());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        for (const auto &[key, value] : env) environment.insert(key, value);
        p.setProcessEnvironment(environment);
        Run run;
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) loop.quit();
        });
        const QDeadlineTimer deadline(timeoutMs);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (deadline.hasExpired()) loop.quit();
            else if (whilePolling) whilePolling();
        });
        p.start(program, arguments);
        poll.start(100);
        if (p.state() != QProcess::NotRunning) loop.exec();
        poll.stop();
        run.finished = p.state() == QProcess::NotRunning && p.error() != QProcess::FailedToStart;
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
    QTemporaryDir m_home;
};
