// Cold start of Zentaphor to the first frame of its root view, against a bare Qt Quick window, under the current
// display. Each run of Zentaphor starts with empty boxes and a new box key, and reaches the loopback fakes (run
// here) through a generated .env, their authority trusted through tests/fakes/with_trusted_ca. Both programs are
// watched by the same preloaded probe, which reports the first frame of the root view, the peak resident memory
// and whether a web-engine helper process was started. Both are timed from the moment their own program is
// started (a stamp printed just before it), so the trusted-authority helper's set-up is not counted.
// With "second", every run is a user's second start instead: the boxes and the key are new as before, but the
// cache folder (the graphics driver's and Qt's compiled shaders) is the one an untimed first start filled; the
// bare window is warmed up the same way (in a cache folder of its own; in first starts it starts cold too).
// Usage: bench_startup [runs] [home] [second]   (run it through bench/startup.sh or bench/home.sh)
#include "bench_common.h"

#include "fakes/fake_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

struct Sample {
    double firstFrameMs = 0;
    long peakKiB = 0;
    bool webEngine = false;
    QString renderer;
};

QString binDir() { return QCoreApplication::applicationDirPath(); }

qint64 realtimeNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A program of the build folder with the probe preloaded into it alone.
QStringList probed(const QString &program) {
    return {QStringLiteral("env"), QStringLiteral("LD_PRELOAD=") + binDir() + QStringLiteral("/libwindow_probe.so"),
            binDir() + QLatin1Char('/') + program};
}

// The arguments of a shell that prints "start-stamp NS" (the real-time clock) and then becomes `command`.
QStringList stamped(const QStringList &command) {
    return QStringList{QStringLiteral("-c"), QStringLiteral("echo start-stamp $(date +%s%N); exec \"$@\""),
                       QStringLiteral("sh")} +
           command;
}

// Runs one program until its probe reports; answers nothing when it failed.
std::optional<Sample> runOnce(const QString &program, const QProcessEnvironment &env, const QStringList &args = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray out;
    Sample sample;
    bool framed = false;
    bool stampMissing = false;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] {
        out += p.readAllStandardOutput();
        if (!framed && out.contains("first-frame")) {
            const auto stamp = QRegularExpression(QStringLiteral("start-stamp (\\d+)")).match(QString::fromUtf8(out));
            stampMissing = !stamp.hasMatch();
            sample.firstFrameMs = double(realtimeNs() - stamp.captured(1).toLongLong()) / 1e6;
            framed = true;
        }
    });
    p.start(program, args);
    QDeadlineTimer deadline(60000);
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        std::fprintf(stderr, "%s did not report within 60 s:\n%s\n", qPrintable(program), out.constData());
        return std::nullopt;
    }
    out += p.readAllStandardOutput();
    const QByteArray errors = p.readAllStandardError();
    sample.renderer = bench::rendererLineOf(errors);
    const QString text = QString::fromUtf8(out);
    const auto peak = QRegularExpression(QStringLiteral("peakKiB=(\\d+)")).match(text);
    const auto web = QRegularExpression(QStringLiteral("webengine=(\\d)")).match(text);
    const auto root = QRegularExpression(QStringLiteral("root=(\\S+)")).match(text);
    if (!framed || stampMissing || !peak.hasMatch() || root.captured(1) != QLatin1String("zentaphorApp")) {
        std::fprintf(stderr, "%s did not reach its root view:\n%s\n%s\n", qPrintable(program), out.constData(),
                     errors.constData());
        return std::nullopt;
    }
    sample.peakKiB = peak.captured(1).toLong();
    sample.webEngine = web.captured(1) == QLatin1String("1");
    return sample;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
    bench::start(bench::Drawing::Children);
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // "home": time Zentaphor to its desktop home with the first row painted instead of the root view's first frame.
    bool homeTarget = false;
    bool secondStart = false;
    for (int i = 2; i < argc; ++i) {
        homeTarget = homeTarget || QByteArray(argv[i]) == "home";
        secondStart = secondStart || QByteArray(argv[i]) == "second";
    }
    const double goal = homeTarget ? 3.0 : 2.0;

    fakes::FakeServices services;
    QTemporaryDir work;
    const QString assets = work.filePath(QStringLiteral("assets"));
    QDir().mkpath(assets);

    const QString ca = work.filePath(QStringLiteral("ca.pem"));
    {
        QFile file(ca);
        if (!file.open(QIODevice::WriteOnly) || file.write(services.authority().certificatePem()) < 0)
            bench::fail(QStringLiteral("the authority's file could not be written"));
    }

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.insert(QStringLiteral("PROBE_SETTLE_MS"), QStringLiteral("200"));
    base.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zentaphor.*.debug=false"));

    // The cache folder every second start shares.
    const QString warmCache = work.filePath(QStringLiteral("warm-cache"));
    const QString warmBareCache = work.filePath(QStringLiteral("warm-bare-cache"));
    QList<double> appMs, bareMs;
    long appPeak = 0, barePeak = 0;
    bool webEngine = false;
    // In the second-start mode run 0 is the untimed first start that fills the caches.
    for (int i = secondStart ? -1 : 0; i < runs; ++i) {
        // Zentaphor: empty boxes and a new key name each run.
        const QString home = work.filePath(QStringLiteral("run%1").arg(i + 1));
        for (const char *folder : {"data", "cache", "runtime"}) QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder));
        QDir().mkpath(warmCache);
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        services.writeEnvFile(assets, {{QStringLiteral("HIVE_KEY"), QStringLiteral("zentaphor_bench_%1_%2")
                                                                        .arg(QCoreApplication::applicationPid())
                                                                        .arg(i)}});
        QProcessEnvironment env = base;
        env.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), assets);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), secondStart ? warmCache : home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        // The rows come from the fakes over TLS: their authority is trusted for this one process through the
        // system's certificate folder, as the demo does; the probe is preloaded into the program only.
        if (homeTarget) env.insert(QStringLiteral("PROBE_WAIT_FOR"), QStringLiteral("row_trending"));
        const auto a = runOnce(QStringLiteral(WITH_TRUSTED_CA), env,
                               QStringList{ca, QStringLiteral("sh")} + stamped(probed(QStringLiteral("Zentaphor"))));
        // The bare window's compiled shaders are as cold (or as warm) as Zentaphor's: a cache folder of its own.
        QProcessEnvironment bareEnv = base;
        const QString bareCache = secondStart ? warmBareCache : home + QStringLiteral("/bare-cache");
        QDir().mkpath(bareCache);
        bareEnv.insert(QStringLiteral("XDG_CACHE_HOME"), bareCache);
        const auto b = runOnce(QStringLiteral("sh"), bareEnv, stamped(probed(QStringLiteral("bench_bare_window"))));
        if (!a || !b) bench::fail(QStringLiteral("a start did not reach what is timed (see above)"));
        if (appMs.isEmpty() && i >= 0)
            std::printf("renderer: Zentaphor %s; bare window %s\n",
                        qPrintable(a->renderer.isEmpty() ? QStringLiteral("(no line)") : a->renderer),
                        qPrintable(b->renderer.isEmpty() ? QStringLiteral("(no line)") : b->renderer));
        if (i < 0) continue;
        appMs << a->firstFrameMs;
        bareMs << b->firstFrameMs;
        appPeak = std::max(appPeak, a->peakKiB);
        barePeak = std::max(barePeak, b->peakKiB);
        webEngine = webEngine || a->webEngine;
        std::printf("run %d: Zentaphor %.0f ms, bare window %.0f ms\n", i + 1, a->firstFrameMs, b->firstFrameMs);
    }
    const double ratio = median(appMs) / median(bareMs);
    std::printf("%s, %s (median of %d): Zentaphor %.0f ms, bare window %.0f ms, ratio %.2f (goal <= %.2f: %s)\n",
                homeTarget ? "home rows painted" : "first frame", secondStart ? "second start" : "first start", runs,
                median(appMs), median(bareMs), ratio, goal,
                ratio <= goal ? "met" : "missed");
    std::printf("peak memory: Zentaphor %.1f MiB, bare window %.1f MiB\n", appPeak / 1024.0, barePeak / 1024.0);
    std::printf("QtWebEngineProcess started: %s\n", webEngine ? "yes" : "no");
    return 0;
}
