#pragma once

#include "core/models/media_list_model.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The player parameter map, the extra object of /moviebox-player and /player; one builder per writer. Absent
// values are left out of the map.
namespace PlayerParams {

// "Season " + season + " • Episode " + episode; none unless both numbers are known.
std::optional<QString> episodeLine(std::optional<qint64> season, std::optional<qint64> episode);

// The chooser's native row and its server row on phones and desktops: the title (or "Playing"), the episode
// line, the chosen season and episode and the item's saved resume position.
QVariantMap forChoice(const MediaListModel &item, std::optional<qint64> season, std::optional<qint64> episode);

// The chooser's server row on a television: the title (or ""), the release year as subtitle, start 0.
QVariantMap forTelevisionServer(const MediaListModel &item, std::optional<qint64> season,
                                std::optional<qint64> episode);

// The downloads screen: a finished file played offline through /player.
QVariantMap forDownload(qint64 mediaId, const QString &mediaType, const QString &title, const QString &qualityLabel,
                        const QString &filePath);

}  // namespace PlayerParams
