#pragma once

#include "core/models/media_list_model.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What a native player page plays: the extra of /player and /moviebox-player. Each opener builds one, the route's
// decoder checks it once and keeps the typed value in the page's values, from which the holder's first event and
// the page's face take it; QML reads its fields (an absent one is undefined). The map leaves absent values out.
struct PlayerParams {
    Q_GADGET
    Q_PROPERTY(qint64 mediaId MEMBER mediaId)
    Q_PROPERTY(QString mediaType MEMBER mediaType)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QVariant subtitle READ subtitleValue)
    Q_PROPERTY(QVariant seasonNumber READ seasonNumberValue)
    Q_PROPERTY(QVariant episodeNumber READ episodeNumberValue)
    Q_PROPERTY(QVariant startPositionMs READ startPositionMsValue)
    Q_PROPERTY(QVariant streamUrl READ streamUrlValue)
    Q_PROPERTY(QVariant isOffline READ isOfflineValue)

public:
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

    QVariant subtitleValue() const { return valueOf(subtitle); }
    QVariant seasonNumberValue() const { return valueOf(seasonNumber); }
    QVariant episodeNumberValue() const { return valueOf(episodeNumber); }
    QVariant startPositionMsValue() const { return valueOf(startPositionMs); }
    QVariant streamUrlValue() const { return valueOf(streamUrl); }
    QVariant isOfflineValue() const { return valueOf(isOffline); }

    QVariantMap toMap() const;
    // Absent and null values read as none; no check of kinds.
    static PlayerParams fromMap(const QVariantMap &map);
    // A route's extra, checked: mediaId an integer, mediaType and title texts, the others absent or of their kind
    // (RouteBuildError naming `path` otherwise). streamUrl and isOffline are read only `withStream`.
    static PlayerParams fromExtra(const QString &path, const QVariant &extra, bool withStream);

    // The page's route values holding this value, and the value they hold (a default one when they hold none).
    QVariantMap toRouteValues() const;
    static PlayerParams ofRouteValues(const QVariantMap &values);

    // "Season " + season + " • Episode " + episode; none unless both numbers are known.
    static std::optional<QString> episodeLine(std::optional<qint64> season, std::optional<qint64> episode);

    // The chooser's native row and its server row on phones and desktops: the title (or "Playing"), the episode
    // line, the chosen season and episode and the item's saved resume position.
    static PlayerParams forChoice(const MediaListModel &item, std::optional<qint64> season,
                                  std::optional<qint64> episode);
    // The chooser's server row on a television: the title (or ""), the release year as subtitle, start 0.
    static PlayerParams forTelevisionServer(const MediaListModel &item, std::optional<qint64> season,
                                            std::optional<qint64> episode);
    // A finished download played offline through /player, an episode with its season and episode.
    static PlayerParams forDownload(qint64 mediaId, const QString &mediaType, const QString &title,
                                    const QString &qualityLabel, const QString &filePath,
                                    std::optional<qint64> season, std::optional<qint64> episode);

private:
    template<typename T>
    static QVariant valueOf(const std::optional<T> &value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    }
};

Q_DECLARE_METATYPE(PlayerParams)
