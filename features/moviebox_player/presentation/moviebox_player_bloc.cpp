/*
 * Drives the MovieBox player's states. Initialize fetches streams, subtitles and, for series,
 * season counts together, then emits Resolving, then Ready on the first source or Error. A
 * playback failure retries the current source once, then marks its url failed and moves to the
 * next unfailed source after it in list order. A manual change picks any listed source.
 * m_operation counts initializations, so results arriving for a superseded run or a closed bloc
 * are dropped. m_retriedUrls and m_failedUrls are shared by the handlers and reset on initialize.
 */
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMovieBoxPlayerBloc, "zentaphor.moviebox_player.bloc")

namespace {

// Provider and quality joined for log lines.
QString pair(const MovieBoxSource &source) { return source.provider + QStringLiteral(" → ") + source.quality; }

}  // namespace

MovieBoxPlayerInitializeRequested MovieBoxPlayerInitializeRequested::from(const PlayerParams &params) {
    return playEvent<MovieBoxPlayerInitializeRequested>(PlayRequest::from(params));
}

const MovieBoxPlayerBase &movieBoxPlayerBase(const MovieBoxPlayerState &state) {
    // Each state alternative is returned as its MovieBoxPlayerBase part, which only compiles if
    // every alternative converts to that base.
    return std::visit([](const auto &s) -> const MovieBoxPlayerBase & { return s; }, state);
}

MovieBoxPlayerBloc::MovieBoxPlayerBloc(std::shared_ptr<MovieBoxStreamingRepository> repository, QObject *parent)
    : Bloc(MovieBoxPlayerInitial{}, parent), m_repository(std::move(repository)) {
    on<MovieBoxPlayerInitializeRequested>(&MovieBoxPlayerBloc::_onInitialize);
    on<MovieBoxPlayerChangeSourceRequested>(&MovieBoxPlayerBloc::_onChangeSource);
    on<MovieBoxPlayerPlaybackFailedRequested>(&MovieBoxPlayerBloc::_onPlaybackFailed);
    on<MovieBoxPlayerClearRetriesRequested>(&MovieBoxPlayerBloc::_onClearRetries);
}

bool MovieBoxPlayerBloc::_sameSource(const MovieBoxSource &a, const MovieBoxSource &b) {
    return a.url == b.url && a.provider == b.provider && a.quality == b.quality;
}

bool MovieBoxPlayerBloc::_isCurrentOperation(quint64 operation) const {
    return operation == m_operation && !isClosed();
}

void MovieBoxPlayerBloc::_emitEmptyResolving() {
    const auto *current = std::get_if<MovieBoxPlayerResolving>(&state());
    // Already in the shared empty Resolving state: nothing is emitted again.
    if (current && current->sharedEmpty) return;
    MovieBoxPlayerResolving resolving;
    resolving.sharedEmpty = true;
    emit(resolving);
}

void MovieBoxPlayerBloc::_emitEmptyError() {
    const auto *current = std::get_if<MovieBoxPlayerError>(&state());
    if (current && current->sharedEmpty) return;
    MovieBoxPlayerError error;
    error.sharedEmpty = true;
    emit(error);
}

Handler MovieBoxPlayerBloc::_onInitialize(MovieBoxPlayerInitializeRequested event) {
    // The new number makes any earlier initialize that is still awaiting stale.
    const quint64 operation = ++m_operation;
    m_sources.clear();
    m_subtitles.clear();
    m_seasonEpisodeCounts.clear();
    m_retriedUrls.clear();
    m_failedUrls.clear();
    // Keeps only the PlayRequest part of the event for later retries and source changes.
    m_playing = static_cast<const PlayRequest &>(event);
    _emitEmptyResolving();

    const std::shared_ptr<MovieBoxStreamingRepository> repository = m_repository;
    QString failure;
    try {
        // All three at once: the tasks start as they are made.
        auto streamsTask = repository->getStreams(event.id, event.mediaType, event.seasonNumber, event.episodeNumber);
        auto subtitlesTask =
            repository->getSubtitles(event.id, event.mediaType, event.seasonNumber, event.episodeNumber);
        const bool series = event.mediaType == QStringLiteral("tv");
        std::optional<QCoro::Task<QMap<int, int>>> countsTask;
        if (series) countsTask.emplace(repository->getSeasonEpisodeCounts(event.id));
        // Awaited one after another, but all three requests are already running, so the total wait
        // is about the slowest one.
        QList<MovieBoxSource> streams = co_await std::move(streamsTask);
        QList<SubtitleSource> subtitles = co_await std::move(subtitlesTask);
        QMap<int, int> counts;
        if (countsTask) counts = co_await std::move(*countsTask);
        // Checked after every await and before any member is touched, so a newer initialize or a
        // closed bloc keeps its own data.
        if (!_isCurrentOperation(operation)) co_return;

        m_subtitles = subtitles;
        m_seasonEpisodeCounts = counts;
        QStringList pairs;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            pairs.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
        qCDebug(lcMovieBoxPlayerBloc).noquote()
            << QStringLiteral("Season episode counts: {%1}").arg(pairs.join(QStringLiteral(", ")));

        if (streams.isEmpty()) {
            // No streams at all: m_sources stays empty from the reset above.
            _emitEmptyError();
            co_return;
        }
        MovieBoxPlayerResolving resolving;
        resolving.sources = streams;
        // Sources are shown while resolving, before m_sources is set.
        emit(resolving);

        const QList<MovieBoxSource> playable = repository->filterPlayableSources(streams);
        // Checked again before m_sources is written.
        if (!_isCurrentOperation(operation)) co_return;
        m_sources = playable;
        if (playable.isEmpty()) {
            MovieBoxPlayerError error;
            error.sources = streams;
            emit(error);
            co_return;
        }
        // The first source in repository order, so a Hindi provider or else the highest quality
        // value, starts at the request's position.
        _emitReady(playable.first(), m_playing->startPositionMs);
        co_return;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // Failures of a stale run are dropped silently; otherwise the error carries m_sources, which
    // is empty if the throw came before it was set.
    if (!_isCurrentOperation(operation)) co_return;
    qCDebug(lcMovieBoxPlayerBloc).noquote() << QStringLiteral("Failed to initialize MovieBox player: ") + failure;
    MovieBoxPlayerError error;
    error.sources = m_sources;
    emit(error);
}

void MovieBoxPlayerBloc::_emitReady(const MovieBoxSource &source, std::optional<qint64> startPositionMs) {
    qCDebug(lcMovieBoxPlayerBloc).noquote() << QStringLiteral("Selected MovieBox stream: ") + pair(source);
    MovieBoxPlayerReady ready;
    ready.sources = m_sources;
    ready.currentSource = source;
    ready.seasonEpisodeCounts = m_seasonEpisodeCounts;
    ready.streamUrl = source.url;
    ready.headers = source.headers;
    // startPositionMs and subtitles are assigned after describe, so these values are the ones
    // emitted.
    if (m_playing) m_playing->describe(ready);
    ready.startPositionMs = startPositionMs;
    ready.subtitles = m_subtitles;
    emit(std::move(ready));
}

void MovieBoxPlayerBloc::_onPlaybackFailed(const MovieBoxPlayerPlaybackFailedRequested &event) {
    if (!m_playing) return;
    const std::optional<MovieBoxSource> current = movieBoxPlayerBase(state()).currentSource;
    // With no current source in the state there is nothing to retry.
    if (!current) return;
    qCDebug(lcMovieBoxPlayerBloc).noquote() << QStringLiteral("MovieBox native playback failed: ") + pair(*current);
    // Resume where the screen last was; the request's own start while nothing has played.
    const std::optional<qint64> start = event.positionMs ? event.positionMs : m_playing->startPositionMs;
    // First failure of a url: the same source plays again. Example: A fails, A is retried; A fails
    // again, A's url is marked failed and the next source is tried.
    if (!m_retriedUrls.contains(current->url)) {
        m_retriedUrls.insert(current->url);
        qCDebug(lcMovieBoxPlayerBloc).noquote() << QStringLiteral("Retrying current MovieBox source: ") + pair(*current);
        _emitReady(*current, start);
        return;
    }
    // Marked by url, so any other entry with the same url is skipped too.
    m_failedUrls.insert(current->url);
    if (const std::optional<MovieBoxSource> next = _findNextPlayableSource()) {
        qCDebug(lcMovieBoxPlayerBloc).noquote()
            << QStringLiteral("Current MovieBox source failed after retry. Trying next source: ") + pair(*next);
        _emitReady(*next, start);
        return;
    }
    MovieBoxPlayerError error;
    error.sources = m_sources;
    // Error keeps the source that failed last, so the screen can show it.
    error.currentSource = current;
    emit(error);
}

// Searches only after the current source's position, without wrapping. Example: with [A, B, C],
// current B and C failed, the answer is none even if A never failed.
std::optional<MovieBoxSource> MovieBoxPlayerBloc::_findNextPlayableSource() const {
    const std::optional<MovieBoxSource> current = movieBoxPlayerBase(state()).currentSource;
    if (current) {
        for (qsizetype i = 0; i < m_sources.size(); ++i) {
            if (!_sameSource(m_sources[i], *current)) continue;
            for (qsizetype j = i + 1; j < m_sources.size(); ++j)
                if (!m_failedUrls.contains(m_sources[j].url)) return m_sources[j];
            // The current source was found but nothing after it is unfailed; earlier entries are
            // not tried.
            return std::nullopt;
        }
    }
    // Reached when no current source exists or it is not in m_sources.
    return _findFirstPlayable();
}

std::optional<MovieBoxSource> MovieBoxPlayerBloc::_findFirstPlayable() const {
    for (const MovieBoxSource &source : m_sources)
        if (!m_failedUrls.contains(source.url)) return source;
    return std::nullopt;
}

void MovieBoxPlayerBloc::_onChangeSource(const MovieBoxPlayerChangeSourceRequested &event) {
    if (!m_playing) return;
    // Only a source listed in m_sources is played; failed urls are not checked and the retry
    // record is left as it is.
    for (const MovieBoxSource &source : m_sources) {
        if (!_sameSource(source, event.source)) continue;
        qCDebug(lcMovieBoxPlayerBloc).noquote() << QStringLiteral("Manually changing MovieBox source: ") + pair(source);
        _emitReady(source, event.positionMs);
        return;
    }
    qCDebug(lcMovieBoxPlayerBloc).noquote()
        << QStringLiteral("Ignoring unknown MovieBox source: ") + event.source.label();
}

// Only the retry record is cleared; urls marked failed stay skipped until the next initialize.
void MovieBoxPlayerBloc::_onClearRetries(const MovieBoxPlayerClearRetriesRequested &) { m_retriedUrls.clear(); }
