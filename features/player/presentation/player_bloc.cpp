/*
 * Resolves a playable stream as a bloc. An initialise event fetches the servers (plus season
 * episode counts for "tv"), asks the suitable servers for sources, filters them to playable ones
 * and emits a ready state for the first. Along the way it emits a resolving state with progress
 * text, and an error state when a step comes back empty or throws. Later events work on the stored
 * validated results: a playback failure marks the current server and source failed and moves to
 * the next unfailed one, a server change reuses or fetches that server's sources, and a source
 * change picks among the current server's validated sources. m_operation numbers the
 * initialisations, and the coroutine handlers drop their results when a newer one has started or
 * the bloc is closed.
 */
#include "features/player/presentation/player_bloc.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcPlayerBloc, "zentaphor.player.bloc")

PlayerInitializeRequested PlayerInitializeRequested::from(const PlayerParams &params) {
    auto event = playEvent<PlayerInitializeRequested>(PlayRequest::from(params));
    event.isOffline = params.isOffline;
    event.streamUrl = params.streamUrl;
    return event;
}

// Every state alternative derives from PlayerBase, so the visitor returns the shared part
// whichever state is active.
const PlayerBase &playerBase(const PlayerState &state) {
    return std::visit([](const auto &s) -> const PlayerBase & { return s; }, state);
}

PlayerBloc::PlayerBloc(std::shared_ptr<StreamingRepository> repository, QObject *parent)
    : Bloc(PlayerInitial{}, parent), m_repository(std::move(repository)) {
    // The two Handler methods are coroutines that co_await the repository; the other two return
    // without suspending.
    on<PlayerInitializeRequested>(&PlayerBloc::_onInitializeRequested);
    on<PlayerChangeServerRequested>(&PlayerBloc::_onChangeServerRequested);
    on<PlayerChangeSourceRequested>(&PlayerBloc::_onChangeSourceRequested);
    on<PlayerPlaybackFailedRequested>(&PlayerBloc::_onPlaybackFailedRequested);
}

QString PlayerBloc::_sourceKey(const ScraperServer &server, const ScraperSource &source) {
    // The key is the server id plus the source's orgUri, or its id when orgUri is empty. For
    // example, server 3 with orgUri "u" gives "3::u", so the same link on two servers counts as
    // two separate failures.
    return QString::number(server.id) + QStringLiteral("::") + (source.orgUri.isEmpty() ? source.id : source.orgUri);
}

bool PlayerBloc::_sameSource(const ScraperSource &a, const ScraperSource &b) {
    // Addresses decide only when both sources have one; otherwise the ids decide.
    if (!a.orgUri.isEmpty() && !b.orgUri.isEmpty()) return a.orgUri == b.orgUri;
    return a.id == b.id;
}

// Every await in the handlers is followed by this check, so a stale or closed run emits nothing.
bool PlayerBloc::_isCurrentOperation(quint64 operation) const { return operation == m_operation && !isClosed(); }

QList<ScraperServer> PlayerBloc::_validatedServers() const {
    QList<ScraperServer> servers;
    // Keeps the order of the validated results, so a server that gave no playable source is
    // missing from the list.
    for (const ServerSourcesResult &result : m_validatedResults) servers.append(result.server);
    return servers;
}

void PlayerBloc::_emitReady(const ScraperServer &server, const QList<ScraperSource> &sources,
                            const ScraperSource &source) {
    PlayerStreamReady ready;
    ready.servers = _validatedServers();
    ready.currentServer = server;
    ready.sources = sources;
    ready.currentSource = source;
    ready.seasonEpisodeCounts = m_seasonEpisodeCounts;
    ready.streamUrl = source.orgUri;
    // m_playing is empty before the first initialise, and the title fields then keep their
    // defaults.
    if (m_playing) m_playing->describe(ready);
    emit(std::move(ready));
}

QList<ServerSourcesResult> PlayerBloc::_validateAllSources(const QList<ServerSourcesResult> &results) const {
    QList<ServerSourcesResult> validated;
    for (const ServerSourcesResult &result : results) {
        try {
            // The exception is caught per server, so one failing server does not lose the others'
            // sources.
            QList<ScraperSource> playable = m_repository->filterPlayableSources(result.sources);
            // A server left with no playable sources is dropped, so the result can be shorter than
            // the input or empty.
            if (!playable.isEmpty()) validated.append(ServerSourcesResult{result.server, std::move(playable)});
        } catch (...) {
            // A server whose check fails is left out.
        }
    }
    return validated;
}

Handler PlayerBloc::_onInitializeRequested(PlayerInitializeRequested event) {
    // Incrementing before the first await makes any earlier initialise that is still awaiting
    // stale.
    const quint64 operation = ++m_operation;
    // The previous title's validated results, failed keys and counts are cleared so they do not
    // carry over into the new title.
    m_validatedResults.clear();
    m_failedKeys.clear();
    m_seasonEpisodeCounts.clear();
    m_playing = static_cast<const PlayRequest &>(event);

    // Offline playback asks the repository nothing: it plays streamUrl under a made-up server with
    // id 1, and an absent streamUrl gives an empty address.
    if (event.isOffline.value_or(false)) {
        PlayerStreamReady ready;
        ScraperServer offline;
        offline.id = 1;
        offline.name = QStringLiteral("Offline");
        ready.currentServer = offline;
        ScraperSource source;
        source.orgUri = event.streamUrl.value_or(QString());
        ready.currentSource = source;
        ready.streamUrl = source.orgUri;
        m_playing->describe(ready);
        emit(std::move(ready));
        co_return;
    }

    // Holding a shared_ptr copy keeps the repository alive for this coroutine across its awaits.
    const std::shared_ptr<StreamingRepository> repository = m_repository;
    QString failure;
    try {
        PlayerResolvingStream fetching;
        fetching.message = QStringLiteral("Fetching streaming servers...");
        emit(fetching);

        // Both tasks are created before the first await; the counts are requested only for "tv".
        auto serversTask = repository->getServers();
        std::optional<QCoro::Task<QMap<int, int>>> countsTask;
        if (event.mediaType == QStringLiteral("tv")) countsTask.emplace(repository->getSeasonEpisodeCounts(event.id));
        const QList<ScraperServer> allServers = co_await std::move(serversTask);
        QMap<int, int> counts;
        if (countsTask) counts = co_await std::move(*countsTask);
        // After the awaits, a newer initialise or a closed bloc ends this run without emitting.
        if (!_isCurrentOperation(operation)) co_return;
        m_seasonEpisodeCounts = counts;

        if (allServers.isEmpty()) {
            PlayerStreamError error;
            error.message = QStringLiteral("No active streaming servers found.");
            emit(error);
            co_return;
        }
        QList<ScraperServer> servers;
        // Keeps the servers whose types list the media type. If none do, the next step falls back
        // to all servers instead of failing.
        for (const ScraperServer &server : allServers)
            if (server.types.contains(event.mediaType)) servers.append(server);
        if (servers.isEmpty()) servers = allServers;

        PlayerResolvingStream finding;
        finding.message = QStringLiteral("Finding streams from %1 servers...").arg(servers.size());
        finding.servers = servers;
        finding.seasonEpisodeCounts = m_seasonEpisodeCounts;
        emit(finding);

        const QList<ServerSourcesResult> results = co_await repository->getSourcesFromServers(
            event.id, event.mediaType, event.seasonNumber, event.episodeNumber, servers);
        if (!_isCurrentOperation(operation)) co_return;
        if (results.isEmpty()) {
            PlayerStreamError error;
            error.message = QStringLiteral("No stream sources found.");
            error.servers = servers;
            error.seasonEpisodeCounts = m_seasonEpisodeCounts;
            emit(error);
            co_return;
        }
        // Sums the sources and collects the servers that answered. For example, results of 4 and 3
        // sources give "Checking 7 stream links...".
        qsizetype total = 0;
        QList<ScraperServer> giving;
        for (const ServerSourcesResult &result : results) {
            total += result.sources.size();
            giving.append(result.server);
        }
        PlayerResolvingStream checking;
        checking.message = QStringLiteral("Checking %1 stream links...").arg(total);
        checking.servers = giving;
        checking.seasonEpisodeCounts = m_seasonEpisodeCounts;
        emit(checking);

        const QList<ServerSourcesResult> validated = _validateAllSources(results);
        if (!_isCurrentOperation(operation)) co_return;
        // Stored even when empty, so the failure and server-change handlers see only this title's
        // results.
        m_validatedResults = validated;
        if (validated.isEmpty()) {
            PlayerStreamError error;
            error.message = QStringLiteral("No playable streams found.");
            error.servers = giving;
            error.seasonEpisodeCounts = m_seasonEpisodeCounts;
            emit(error);
            co_return;
        }
        // Every validated entry has at least one source, because _validateAllSources drops empty
        // ones.
        _emitReady(validated.first().server, validated.first().sources, validated.first().sources.first());
        co_return;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!_isCurrentOperation(operation)) co_return;
    PlayerStreamError error;
    error.message = QStringLiteral("Failed to initialize player: ") + failure;
    emit(error);
}

void PlayerBloc::_onPlaybackFailedRequested(const PlayerPlaybackFailedRequested &) {
    // Needs a started title and a current server and source in the state; otherwise the report is
    // ignored.
    if (!m_playing) return;
    const PlayerBase &base = playerBase(state());
    if (!base.currentServer || !base.currentSource) return;
    const ScraperServer server = *base.currentServer;
    const ScraperSource source = *base.currentSource;
    const QList<ScraperSource> sources = base.sources;
    const QString key = _sourceKey(server, source);
    // A second report for the same key is only logged, so it does not skip past another source.
    if (m_failedKeys.contains(key)) {
        qCDebug(lcPlayerBloc).noquote()
            << QStringLiteral("Ignoring duplicate playback failure: ") + server.name + QStringLiteral(" → ") + source.label;
        return;
    }
    // The key is inserted before the search so the failing source is itself excluded.
    m_failedKeys.insert(key);
    if (const auto next = _findNextPlayableSource()) {
        _emitReady(next->first.server, next->first.sources, next->second);
        return;
    }
    PlayerStreamError error;
    error.message = QStringLiteral("Playback failed on all available streams.");
    error.servers = base.servers;
    error.currentServer = server;
    error.sources = sources;
    error.currentSource = source;
    emit(error);
}

// Searches the sources after the current one on its server, then the sources of the servers after
// it, in validated order. Earlier sources and earlier servers are never revisited. For example,
// with A[a1,a2] and B[b1], a failure on a2 goes to b1 even if a1 has not failed. When the state
// has no current pair, or its server is not validated, the search runs over everything from the
// start.
std::optional<std::pair<ServerSourcesResult, ScraperSource>> PlayerBloc::_findNextPlayableSource() const {
    const PlayerBase &base = playerBase(state());
    auto notFailed = [this](const ServerSourcesResult &result, const ScraperSource &source) {
        return !m_failedKeys.contains(_sourceKey(result.server, source));
    };
    if (base.currentServer && base.currentSource) {
        qsizetype serverIndex = -1;
        for (qsizetype i = 0; i < m_validatedResults.size(); ++i)
            if (m_validatedResults[i].server.id == base.currentServer->id) {
                serverIndex = i;
                break;
            }
        if (serverIndex >= 0) {
            const ServerSourcesResult &current = m_validatedResults[serverIndex];
            for (qsizetype i = 0; i < current.sources.size(); ++i) {
                if (!_sameSource(current.sources[i], *base.currentSource)) continue;
                for (qsizetype j = i + 1; j < current.sources.size(); ++j)
                    if (notFailed(current, current.sources[j])) return std::pair{current, current.sources[j]};
                // If the current source is not in the list, the search falls through to the later
                // servers.
                break;
            }
            for (qsizetype s = serverIndex + 1; s < m_validatedResults.size(); ++s)
                for (const ScraperSource &source : m_validatedResults[s].sources)
                    if (notFailed(m_validatedResults[s], source)) return std::pair{m_validatedResults[s], source};
            // Ends here without wrapping round to the earlier servers.
            return std::nullopt;
        }
    }
    for (const ServerSourcesResult &result : m_validatedResults)
        for (const ScraperSource &source : result.sources)
            if (notFailed(result, source)) return std::pair{result, source};
    return std::nullopt;
}

Handler PlayerBloc::_onChangeServerRequested(PlayerChangeServerRequested event) {
    if (!m_playing) co_return;
    const ScraperServer server = event.server;
    // A server that is already validated and has sources is switched to without asking the
    // repository.
    for (const ServerSourcesResult &result : m_validatedResults)
        if (result.server.id == server.id && !result.sources.isEmpty()) {
            _emitReady(result.server, result.sources, result.sources.first());
            co_return;
        }
    // A copy, because the emits below replace the state that a reference would point into.
    const PlayerBase previous = playerBase(state());
    PlayerResolvingStream checking;
    checking.message = QStringLiteral("Checking %1...").arg(server.name);
    checking.servers = previous.servers;
    checking.sources = previous.sources;
    checking.currentSource = previous.currentSource;
    checking.currentServer = server;
    emit(checking);

    auto errorState = [&](const QString &message) {
        PlayerStreamError error;
        error.message = message;
        error.servers = previous.servers;
        error.currentServer = server;
        return error;
    };
    // A newer initialise makes this answer stale: it is dropped.
    const quint64 operation = m_operation;
    std::optional<QList<ScraperSource>> sources;
    bool failed = false;
    try {
        // m_playing was checked at entry, and nothing in this handler clears it.
        const PlayRequest &playing = *m_playing;
        sources = co_await m_repository->getSources(playing.id, playing.mediaType, server.scraper, playing.seasonNumber,
                                                    playing.episodeNumber);
    } catch (...) {
        failed = true;
    }
    if (!_isCurrentOperation(operation)) co_return;
    if (failed) {
        emit(errorState(QStringLiteral("Could not resolve %1.").arg(server.name)));
        co_return;
    }
    if (!sources || sources->isEmpty()) {
        emit(errorState(QStringLiteral("No sources available from %1.").arg(server.name)));
        co_return;
    }
    QList<ScraperSource> playable;
    try {
        // An exception from filtering becomes the same "Could not resolve" error as a failed
        // fetch.
        playable = m_repository->filterPlayableSources(*sources);
    } catch (...) {
        emit(errorState(QStringLiteral("Could not resolve %1.").arg(server.name)));
        co_return;
    }
    if (playable.isEmpty()) {
        emit(errorState(QStringLiteral("No playable sources from %1.").arg(server.name)));
        co_return;
    }
    const ServerSourcesResult result{server, playable};
    bool replaced = false;
    // Replaces this server's entry or appends one, so later failures can fall over to it. An
    // appended server comes last in the fallback order.
    for (ServerSourcesResult &entry : m_validatedResults)
        if (entry.server.id == server.id) {
            entry = result;
            replaced = true;
            break;
        }
    if (!replaced) m_validatedResults.append(result);
    _emitReady(server, playable, playable.first());
}

void PlayerBloc::_onChangeSourceRequested(const PlayerChangeSourceRequested &event) {
    // Accepts only a source already validated on the current server, and emits the event's copy of
    // that source.
    if (!m_playing) return;
    const PlayerBase &base = playerBase(state());
    if (!base.currentServer) return;
    for (const ServerSourcesResult &result : m_validatedResults) {
        if (result.server.id != base.currentServer->id) continue;
        for (const ScraperSource &source : result.sources)
            if (_sameSource(source, event.source)) {
                _emitReady(result.server, result.sources, event.source);
                return;
            }
    }
    // An unknown source leaves the state unchanged.
    qCDebug(lcPlayerBloc).noquote() << QStringLiteral("Ignoring unknown/unvalidated source: ") + event.source.label;
}
