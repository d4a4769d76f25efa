/*
 * Fetches streams, subtitles and season episode counts through ApiClient as coroutines. Each
 * catches any exception, logs it under lcMovieBoxRepository and answers an empty list or map.
 * Streams and subtitles keep only objects with a non-blank url, and streams are then ordered by
 * _sortSources.
 */
#include "features/moviebox_player/data/moviebox_streaming_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/playback/wire_values.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <limits>

Q_LOGGING_CATEGORY(lcMovieBoxRepository, "zentaphor.moviebox.repository")

namespace {

using namespace std::chrono_literals;

// Used for the stream and season requests: 10s to connect, 10s to send, 20s to receive; the
// subtitle request uses the client's defaults.
ApiRequestOptions sourceOptions() {
    ApiRequestOptions options;
    options.timeouts.connect = 10s;
    options.timeouts.send = 10s;
    options.timeouts.receive = 20s;
    return options;
}

// Logs "null" for an absent season or episode.
QString optionalText(std::optional<int> n) { return n ? QString::number(*n) : QStringLiteral("null"); }

void logFailure(const char *what, std::exception_ptr error) {
    qCDebug(lcMovieBoxRepository).noquote() << "[MovieBoxStreamingRepository]" << what << describeFailure(error);
}

// A fresh 200, or an answer the response cache gave instead (status 304).
bool readable(const ApiResponse &response) { return response.statusCode == 200 || response.fromCache; }

// Lowercasing first makes the match case-insensitive, so "HINDI Dub" counts.
bool hindi(const MovieBoxSource &source) { return source.provider.toLower().contains(QLatin1String("hindi")); }

}  // namespace

MovieBoxStreamingRepository::MovieBoxStreamingRepository(std::shared_ptr<ApiClient> client)
    : m_client(client ? std::move(client) : std::make_shared<ApiClient>()) {}

QCoro::Task<QList<MovieBoxSource>> MovieBoxStreamingRepository::getStreams(qint64 tmdbId, QString type,
                                                                           std::optional<int> season,
                                                                           std::optional<int> episode) {
    QueryParameters query;
    query.insert(QStringLiteral("tmdbId"), std::int64_t(tmdbId));
    query.insert(QStringLiteral("type"), type);
    // Season and episode are sent only for "tv"; for any other type they are left out even when
    // given.
    if (type == QLatin1String("tv")) {
        if (season) query.insert(QStringLiteral("season"), std::int64_t(*season));
        if (episode) query.insert(QStringLiteral("episode"), std::int64_t(*episode));
    }
    qCDebug(lcMovieBoxRepository).noquote()
        << QStringLiteral("Fetching MovieBox streams: tmdbId=%1, type=%2, season=%3, episode=%4")
               .arg(tmdbId)
               .arg(type, optionalText(season), optionalText(episode));
    // The exception is kept and logged after the try, so every failure ends in the same empty
    // answer.
    std::exception_ptr failure;
    try {
        const ApiResponse response =
            co_await m_client->get(ApiConstants::movieUrl() + QStringLiteral("/api/moviebox/streams"), query,
                                   sourceOptions());
        if (!readable(response)) {
            qCDebug(lcMovieBoxRepository).noquote() << "MovieBox API returned HTTP" << response.statusCode;
            co_return {};
        }
        const engine::Value streams = response.data[QStringLiteral("streams")];
        QList<MovieBoxSource> sources;
        for (const engine::Value &item : streams.toList()) {
            if (!item.isMap()) continue;
            MovieBoxSource source = MovieBoxSource::fromJson(item.toMap());
            // A url of only spaces counts as blank and drops the source.
            if (!source.url.trimmed().isEmpty()) sources.append(std::move(source));
        }
        qCDebug(lcMovieBoxRepository).noquote() << "MovieBox returned" << sources.size() << "streams";
        co_return _sortSources(std::move(sources));
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only from the catch: every successful path co_returns inside the try.
    logFailure("Error fetching streams:", failure);
    co_return {};
}

QCoro::Task<QList<SubtitleSource>> MovieBoxStreamingRepository::getSubtitles(qint64 tmdbId, QString type,
                                                                             std::optional<int> season,
                                                                             std::optional<int> episode) {
    QString address = ApiConstants::subtitleUrl() + QLatin1Char('/') + type + QLatin1Char('/') + QString::number(tmdbId);
    if (type == QLatin1String("tv")) {
        // A series item without an episode has no subtitle address.
        if (!season || !episode) co_return {};
        // Example: type "tv", id 42, season 1, episode 3 give subtitleUrl + "/tv/42/1/3".
        address += QStringLiteral("/%1/%2").arg(*season).arg(*episode);
    }
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await m_client->get(address);
        if (!readable(response)) co_return {};
        QList<SubtitleSource> subtitles;
        for (const engine::Value &item : response.data[QStringLiteral("subtitles")].toList()) {
            if (!item.isMap()) continue;
            SubtitleSource subtitle = SubtitleSource::fromJson(item.toMap());
            if (!subtitle.url.trimmed().isEmpty()) subtitles.append(std::move(subtitle));
        }
        co_return subtitles;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure("Error fetching subtitles:", failure);
    co_return {};
}

QCoro::Task<QMap<int, int>> MovieBoxStreamingRepository::getSeasonEpisodeCounts(qint64 tmdbId) {
    qCDebug(lcMovieBoxRepository).noquote() << "Fetching TV season episode counts: tmdbId=" + QString::number(tmdbId);
    std::exception_ptr failure;
    try {
        const ApiResponse response =
            co_await m_client->get(ApiConstants::seriesSeasons(tmdbId), QueryParameters(), sourceOptions());
        // Unlike readable, this accepts status 304 directly and does not look at fromCache.
        if (response.statusCode != 200 && response.statusCode != 304) {
            qCDebug(lcMovieBoxRepository).noquote() << "TMDB season API returned HTTP" << response.statusCode;
            co_return {};
        }
        const QMap<int, int> counts = wirevalue::seasonEpisodeCounts(response.data);
        qCDebug(lcMovieBoxRepository).noquote() << "TMDB returned season episode counts:" << counts;
        co_return counts;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure("Error fetching season episode counts:", failure);
    co_return {};
}

QList<MovieBoxSource> MovieBoxStreamingRepository::filterPlayableSources(const QList<MovieBoxSource> &sources) const {
    // The list comes back unchanged.
    return sources;
}

QList<MovieBoxSource> MovieBoxStreamingRepository::_sortSources(QList<MovieBoxSource> sources) {
    // stable_sort keeps the service's order among sources equal on both keys. Example: [A 720p,
    // Hindi X 480p, B 1080p] becomes [Hindi X 480p, B 1080p, A 720p].
    std::stable_sort(sources.begin(), sources.end(), [](const MovieBoxSource &a, const MovieBoxSource &b) {
        const bool ha = hindi(a);
        const bool hb = hindi(b);
        // When exactly one side is Hindi it goes first, whatever the qualities.
        if (ha != hb) return ha;
        return _qualityValue(a.quality) > _qualityValue(b.quality);
    });
    return sources;
}

qint64 MovieBoxStreamingRepository::_qualityValue(const QString &quality) {
    qsizetype i = 0;
    while (i < quality.size() && !(quality[i] >= QLatin1Char('0') && quality[i] <= QLatin1Char('9'))) ++i;
    qint64 value = 0;
    bool any = false;
    for (; i < quality.size() && quality[i] >= QLatin1Char('0') && quality[i] <= QLatin1Char('9'); ++i) {
        const int digit = quality[i].unicode() - '0';
        // Checks that value * 10 + digit still fits before multiplying; an overflowing run answers
        // 0, the same as no digits.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return 0;
        value = value * 10 + digit;
        any = true;
    }
    // Examples: "1080p" gives 1080, "4K" gives 4, "v2 720p" gives 2 (only the first run), "HD"
    // gives 0.
    return any ? value : 0;
}
