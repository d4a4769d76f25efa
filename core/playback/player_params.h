#pragma once

#include "core/models/media_list_model.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What a native player page plays: the extra of /player and /moviebox-player. Each opener builds one, the route's
// decoder checks it and the players read it back. The map leaves absent values out.
struct PlayerParams {
    qint64 mediaId = 0;
    QString mediaType;
    QString title;
    std::optional<QString> subtitle;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
    std::optional<qint64> startPositionMs;
    // The server player only: a file played from the device.
    std::optional<QString> streamUrl;
    std::optional<bool> isOffline;

    bool operator==(const PlayerParams &) const = default;

    QVariantMap toMap() const;
    // Absent and null values read as none; no check of kinds.
    static PlayerParams fromMap(const QVariantMap &map);
    // A route's extra, checked: mediaId an integer, mediaType and title texts, the others absent or of their kind
    // (RouteBuildError naming `path` otherwise). streamUrl and isOffline are read only `withStream`.
    static PlayerParams fromExtra(const QString &path, const QVariant &extra, bool withStream);

    // "Season " + season + " • Episode " + episode; none unless both numbers are known.
    static std::optional<QString> episodeLine(std::optional<qint64> season, std::optional<qint64> episode);

    // The chooser's native row and its server row on phones and desktops: the title (or "Playing"), the episode
    // line, the chosen season and episode and the item's saved resume position.
    static PlayerParams forChoice(const MediaListModel &item, std::optional<qint64> season,
                                  std::optional<qint64> episode);
    // The chooser's server row on a television: the title (or ""), the release year as subtitle, start 0.
    static PlayerParams forTelevisionServer(const MediaListModel &item, std::optional<qint64> season,
                                            std::optional<qint64> episode);
    // A finished download played offline through /player.
    static PlayerParams forDownload(qint64 mediaId, const QString &mediaType, const QString &title,
                                    const QString &qualityLabel, const QString &filePath);
};
