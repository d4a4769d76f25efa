// The real program started from a test, for the process tests: a private home (data, cache, runtime and asset
// folders) and a launcher that runs the program with the test's environment until it ends, keeping this test's
// event loop running meanwhile (in-process fakes answer on it). The including target defines APP_LIBRARY.
#pragma once

#include "support/program_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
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
