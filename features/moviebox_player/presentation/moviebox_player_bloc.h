#pragma once

#include "core/bloc/bloc.h"
#include "features/moviebox_player/data/moviebox_source.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "features/player/presentation/play_request.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

struct MovieBoxPlayerInitializeRequested : PlayRequest {
    // From the player parameters of /moviebox-player.
    static MovieBoxPlayerInitializeRequested from(const PlayerParams &params);
};
struct MovieBoxPlayerChangeSourceRequested {
    MovieBoxSource source;
    qint64 positionMs = 0;
};
// The screen's last known position, where the retry or the next source starts; none while nothing has played,
// which starts them at the request's own start position.
struct MovieBoxPlayerPlaybackFailedRequested {
    std::optional<qint64> positionMs;
};
struct MovieBoxPlayerClearRetriesRequested {};

using MovieBoxPlayerEvent = std::variant<MovieBoxPlayerInitializeRequested, MovieBoxPlayerChangeSourceRequested,
                                         MovieBoxPlayerPlaybackFailedRequested, MovieBoxPlayerClearRetriesRequested>;

struct MovieBoxPlayerBase {
    QList<MovieBoxSource> sources;
    std::optional<MovieBoxSource> currentSource;
    QMap<int, int> seasonEpisodeCounts;
};
struct MovieBoxPlayerInitial : MovieBoxPlayerBase {};
struct MovieBoxPlayerResolving : MovieBoxPlayerBase {
    bool sharedEmpty = false;  // the one empty resolving state
};
struct MovieBoxPlayerReady : MovieBoxPlayerBase {
    QString streamUrl;
    QList<QPair<QString, QString>> headers;
    QString title;
    std::optional<QString> subtitle;
    qint64 id = 0;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<qint64> startPositionMs;
    QList<SubtitleSource> subtitles;
};
struct MovieBoxPlayerError : MovieBoxPlayerBase {
    bool sharedEmpty = false;  // the one empty error state
};

using MovieBoxPlayerState =
    std::variant<MovieBoxPlayerInitial, MovieBoxPlayerResolving, MovieBoxPlayerReady, MovieBoxPlayerError>;

const MovieBoxPlayerBase &movieBoxPlayerBase(const MovieBoxPlayerState &state);

// Turns a title into a ready MovieBox stream; on a failure retries the same address once, then moves forward to
// the next source not given up on. One holder per player page.
class MovieBoxPlayerBloc : public Bloc<MovieBoxPlayerEvent, MovieBoxPlayerState> {
public:
    explicit MovieBoxPlayerBloc(std::shared_ptr<MovieBoxStreamingRepository> repository, QObject *parent = nullptr);

    static bool _sameSource(const MovieBoxSource &a, const MovieBoxSource &b);

private:
    Handler _onInitialize(MovieBoxPlayerInitializeRequested event);
    void _onChangeSource(const MovieBoxPlayerChangeSourceRequested &event);
    void _onPlaybackFailed(const MovieBoxPlayerPlaybackFailedRequested &event);
    void _onClearRetries(const MovieBoxPlayerClearRetriesRequested &event);

    void _emitReady(const MovieBoxSource &source, std::optional<qint64> startPositionMs);
    void _emitEmptyResolving();
    void _emitEmptyError();
    std::optional<MovieBoxSource> _findNextPlayableSource() const;
    std::optional<MovieBoxSource> _findFirstPlayable() const;
    bool _isCurrentOperation(quint64 operation) const;

    std::shared_ptr<MovieBoxStreamingRepository> m_repository;
    quint64 m_operation = 0;
    std::optional<PlayRequest> m_playing;  // none before the first start
    QList<MovieBoxSource> m_sources;
    QList<SubtitleSource> m_subtitles;
    QMap<int, int> m_seasonEpisodeCounts;
    QSet<QString> m_retriedUrls;
    QSet<QString> m_failedUrls;
};
