// 256 MB from the loopback HTTPS MovieBox fake through BackgroundDownloadManager, against curl fetching the same
// address into the same folder in the same run: the throughput of each, their ratio (goal: ours at least 80 % of
// curl's) and the longest stall of the owning event loop while our download runs (goal: none over 50 ms).
// The fake serves from a thread of its own, so its work neither slows nor stalls the measured loop.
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
#include <memory>

namespace {

constexpr qint64 kSize = 256ll * 1024 * 1024;

// The fakes, made and run on their own thread.
class FakeThread {
public:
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
    ~FakeThread() {
        QMetaObject::invokeMethod(&m_anchor, [this] { m_services.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString m_url;
    QList<QSslCertificate> m_ca;
    QByteArray m_pem;

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<fakes::FakeServices> m_services;
};

QByteArray sha256Of(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    auto fakesThread = std::make_unique<FakeThread>();
    const QString url = fakesThread->m_url;
    const QString folder = home.filePath(QStringLiteral("data/Zentaphor/media"));
    QDir().mkpath(folder);
    const QString caPath = home.filePath(QStringLiteral("ca.pem"));
    {
        QFile ca(caPath);
        ca.open(QIODevice::WriteOnly);
        ca.write(fakesThread->m_pem);
    }

    // curl, same address, same folder.
    QElapsedTimer curlClock;
    curlClock.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--fail"), QStringLiteral("--cacert"), caPath,
                                        QStringLiteral("-o"), QDir(folder).filePath(QStringLiteral("curl.mp4")), url});
    if (!curl.waitForFinished(300000) || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        return 1;
    }
    const double curlSeconds = curlClock.nsecsElapsed() / 1e9;

    // Ours, with the owning loop's longest gap between 1 ms ticks.
    BackgroundDownloadManager::Settings settings;
    settings.extraCaCertificates = fakesThread->m_ca;
    BackgroundDownloadManager manager(settings);
    bool done = false;
    bool ok = false;
    QObject::connect(&manager, &BackgroundDownloadManager::updated, &app, [&](const TaskUpdate &u) {
        if (!u.status) return;
        if (*u.status == TaskStatus::complete) ok = true;
        if (*u.status == TaskStatus::complete || *u.status == TaskStatus::failed || *u.status == TaskStatus::notFound)
            done = true;
    });
    DownloadTask task;
    task.taskId = QStringLiteral("bench");
    task.url = QUrl(url);
    task.filename = QStringLiteral("ours.mp4");
    task.directory = QStringLiteral("media");
    task.group = QStringLiteral("bench");
    task.retries = 0;
    QElapsedTimer oursClock;
    QElapsedTimer tickClock;
    qint64 longestStallNs = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        longestStallNs = std::max(longestStallNs, tickClock.nsecsElapsed());
        tickClock.restart();
    });
    oursClock.start();
    tickClock.start();
    tick.start();
    [](BackgroundDownloadManager &m, DownloadTask t) -> QCoro::Task<void> { co_await m.enqueue(t); }(manager, task);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    tick.stop();
    const double oursSeconds = oursClock.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "our download failed\n");
        return 1;
    }
    const bool same = sha256Of(QDir(folder).filePath(QStringLiteral("ours.mp4"))) ==
                      sha256Of(QDir(folder).filePath(QStringLiteral("curl.mp4")));

    const double mb = double(kSize) / (1024 * 1024);
    const double ratio = curlSeconds / oursSeconds;
    const double stallMs = longestStallNs / 1e6;
    std::printf("curl:  %.1f MB/s (%.2f s)\n", mb / curlSeconds, curlSeconds);
    std::printf("ours:  %.1f MB/s (%.2f s)\n", mb / oursSeconds, oursSeconds);
    std::printf("throughput ratio (ours / curl): %.2f  goal >= 0.80  %s\n", ratio, ratio >= 0.8 ? "MET" : "MISSED");
    std::printf("longest event-loop stall: %.1f ms  goal <= 50 ms  %s\n", stallMs, stallMs <= 50 ? "MET" : "MISSED");
    std::printf("files identical: %s\n", same ? "yes" : "NO");
    manager.shutdown();
    fakesThread.reset();
    return same ? 0 : 1;
}
