// The storage screens' walk and cache clearing over 20,000 small files in 200 folders, with a 16 ms timer on
// the event loop: prints the walk and clear times, `du -sb` on the same tree, and the event loop's longest stall.
// Goals: no stall over 50 ms; the walk within 2x of du -sb.
#include "bench_common.h"

#include "features/settings/data/storage_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;

// Fills `cache` with folders f0 to f199, each holding 0.bin to 99.bin of 700 'x' bytes, so 20,000
// files and 14,000,000 bytes of content. A file that cannot be opened is skipped without notice,
// so the walk may then find fewer bytes.
void makeTree(const QString &cache) {
    const QByteArray body(700, 'x');
    for (int d = 0; d < kFolders; ++d) {
        const QString folder = cache + QStringLiteral("/f%1").arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            QFile file(folder + QStringLiteral("/%1.bin").arg(f));
            if (file.open(QIODevice::WriteOnly)) file.write(body);
        }
    }
}

// The longest gap between two ticks of a 16 ms timer while it runs.
class StallMeter {
public:
    // Each tick records how much later than 16 ms after the previous tick it came. For example,
    // ticks at 16 ms and 90 ms give 90 - 16 - 16 = 58 ms. A precise timer keeps coarse timer slack
    // from being counted as a stall.
    StallMeter() {
        m_timer.setInterval(16);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            // A tick that comes early gives a negative value, which is why stop() clamps the
            // result to 0.
            m_longest = std::max(m_longest, now - m_last - 16);
            m_last = now;
        });
    }
    // Resetting here lets the walk and the clear each get their own stall figure; m_last = 0
    // matches the clock that has just started.
    void start() {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The timer can only tick while control is back in the event loop, so the stall covers
    // whatever runs between two suspensions of the awaited storage calls.
    qint64 stop() {
        m_timer.stop();
        return std::max<qint64>(m_longest, 0);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Times du synchronously as the reference, then awaits the walk and the clear, each under a fresh
// meter. It writes 0 or 1 to `status` and quits the loop. The temporary tree is removed when
// `root` is destroyed at the coroutine's end.
QCoro::Task<void> measure(int *status) {
    QTemporaryDir root;
    const StorageFolders folders{root.filePath(QStringLiteral("tmp")), root.filePath(QStringLiteral("cache")),
                                 root.filePath(QStringLiteral("docs")), root.filePath(QStringLiteral("docs/media"))};
    QDir().mkpath(folders.temp);
    QDir().mkpath(folders.media);
    makeTree(folders.cache);
    const StorageService storage([folders] { return folders; }, {});

    QElapsedTimer clock;
    clock.start();
    // du blocks here before the meter starts, so its time is never counted as an event-loop stall.
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-sb"), folders.cache});
    du.waitForFinished(-1);
    const qint64 duMs = clock.elapsed();

    StallMeter meter;
    meter.start();
    clock.restart();
    const qint64 total = co_await storage._calculateTotalStorage();
    const qint64 walkMs = clock.elapsed();
    const qint64 walkStall = meter.stop();

    meter.start();
    clock.restart();
    const ClearOutcome outcome = co_await storage._clearCache();
    const qint64 clearMs = clock.elapsed();
    const qint64 clearStall = meter.stop();

    if (!outcome.succeeded())
        bench::fail(QStringLiteral("clearing the cache failed (%1 removed, %2 failed)").arg(outcome.removed).arg(outcome.failed));
    if (total <= 0) bench::fail(QStringLiteral("the walk found no bytes"));
    const qint64 stall = std::max(walkStall, clearStall);
    std::printf("files: %d in %d folders, %lld bytes (du -sb: %s)\n", kFolders * kFilesPerFolder, kFolders,
                static_cast<long long>(total), du.readAllStandardOutput().split('\t').value(0).constData());
    std::printf("du -sb: %lld ms\nwalk (_calculateTotalStorage): %lld ms (%.2fx du)\n", static_cast<long long>(duMs),
                static_cast<long long>(walkMs), duMs > 0 ? double(walkMs) / double(duMs) : 0.0);
    std::printf("clear (_clearCache): %lld ms, %d removed, %d failed\n", static_cast<long long>(clearMs),
                outcome.removed, outcome.failed);
    std::printf("longest event-loop stall: %lld ms (walk %lld, clear %lld)\n", static_cast<long long>(stall),
                static_cast<long long>(walkStall), static_cast<long long>(clearStall));
    // With du at 40 ms, a walk of 90 ms exceeds 80 ms and misses the goal. The max with 1 means a
    // 0 ms du still allows a walk of up to 2 ms.
    const bool ok = stall <= 50 && walkMs <= 2 * std::max<qint64>(duMs, 1) && outcome.succeeded();
    std::printf("goals (stall <= 50 ms, walk <= 2x du): %s\n", ok ? "met" : "NOT met");
    *status = ok ? 0 : 1;
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char **argv) {
    bench::start(bench::Drawing::Nothing);
    QCoreApplication app(argc, argv);
    int status = 2;
    // Starting the coroutine from a zero-time timer means its awaits resume on the running loop.
    // If the loop ends before measure finishes, status stays 2.
    QTimer::singleShot(0, [&status] { measure(&status); });
    app.exec();
    return status;
}
