#pragma once

#include "features/moviebox_player/data/moviebox_source.h"

#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The MovieBox source service, the subtitle service and the movie database's season list. No operation raises:
// every failure gives an empty list or map.
class MovieBoxStreamingRepository {
public:
    // With no client, a new ApiClient of its own.
    explicit MovieBoxStreamingRepository(std::shared_ptr<ApiClient> client = {});

    // GET movieUrl + "/api/moviebox/streams" (tmdbId, type, and season/episode only for "tv"): the sources with an
    // address, Hindi providers first, then by quality value, otherwise in the service's order.
    QCoro::Task<QList<MovieBoxSource>> getStreams(qint64 tmdbId, QString type, std::optional<int> season = {},
                                                  std::optional<int> episode = {});
    // GET subtitleUrl + "/" + type + "/" + id (+ "/" + season + "/" + episode for "tv"), in the service's order.
    // A "tv" request without both numbers answers empty without asking.
    QCoro::Task<QList<SubtitleSource>> getSubtitles(qint64 tmdbId, QString type, std::optional<int> season = {},
                                                    std::optional<int> episode = {});
    // Season number -> episode count of a series (specials and empty seasons left out).
    QCoro::Task<QMap<int, int>> getSeasonEpisodeCounts(qint64 tmdbId);
    // Every source may be played: the same list.
    QList<MovieBoxSource> filterPlayableSources(const QList<MovieBoxSource> &sources) const;

    // Stable order: a provider containing "hindi" (any case) first, then the larger quality value.
    static QList<MovieBoxSource> _sortSources(QList<MovieBoxSource> sources);
    // The first run of ASCII digits as a decimal number; 0 without digits or when it does not fit 64 bits.
    static qint64 _qualityValue(const QString &quality);

private:
    std::shared_ptr<ApiClient> m_client;
};
