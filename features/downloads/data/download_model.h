#pragma once

#include "engine/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The stored record of one finished download.
struct DownloadModel {
    qint64 id = 0;
    QString title;
    std::optional<QString> posterUrl;
    QString filePath;
    QString mediaType;
    QString fileSize;  // display text of the file's size when it was saved
    QString quality = QStringLiteral("Default");
    QDateTime downloadedAt;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;

    // `id` must be an integer; `title`, `filePath`, `mediaType`, `fileSize` and `downloadedAt` texts, the last
    // ISO-8601; `quality` missing or null reads "Default". Raises ModelReadError otherwise.
    static DownloadModel fromJson(const engine::ValueMap &json);
    // The ten keys in field order, absent values as null, `downloadedAt` as local ISO-8601 text.
    engine::ValueMap toJson() const;
};
