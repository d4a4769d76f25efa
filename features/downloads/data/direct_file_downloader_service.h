#pragma once

#include "core/downloads/download_task.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include <optional>

class BackgroundDownloadManager;

// Turns a chosen downloadable source into a file-download task of the background download manager: the file in
// the folder "media" of the documents directory, the download key as its group, five retries, pausing allowed,
// and the fixed request headers below (never a source's playback headers).
class DirectFileDownloaderService {
public:
    static constexpr const char *kUserAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 "
        "Safari/537.36";
    static constexpr int kRetries = 5;

    // With no manager, the process's one. Referer and Origin name the MovieBox web site of the build settings;
    // both are left out when it is empty.
    explicit DirectFileDownloaderService(BackgroundDownloadManager *manager = nullptr);
    DirectFileDownloaderService(BackgroundDownloadManager *manager, const QString &siteHost);
    virtual ~DirectFileDownloaderService() = default;

    // The enqueued task, or none when the manager refuses it or anything fails.
    virtual QCoro::Task<std::optional<DownloadTask>> enqueueDirectDownload(QString url, QString title, QString quality,
                                                                   QString extension, QString downloadKey,
                                                                   std::optional<qint64> seasonNumber,
                                                                   std::optional<qint64> episodeNumber);

    // The title without characters other than ASCII letters, digits, "_" and white space, each white space
    // character made "_"; "_S<season>E<episode>" when both are given; "_", the quality label without path
    // separators, NUL and control characters, "." and the extension. A leading "." goes, and the part before the
    // extension is cut so that the name fits 255 bytes.
    static QString fileName(const QString &title, const QString &quality, const QString &extension,
                            std::optional<qint64> seasonNumber, std::optional<qint64> episodeNumber);
    // User-Agent, and Referer and Origin for a non-empty host without line breaks.
    static QList<QPair<QByteArray, QByteArray>> fixedHeaders(const QString &siteHost);

    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headers; }

private:
    BackgroundDownloadManager *manager() const;

    BackgroundDownloadManager *m_manager;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};
