#pragma once

#include "features/downloads/data/download_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class Box;

// The finished downloads: one DownloadModel record per download key in the unencrypted box `downloads_box`,
// opened at the first use and then kept open.
class DownloadsRepository {
public:
    static constexpr const char *kBoxName = "downloads_box";

    DownloadsRepository();

    // Stores the record of a finished download under its key, replacing any earlier one, and answers it; the record
    // is written 150 ms after the box is open. When the application quits, the records on their way are written
    // at once and quitting waits for them. Raises when the box cannot be opened or written, and when the key is
    // longer than a box key may be.
    QCoro::Task<DownloadModel> saveCompletedDownload(qint64 id, QString title, std::optional<QString> posterUrl,
                                                     QString filePath, QString mediaType, QString quality,
                                                     std::optional<qint64> seasonNumber,
                                                     std::optional<qint64> episodeNumber);
    // The records whose files exist, latest first; the records of missing files are deleted. Empty on any failure.
    QCoro::Task<QList<DownloadModel>> fetchDownloads();
    // The display text of the total size of the stored downloads' files; "0 MB" on any failure.
    QCoro::Task<QString> getStorageUsage();
    // Deletes the record and, when it lies inside the media folder, the file. Failures are swallowed.
    QCoro::Task<void> deleteDownload(qint64 id, QString quality, QString filePath, std::optional<qint64> seasonNumber,
                                     std::optional<qint64> episodeNumber);

    // Title id, quality label, season or 0 and episode or 0, joined by "_".
    static QString downloadKey(qint64 id, const QString &quality, std::optional<qint64> seasonNumber,
                               std::optional<qint64> episodeNumber);
    // One file's size: whole megabytes below 1024 MB ("700 MB"), else gigabytes with one decimal ("1.5 GB").
    static QString fileSizeText(qint64 bytes);
    // A total: one decimal in the largest unit up to TB that it reaches ("512.0 B", "1.5 KB"); "0 MB" for nothing.
    static QString storageUsageText(qint64 bytes);

private:
    static QCoro::Task<std::shared_ptr<Box>> _getBox();
};
