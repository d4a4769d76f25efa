#pragma once

#include "core/bloc/bloc.h"
#include "features/player/data/scraper_models.h"
#include "features/player/data/streaming_repository.h"
#include "features/player/presentation/play_request.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

// startPositionMs is for the screen; the holder does not use it.
struct PlayerInitializeRequested : PlayRequest {
    std::optional<bool> isOffline;
    std::optional<QString> streamUrl;

    // From the player parameters of /player.
    static PlayerInitializeRequested from(const PlayerParams &params);
};
struct PlayerChangeServerRequested {
    ScraperServer server;
};
struct PlayerChangeSourceRequested {
    ScraperSource source;
};
struct PlayerPlaybackFailedRequested {};

using PlayerEvent = std::variant<PlayerInitializeRequested, PlayerChangeServerRequested, PlayerChangeSourceRequested,
                                 PlayerPlaybackFailedRequested>;

struct PlayerBase {
    QList<ScraperServer> servers;
    std::optional<ScraperServer> currentServer;
    QList<ScraperSource> sources;
    std::optional<ScraperSource> currentSource;
    QMap<int, int> seasonEpisodeCounts;
};
struct PlayerInitial : PlayerBase {};
struct PlayerResolvingStream : PlayerBase {
    QString message;
};
struct PlayerStreamReady : PlayerBase {
    QString streamUrl;
    QString title;
    std::optional<QString> subtitle;
    qint64 id = 0;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
};
struct PlayerStreamError : PlayerBase {
    QString message;
};

// The server pipeline's state (not the engine's).
using PlayerState = std::variant<PlayerInitial, PlayerResolvingStream, PlayerStreamReady, PlayerStreamError>;

const PlayerBase &playerBase(const PlayerState &state);

// Collects and checks the sources of every suitable stream-backend server at once, plays the first, and on a
// failure moves forward to the next source it knows; also plays a finished download without asking anything.
class PlayerBloc : public Bloc<PlayerEvent, PlayerState> {
public:
    explicit PlayerBloc(std::shared_ptr<StreamingRepository> repository, QObject *parent = nullptr);

    static QString _sourceKey(const ScraperServer &server, const ScraperSource &source);
    static bool _sameSource(const ScraperSource &a, const ScraperSource &b);

private:
    Handler _onInitializeRequested(PlayerInitializeRequested event);
    Handler _onChangeServerRequested(PlayerChangeServerRequested event);
    void _onChangeSourceRequested(const PlayerChangeSourceRequested &event);
    void _onPlaybackFailedRequested(const PlayerPlaybackFailedRequested &event);

    void _emitReady(const ScraperServer &server, const QList<ScraperSource> &sources, const ScraperSource &source);
    QList<ServerSourcesResult> _validateAllSources(const QList<ServerSourcesResult> &results) const;
    std::optional<std::pair<ServerSourcesResult, ScraperSource>> _findNextPlayableSource() const;
    QList<ScraperServer> _validatedServers() const;
    bool _isCurrentOperation(quint64 operation) const;

    std::shared_ptr<StreamingRepository> m_repository;
    quint64 m_operation = 0;
    std::optional<PlayRequest> m_playing;  // none before the first start
    QMap<int, int> m_seasonEpisodeCounts;
    QList<ServerSourcesResult> m_validatedResults;
    QSet<QString> m_failedKeys;
};
