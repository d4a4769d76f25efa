/*
 * Drives the storage sheet: measures the cache and downloads through StorageService, clears either
 * group, then measures again and reports through message(). Each coroutine copies the shared alive
 * flag and the shared pointers it uses before its first await, so it can outlive the object and
 * stops once the destructor has cleared the flag. Measurements are numbered so only the latest one
 * writes its figures. Clearing downloads first asks the holder to delete its finished items, waits
 * for them to leave the list, then removes the remaining files except those still listed or
 * running.
 */
#include "features/settings/presentation/storage_manager_face.h"

#include "core/time/app_clock.h"
#include "features/downloads/data/downloads_repository.h"

#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QSet>

#include <QCoroFuture>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

namespace {

// The same key the repository builds, so settled() can match items across the holder's successive
// lists.
QString keyOf(const DownloadModel &item) {
    return DownloadsRepository::downloadKey(item.id, item.quality, item.seasonNumber, item.episodeNumber);
}

}  // namespace

StorageManagerFace::StorageManagerFace(QObject *parent)
    : StorageManagerFace(std::make_shared<StorageService>(), StorageDownloads::application(), parent) {}

StorageManagerFace::StorageManagerFace(std::shared_ptr<StorageService> storage,
                                       std::shared_ptr<StorageDownloads> downloads, QObject *parent)
    : QObject(parent), m_storage(std::move(storage)), m_downloads(std::move(downloads)) {
    // Every holder state re-emits changed(), so QML reads itemCount and downloadsDescription
    // again; the lambda captures this, which is why the destructor cancels the subscription.
    if (m_downloads) m_subscription = m_downloads->listen([this](bool) { Q_EMIT changed(); });
    // m_calculating starts true, so the sheet already shows the computing state before this first
    // run emits.
    calculateStorage();
}

StorageManagerFace::~StorageManagerFace() {
    *m_alive = false;
    m_subscription.cancel();
}

int StorageManagerFace::itemCount() const { return m_downloads ? int(m_downloads->items().size()) : 0; }

QString StorageManagerFace::describeDownloads(int items, qint64 downloadedBytes) {
    // With 0 items and 2048 bytes this text is chosen; 0 items and 0 bytes falls through to "0
    // items saved for offline playback.".
    if (items == 0 && downloadedBytes > 0) return QStringLiteral("0 items saved (Contains incomplete/orphaned files).");
    if (items == 1) return QStringLiteral("1 item saved for offline playback.");
    return QString::number(items) + QStringLiteral(" items saved for offline playback.");
}

QString StorageManagerFace::downloadsDescription() const { return describeDownloads(itemCount(), m_downloadedBytes); }

// The task is discarded and runs on by itself; its alive checks keep it from touching a destroyed
// object.
void StorageManagerFace::calculateStorage() { static_cast<void>(_calculateStorage()); }

void StorageManagerFace::clearCache() {
    // A second request while clearing is ignored; calculateStorage has no such guard, and its
    // numbering makes the latest run win instead.
    if (m_clearingCache) return;
    static_cast<void>(_clearCache());
}

void StorageManagerFace::clearDownloads() {
    if (m_clearingDownloads) return;
    static_cast<void>(_clearDownloads());
}

QCoro::Task<void> StorageManagerFace::_calculateStorage() {
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<StorageService> storage = m_storage;
    // Pre-increment gives each run its own number: if runs 1 and 2 overlap and run 1 finishes
    // last, it sees 1 != 2 and returns without touching the figures or the flag.
    const int calculation = ++m_calculation;
    m_calculating = true;
    Q_EMIT changed();
    StorageFigures figures;
    bool measured = false;
    try {
        figures = co_await storage->_calculateStorage();
        measured = true;
    } catch (const std::exception &e) {
        qCDebug(lcStorage).noquote() << "[StorageManager] Measuring failed:" << e.what();
    }
    // alive is checked first because after destruction m_calculation belongs to a freed object.
    if (!*alive || calculation != m_calculation) co_return;
    // A failed measurement keeps the previous figures but still ends the computing state.
    if (measured) {
        m_cacheBytes = figures.cacheBytes;
        m_downloadedBytes = figures.downloadedBytes;
    }
    m_calculating = false;
    Q_EMIT changed();
}

QCoro::Task<void> StorageManagerFace::_clearCache() {
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<StorageService> storage = m_storage;
    m_clearingCache = true;
    Q_EMIT changed();
    ClearOutcome outcome;
    try {
        outcome = co_await storage->_clearCache();
    } catch (const std::exception &e) {
        qCDebug(lcStorage).noquote() << "[StorageManager] Clearing the cache failed:" << e.what();
        // An exception counts as one failed file, so succeeded() reports false and the user sees
        // kSomeFilesStayed.
        outcome.failed += 1;
    }
    if (!*alive) co_return;
    // Awaited inline so the new figures are in place before the clearing flag drops and the
    // message goes out.
    co_await _calculateStorage();
    // The object may have been destroyed during the re-measure, so the flag is checked again.
    if (!*alive) co_return;
    m_clearingCache = false;
    Q_EMIT changed();
    Q_EMIT message(outcome.succeeded() ? kCacheCleared : kSomeFilesStayed);
}

QCoro::Task<void> StorageManagerFace::_clearDownloads() {
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<StorageService> storage = m_storage;
    const std::shared_ptr<StorageDownloads> downloads = m_downloads;
    m_clearingDownloads = true;
    Q_EMIT changed();

    // The holder deletes each finished download (record and file) and lists what is left.
    QStringList keys;
    if (downloads) {
        const QList<DownloadModel> items = downloads->items();
        for (const DownloadModel &item : items) {
            keys.append(keyOf(item));
            // Deletions are queued as events, so right after this loop the holder still lists
            // every item.
            downloads->deleteItem(item);
        }
        // The reload makes the holder emit a fresh list that settled() can observe.
        downloads->reload();
    }
    bool listedAsGone = true;
    // Skipped when nothing was listed, so listedAsGone stays true.
    if (downloads && !keys.isEmpty()) listedAsGone = co_await settled(keys);

    // Then, also when the sheet has closed meanwhile (the user confirmed it), the "download_" folders and the media folder's files that no listed or running download names.
    MediaKeep keep;
    // Read after the wait, so the keep list is the holder's list without the deleted items; items
    // still listed after a timeout are kept as well.
    if (downloads) {
        for (const DownloadModel &item : downloads->items()) keep.files.append(item.filePath);
        keep.files += downloads->runningFiles();
    }
    ClearOutcome outcome;
    try {
        outcome = co_await storage->_clearDownloads(keep);
    } catch (const std::exception &e) {
        qCDebug(lcStorage).noquote() << "[StorageManager] Clearing the downloads failed:" << e.what();
        outcome.failed += 1;
    }
    if (!*alive) co_return;
    // Reloaded again after the files are removed so the holder's list matches the disk.
    if (downloads) downloads->reload();
    co_await _calculateStorage();
    if (!*alive) co_return;
    m_clearingDownloads = false;
    Q_EMIT changed();
    // A download still listed after the wait or any file that stayed gives kSomeFilesStayed.
    Q_EMIT message(listedAsGone && outcome.succeeded() ? kDownloadsCleared : kSomeFilesStayed);
}

QCoro::Task<bool> StorageManagerFace::settled(QStringList keys) {
    const std::shared_ptr<StorageDownloads> downloads = m_downloads;
    const QSet<QString> wanted(keys.begin(), keys.end());
    // Captures copies of downloads and wanted, so the check still works when called from the
    // listener.
    auto gone = [downloads, wanted] {
        for (const DownloadModel &item : downloads->items())
            if (wanted.contains(keyOf(item))) return false;
        return true;
    };
    // Returns at once, without subscribing, when none of the keys is listed any more.
    if (gone()) co_return true;

    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    auto finish = [promise](bool value) {
        // Listener and timer may both answer; the first result wins and later calls return here.
        if (promise->future().isFinished()) return;
        promise->addResult(value);
        promise->finish();
    };
    Subscription subscription = downloads->listen([finish, gone](bool isList) {
        // An error state from the holder ends the wait as not settled.
        if (!isList)
            finish(false);
        else if (gone())
            finish(true);
    });
    // The timer lives in the coroutine frame, so it is destroyed when settled returns.
    AppTimer timer;
    timer.setSingleShot(true);
    // After kSettleTimeoutMs without a settled list, the answer is false.
    QObject::connect(&timer, &AppTimer::timeout, [finish] { finish(false); });
    timer.start(kSettleTimeoutMs);
    const bool result = co_await future;
    // Cancelled after resuming so later holder states no longer call finish.
    subscription.cancel();
    co_return result;
}
