/*
 * Turns a chosen source into a background download task. fileName makes a file-system-safe name,
 * buildTask fills in the key-derived id and group together with the headers, and
 * enqueueDirectDownload hands the task to the manager. The headers are computed once at
 * construction from the site host, so every task of one service carries the same headers.
 */
#include "features/downloads/data/direct_file_downloader_service.h"

#include "core/constants/api_constants.h"
#include "core/downloads/background_download_manager.h"
#include "core/downloads/utf8_cut.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDirectDownloader, "zentaphor.downloads.direct")

namespace {

// Byte budget for the whole file name, extension included; the name is cut by UTF-8 bytes, not
// characters.
constexpr int kMaxNameBytes = 255;

using downloads::cutUtf8;

// Strips path separators, NUL and control characters so the label cannot add a folder level:
// "HD/1080p" becomes "HD1080p".
QString fileQuality(const QString &quality) {
    QString out;
    for (const QChar c : quality) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0 || c.category() == QChar::Other_Control)
            continue;
        out += c;
    }
    return out;
}

DownloadTask buildTask(const QString &url, const QString &name, const QString &key,
                       const QList<QPair<QByteArray, QByteArray>> &headers) {
    DownloadTask task;
    // The task id is "file_" plus the download key, so each key maps to exactly one task id.
    task.taskId = QStringLiteral("file_") + key;
    task.url = QUrl(url);
    task.filename = name;
    task.directory = QStringLiteral("media");
    task.group = key;
    task.retries = DirectFileDownloaderService::kRetries;
    task.allowPause = true;
    task.headers = headers;
    return task;
}

void logLine(const QString &line) { qCDebug(lcDirectDownloader).noquote() << line; }

}  // namespace

DirectFileDownloaderService::DirectFileDownloaderService(BackgroundDownloadManager *manager)
    : DirectFileDownloaderService(manager, ApiConstants::movieBoxSiteHost()) {}

DirectFileDownloaderService::DirectFileDownloaderService(BackgroundDownloadManager *manager, const QString &siteHost)
    : m_manager(manager), m_headers(fixedHeaders(siteHost)) {}

BackgroundDownloadManager *DirectFileDownloaderService::manager() const {
    // A null manager means the process-wide instance, looked up again on each call.
    return m_manager ? m_manager : &BackgroundDownloadManager::instance();
}

QList<QPair<QByteArray, QByteArray>> DirectFileDownloaderService::fixedHeaders(const QString &siteHost) {
    QList<QPair<QByteArray, QByteArray>> headers{{"User-Agent", QByteArray(kUserAgent)}};
    const QString host = siteHost.trimmed();
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x00]"));
    // A host containing CR, LF or NUL would break the header into extra lines. Such a host, like
    // an empty one, therefore yields only User-Agent.
    if (host.isEmpty() || host.contains(lineBreak)) return headers;
    const QByteArray origin = "https://" + host.toUtf8();
    headers.append({"Referer", origin + '/'});
    headers.append({"Origin", origin});
    return headers;
}

QString DirectFileDownloaderService::fileName(const QString &title, const QString &quality, const QString &extension,
                                              std::optional<qint64> seasonNumber,
                                              std::optional<qint64> episodeNumber) {
    static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9_\\s]+"));
    static const QRegularExpression space(QStringLiteral("\\s"));
    QString stem = title;
    // Punctuation and non-ASCII characters go before white space becomes "_": "Spider-Man: No Way"
    // becomes "SpiderMan_No_Way".
    stem.remove(notWord);
    stem.replace(space, QStringLiteral("_"));
    // The episode tag needs both numbers; season 2 with no episode adds nothing.
    if (seasonNumber && episodeNumber) stem += QStringLiteral("_S%1E%2").arg(*seasonNumber).arg(*episodeNumber);
    stem += QLatin1Char('_') + fileQuality(quality);
    while (stem.startsWith(QLatin1Char('.'))) stem.remove(0, 1);
    const QString ext = QLatin1Char('.') + extension;
    // The extension's bytes come off the budget first, so only the stem is ever cut: ".mp4" is 4
    // bytes, leaving 251 for the stem.
    return cutUtf8(stem, kMaxNameBytes - int(ext.toUtf8().size())) + ext;
}

QCoro::Task<std::optional<DownloadTask>> DirectFileDownloaderService::enqueueDirectDownload(
    QString url, QString title, QString quality, QString extension, QString downloadKey,
    std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber) {
    std::optional<DownloadTask> enqueued;
    // Failures are kept and logged after the try block. A task the manager refuses just leaves the
    // result empty, with no failure line.
    QString failure;
    try {
        const DownloadTask task =
            buildTask(url, fileName(title, quality, extension, seasonNumber, episodeNumber), downloadKey, m_headers);
        if (co_await manager()->enqueue(task)) {
            logLine(QString::fromLatin1("[DirectDownloader] Enqueued task: ") + task.taskId);
            enqueued = task;
        }
    } catch (const std::exception &e) {
        // Only exceptions derived from std::exception are caught here; their message becomes the
        // log text.
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) logLine(QString::fromLatin1("[DirectDownloader] Failed to enqueue: ") + failure);
    co_return enqueued;
}
