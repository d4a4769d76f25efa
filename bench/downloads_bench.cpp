// 256 MB from the loopback HTTPS MovieBox fake through BackgroundDownloadManager, against curl fetching the same
// address into the same folder, in alternating pairs (the first of a pair changes each time, curl's own figure
// varies several-fold between runs on one machine): the median throughput of each with its range, the ratio of
// the medians (goal: ours at least 80 % of curl's), and the longest stall of the owning event loop while ours runs
// (goal: none over 50 ms). The fake serves from a thread of its own, so its work neither slows nor stalls the
// measured loop. A transfer that fails ends the program with the reason and exit status 1.
// Usage: bench_downloads [pairs]   (default 5, at least 5)
#include "bench_common.h"

#include "core/downloads/background_download_manager.h"
#include "fakes/fake_services.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// 256 MiB, used both as the fake file's size and, divided by 1024 * 1024, as the 256 MB that each
// throughput is computed from.
constexpr qint64 kSize = 256ll * 1024 * 1024;

// The fakes, made and run on their own thread.
class FakeThread {
public:
    // Creates the fakes on m_thread so that their objects belong to it. The blocking queued call
    // returns only once the lambda has run there, so m_url, m_ca and m_pem are filled before the
    // constructor returns and can be read from the main thread.
    FakeThread() {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_services = std::make_unique<fakes::FakeServices>();
                fakes::FakeFile file;
                file.size = kSize;
                file.seed = 256;
                m_services->movieBox().route("GET", QStringLiteral("/media/bench.mp4"),
                                             [file](const fakes::FakeRequest &r) { return fakes::FakeReply::file(file, r); });
                m_url = m_services->movieBox().origin() + QStringLiteral("/media/bench.mp4");
                m_ca = m_services->caCertificates();
                m_pem = m_services->authority().certificatePem();
            },
            Qt::BlockingQueuedConnection);
    }
    // Destroys the services on their own thread while its event loop still runs. A blocking queued
    // call made after quit() would wait for a loop that no longer runs.
    ~FakeThread() {
        QMetaObject::invokeMethod(&m_anchor, [this] { m_services.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Written once on the fakes' thread during construction and only read afterwards.
    QString m_url;
    QList<QSslCertificate> m_ca;
    QByteArray m_pem;

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<fakes::FakeServices> m_services;
};

// Returns an empty result when the file cannot be opened. The caller treats empty as a failure, so
// two missing files never compare equal.
QByteArray sha256Of(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

struct OurRun {
    double seconds = 0;
    double longestStallMs = 0;
};

// Enqueues one task and spins the loop until an update for that task reports a final status. A 1
// ms timer meanwhile records the longest gap between its ticks, which is the longest time the loop
// could not run.
OurRun runOurs(BackgroundDownloadManager &manager, const QString &url, const QString &filename, int pair) {
    bool done = false;
    bool ok = false;
    QString reason;
    const QString taskId = QStringLiteral("bench%1").arg(pair);
    // The task id carries the pair number, so each pair's task is distinct. Updates for other
    // tasks, or updates with no status, are ignored; complete, failed and notFound all end the
    // wait.
    auto c = QObject::connect(&manager, &BackgroundDownloadManager::updated, &manager, [&](const TaskUpdate &u) {
        if (u.task.taskId != taskId || !u.status) return;
        if (*u.status == TaskStatus::complete) ok = true;
        if (*u.status == TaskStatus::failed || *u.status == TaskStatus::notFound) reason = u.reason;
        if (*u.status == TaskStatus::complete || *u.status == TaskStatus::failed || *u.status == TaskStatus::notFound)
            done = true;
    });
    DownloadTask task;
    task.taskId = taskId;
    task.url = QUrl(url);
    task.filename = filename;
    task.directory = QStringLiteral("media");
    task.group = QStringLiteral("bench");
    task.retries = 0;
    QElapsedTimer clock;
    QElapsedTimer tickClock;
    qint64 longestStallNs = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    // Each tick measures the time since the previous one. For example, a handler that blocks the
    // loop for 60 ms leaves a gap of about 60 ms, which misses the 50 ms goal.
    QObject::connect(&tick, &QTimer::timeout, &manager, [&] {
        longestStallNs = std::max(longestStallNs, tickClock.nsecsElapsed());
        tickClock.restart();
    });
    clock.start();
    tickClock.start();
    tick.start();
    // The coroutine is started and not awaited. Completion is seen only through the updated signal
    // handled above.
    [](BackgroundDownloadManager &m, DownloadTask t) -> QCoro::Task<void> { co_await m.enqueue(t); }(manager, task);
    while (!done) {
        if (clock.elapsed() > 300000) bench::fail(QStringLiteral("our download did not finish in 300 s"));
        // Each pass waits at most 50 ms for events, so the 300 s limit is checked even when
        // nothing arrives.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    tick.stop();
    const double seconds = clock.nsecsElapsed() / 1e9;
    QObject::disconnect(c);
    if (!ok) bench::fail(QStringLiteral("our download failed (pair %1): %2").arg(pair + 1).arg(reason));
    return {seconds, longestStallNs / 1e6};
}

// Times the whole curl process, startup included. With --fail an HTTP error gives a nonzero exit
// code, which ends the benchmark with curl's stderr as the reason, as does a timeout or a crash.
double runCurl(const QString &url, const QString &caPath, const QString &file) {
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--fail"), QStringLiteral("--cacert"), caPath,
                                        QStringLiteral("-o"), file, url});
    if (!curl.waitForFinished(300000) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        bench::fail(QStringLiteral("curl failed: %1").arg(QString::fromLocal8Bit(curl.readAllStandardError())));
    return clock.nsecsElapsed() / 1e9;
}

// Takes the upper of the two middle values when the count is even: for 6 values this is index 3,
// the fourth smallest. Callers always pass at least 5 values, because pairs is at least 5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    bench::start(bench::Drawing::Nothing);
    QCoreApplication app(argc, argv);
    // A non-numeric or too-small argument gives 5: atoi("x") is 0, and max(5, 0) is 5.
    const int pairs = std::max(5, argc > 1 ? atoi(argv[1]) : 5);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    auto fakesThread = std::make_unique<FakeThread>();
    const QString url = fakesThread->m_url;
    // The hash check expects the manager's "media" directory to resolve here under the redirected
    // XDG_DATA_HOME. If the file is elsewhere, sha256Of returns empty and the pair fails.
    const QString folder = home.filePath(QStringLiteral("data/Zentaphor/media"));
    QDir().mkpath(folder);
    // curl needs the authority as a PEM file, while the manager receives the same certificates in
    // memory.
    const QString caPath = home.filePath(QStringLiteral("ca.pem"));
    {
        QFile ca(caPath);
        if (!ca.open(QIODevice::WriteOnly) || ca.write(fakesThread->m_pem) < 0)
            bench::fail(QStringLiteral("the authority's file could not be written"));
    }

    BackgroundDownloadManager::Settings settings;
    settings.extraCaCertificates = fakesThread->m_ca;
    BackgroundDownloadManager manager(settings);
    const double mb = double(kSize) / (1024 * 1024);
    std::vector<double> ours, curl, stalls;
    const QString oursFile = QDir(folder).filePath(QStringLiteral("ours.mp4"));
    const QString curlFile = QDir(folder).filePath(QStringLiteral("curl.mp4"));
    for (int pair = 0; pair < pairs; ++pair) {
        // Even pairs start with ours, odd ones with curl.
        OurRun run;
        double curlSeconds = 0;
        if (pair % 2 == 0) {
            run = runOurs(manager, url, QStringLiteral("ours.mp4"), pair);
            curlSeconds = runCurl(url, caPath, curlFile);
        } else {
            curlSeconds = runCurl(url, caPath, curlFile);
            run = runOurs(manager, url, QStringLiteral("ours.mp4"), pair);
        }
        // Both files must match byte for byte, so a fast but wrong transfer cannot count.
        const QByteArray oursHash = sha256Of(oursFile);
        if (oursHash.isEmpty() || oursHash != sha256Of(curlFile))
            bench::fail(QStringLiteral("pair %1: our file and curl's differ").arg(pair + 1));
        // Removes both files so that the next pair writes fresh files rather than finding the
        // previous ones.
        QFile::remove(oursFile);
        QFile::remove(curlFile);
        // Throughput is 256 MB divided by seconds: a transfer taking 2.0 s gives 128 MB/s.
        ours.push_back(mb / run.seconds);
        curl.push_back(mb / curlSeconds);
        stalls.push_back(run.longestStallMs);
        std::printf("pair %d (%s first): ours %.1f MB/s, curl %.1f MB/s, longest stall %.1f ms\n", pair + 1,
                    pair % 2 == 0 ? "ours" : "curl", ours.back(), curl.back(), run.longestStallMs);
        std::fflush(stdout);
    }
    const auto range = [](const std::vector<double> &v) {
        return QStringLiteral("%1–%2").arg(*std::min_element(v.begin(), v.end()), 0, 'f', 1)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 1);
    };
    const double oursMedian = median(ours), curlMedian = median(curl);
    // For example, ours at 160 MB/s and curl at 200 MB/s give 0.80, which meets the goal.
    const double ratio = oursMedian / curlMedian;
    const double worstStall = *std::max_element(stalls.begin(), stalls.end());
    std::printf("median of %d pairs: ours %.1f MB/s (range %s), curl %.1f MB/s (range %s)\n", pairs, oursMedian,
                qPrintable(range(ours)), curlMedian, qPrintable(range(curl)));
    std::printf("throughput ratio of the medians (ours / curl): %.2f  goal >= 0.80  %s\n", ratio,
                ratio >= 0.8 ? "MET" : "MISSED");
    std::printf("longest event-loop stall: median %.1f ms, worst %.1f ms  goal <= 50 ms  %s\n", median(stalls),
                worstStall, worstStall <= 50 ? "MET" : "MISSED");
    // The manager is shut down before the fakes it downloads from are destroyed.
    manager.shutdown();
    fakesThread.reset();
    return 0;
}
