#pragma once

#include <QString>

#include <optional>

// The key of one download of one title in one quality: the title id, the quality label, the season or 0 and the
// episode or 0, joined by "_" (550_1080p_0_0, 1399_720p_2_5). It names the running download, its background
// task's group, its notifications and its stored record.
QString downloadKey(qint64 id, const QString &quality, std::optional<qint64> seasonNumber,
                    std::optional<qint64> episodeNumber);
