#include "features/downloads/data/downloads_repository.h"

#include "features/downloads/data/download_key.h"

#include "core/models/media_list_model.h"
#include "core/services/box.h"
#include "core/services/box_error.h"
#include "core/services/media_folder.h"

#include "engine/closing_writes.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDownloadsRepository, "zentaphor.downloads.repository")

namespace {

// The length of the file at `path`, or nothing when no file is there.
std::optional<qint64> fileLength(const QString &path) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    return info.size();
}

// Whole units: an exact half rounds away from zero, like fixedOneDecimal.
QString wholeNumber(double value) { return QString::number(qint64(std::round(value))); }

void log(const QString &line) { qCDebug(lcDownloadsRepository).noquote() << "[DownloadsRepository]" << line; }

// The records on their way to the box. When the application quits, their waits end at once and quitting waits
// until each is written (for a while at most), so that no finished download's file outlives the process without
// its record.
constexpr int kRecordWaitMs = 150;
constexpr int kWriteAtQuitMs = 5000;
int g_saving = 0;
bool g_quitting = false;
QList<QTimer *> g_waits;
QPointer<QEventLoop> g_quitLoop;

void writeAllBeforeExit() {
    g_quitting = true;
    for (QTimer *wait : std::as_const(g_waits)) wait->start(0);
    if (g_saving == 0) return;
    QEventLoop loop;
    g_quitLoop = &loop;
    QTimer::singleShot(kWriteAtQuitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Connected by the first repository made, not by a save that starts while the application quits: a handler
// connected during that emission would not run.
void writeAllAtQuit() {
    static bool watching = false;
    if (auto *app = QCoreApplication::instance(); app && !watching) {
        watching = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { writeAllBeforeExit(); });
    }
}

// An end that runs no more event loops fires no timer: the waits end by queued calls instead.
void hurryWaits() {
    g_quitting = true;
    for (QTimer *wait : std::as_const(g_waits)) {
        wait->stop();
        QMetaObject::invokeMethod(wait, "timeout", Qt::QueuedConnection);
    }
}

// Held by a save from its start to its end.
class Saving {
public:
    Saving() {
        ++g_saving;
        writeAllAtQuit();
        engine::ClosingWrite::addHurry(hurryWaits);
    }
    ~Saving() {
        if (--g_saving == 0 && g_quitLoop) g_quitLoop->quit();
    }
    Saving(const Saving &) = delete;
    Saving &operator=(const Saving &) = delete;

private:
    engine::ClosingWrite m_write;
};

// A wait that quitting can end at once, for as long as it exists.
class ListedWait {
public:
    explicit ListedWait(QTimer *timer) : m_timer(timer) { g_waits.append(timer); }
    ~ListedWait() { g_waits.removeOne(m_timer); }
    ListedWait(const ListedWait &) = delete;
    ListedWait &operator=(const ListedWait &) = delete;

private:
    QTimer *m_timer;
};

// The store's wait before it writes a record; none once the application quits.
QCoro::Task<void> recordWait() {
    if (g_quitting) co_return;
    QTimer timer;
    timer.setSingleShot(true);
    const ListedWait listed(&timer);
    timer.start(kRecordWaitMs);
    co_await timer;
}

}  // namespace

DownloadsRepository::DownloadsRepository() { writeAllAtQuit(); }

QString DownloadsRepository::downloadKey(qint64 id, const QString &quality, std::optional<qint64> seasonNumber,
                                         std::optional<qint64> episodeNumber) {
    return ::downloadKey(id, quality, seasonNumber, episodeNumber);
}

QString DownloadsRepository::fileSizeText(qint64 bytes) {
    const double megabytes = double(bytes) / 1048576.0;
    if (megabytes >= 1024.0) return MediaListModel::fixedOneDecimal(megabytes / 1024.0) + QStringLiteral(" GB");
    return wholeNumber(megabytes) + QStringLiteral(" MB");
}

QString DownloadsRepository::storageUsageText(qint64 bytes) {
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    if (bytes < 1) return QStringLiteral("0 MB");
    // floor(log1024(bytes)) by whole powers, so an exact power never lands one unit short.
    int unit = 0;
    double scale = 1.0;
    while (unit < 4 && double(bytes) >= scale * 1024.0) {
        scale *= 1024.0;
        ++unit;
    }
    return MediaListModel::fixedOneDecimal(double(bytes) / scale) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QCoro::Task<std::shared_ptr<Box>> DownloadsRepository::_getBox() {
    const QString name = QString::fromLatin1(kBoxName);
    if (Boxes::isOpen(name)) co_return Boxes::box(name, BoxValueType::Map);
    BoxOpenOptions options;
    options.valueType = BoxValueType::Map;
    co_return co_await Boxes::open(name, options);
}

QCoro::Task<DownloadModel> DownloadsRepository::saveCompletedDownload(
    qint64 id, QString title, std::optional<QString> posterUrl, QString filePath, QString mediaType, QString quality,
    std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber) {
    const Saving saving;
    const QString key = downloadKey(id, quality, seasonNumber, episodeNumber);
    // A cut key could name another download's record.
    if (!BoxKey(key).isValid())
        throw BoxError(QStringLiteral("The download key %1 is longer than a box key may be.").arg(key));
    const std::shared_ptr<Box> box = co_await _getBox();
    co_await recordWait();

    DownloadModel model;
    model.id = id;
    model.title = std::move(title);
    model.posterUrl = std::move(posterUrl);
    model.fileSize = fileSizeText(fileLength(filePath).value_or(0));
    model.filePath = std::move(filePath);
    model.mediaType = std::move(mediaType);
    model.quality = std::move(quality);
    model.downloadedAt = QDateTime::currentDateTime();
    model.seasonNumber = seasonNumber;
    model.episodeNumber = episodeNumber;
    co_await box->put(BoxKey(key), engine::Value(model.toJson()));
    co_return model;
}

QCoro::Task<QList<DownloadModel>> DownloadsRepository::fetchDownloads() {
    QList<DownloadModel> kept;
    try {
        const std::shared_ptr<Box> box = co_await _getBox();
        for (const BoxKey &key : box->keys()) {
            const engine::Value value = box->get(key);
            if (value.isNull()) continue;
            if (!value.isMap()) throw std::runtime_error("a download record is not a map");
            DownloadModel model = DownloadModel::fromJson(value.toMap());
            if (fileLength(model.filePath)) {
                kept.append(std::move(model));
                continue;
            }
            co_await box->remove(key);
            log(QStringLiteral("Cleaned orphaned DB entry: ") + (key.isText() ? key.toText() : QString::number(key.toInt())));
        }
    } catch (const std::exception &e) {
        log(QStringLiteral("Error fetching: ") + QString::fromStdString(e.what()));
        co_return QList<DownloadModel>();
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DownloadModel &a, const DownloadModel &b) { return a.downloadedAt > b.downloadedAt; });
    co_return kept;
}

QCoro::Task<QString> DownloadsRepository::getStorageUsage() {
    try {
        const std::shared_ptr<Box> box = co_await _getBox();
        qint64 total = 0;
        for (const engine::Value &value : box->values()) {
            if (!value.isMap()) throw std::runtime_error("a download record is not a map");
            const engine::Value path = value[QStringLiteral("filePath")];
            if (!path.isString()) throw std::runtime_error("a download record has no file path");
            total += fileLength(path.toString()).value_or(0);
        }
        co_return storageUsageText(total);
    } catch (const std::exception &e) {
        log(QStringLiteral("Error measuring storage: ") + QString::fromStdString(e.what()));
    }
    co_return QStringLiteral("0 MB");
}

QCoro::Task<void> DownloadsRepository::deleteDownload(qint64 id, QString quality, QString filePath,
                                                      std::optional<qint64> seasonNumber,
                                                      std::optional<qint64> episodeNumber) {
    try {
        const QString key = downloadKey(id, quality, seasonNumber, episodeNumber);
        const std::shared_ptr<Box> box = co_await _getBox();
        co_await box->remove(BoxKey(key));
        // The box is plain and writable by the account: only a file of the media folder is ever deleted.
        if (fileLength(filePath)) {
            if (MediaFolder::contains(filePath))
                QFile::remove(filePath);
            else
                log(QStringLiteral("Kept a file outside the media folder: ") + filePath);
        }
        log(QStringLiteral("Deleted: ") + key);
    } catch (const std::exception &e) {
        log(QStringLiteral("Error deleting download: ") + QString::fromStdString(e.what()));
    }
}
