/*
 * Plays MovieBox titles in a libmpv controller this face owns, driven by the bloc's states and
 * reporting back to it. A resolving state shows a loading message, a ready state opens its stream
 * unless that stream is already playing, and an error state shows the error panel, or waits until
 * the window returns. Engine errors that come within kErrorGraceMs of restartGrace, or while in
 * the background, are held as pending; the grace timer reports them later unless playback has
 * started by then. Each report becomes a failure event carrying the last position this episode
 * played. A next-episode request awaits the ad gate, then sends a fresh initialize event. After
 * fifteen minutes or more in the background, the player is rebuilt and asked for again at its old
 * position.
 */
#include "features/moviebox_player/presentation/moviebox_player_face.h"

#include "core/time/app_clock.h"
#include "features/ad_manager/presentation/ad_helper.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcMovieBoxScreen, "zentaphor.moviebox_player.screen")

MovieBoxPlayerFace::MovieBoxPlayerFace(std::shared_ptr<MovieBoxPlayerBloc> bloc, const PlayerParams &params,
                                       QObject *parent)
    : PlayerFace(PlayerScreenPolicy::movieBox(), params, parent), m_bloc(bloc), m_graceTimer(new AppTimer(this)), m_surfaceTimer(new AppTimer(this)),
      m_adGate([](ViewContext context) { return AdHelper::show(std::move(context)); }),
      m_binding(this, bloc, [this](const MovieBoxPlayerState &state) { _handleBlocState(state); }, false) {
    const PlayRequest request = PlayRequest::from(params);
    m_core->setEpisode(request.title, request.subtitle.value_or(QString()), request.seasonNumber,
                       request.episodeNumber);
    // Reports start allowed only for a fresh start: no start position, or 0, gives true; a resume
    // at 1 ms or more gives false until a ready state or a next episode sets it true again.
    m_core->setReportsAllowed(request.startPositionMs.value_or(0) < 1);
    m_core->setNextEpisodeRequest([this](int season, int episode, const QString &line) {
        requestNextEpisode(season, episode, line);
    });

    m_graceTimer->setSingleShot(true);
    // Fires once, kErrorGraceMs after the last restartGrace. It reports a held error only if the
    // engine is not playing by then, and it clears the held flag either way.
    connect(m_graceTimer, &AppTimer::timeout, this, [this] {
        // An error kept through the grace is reported now, unless the engine plays by then.
        if (m_pendingError && !(m_controller && m_controller->playing())) {
            m_pendingError = false;
            onEngineError();
        }
        m_pendingError = false;
    });
    // The video surface never came: nothing would ever play, and nothing else would say so.
    m_surfaceTimer->setSingleShot(true);
    connect(m_surfaceTimer, &AppTimer::timeout, this, [this] {
        // Does nothing if the page is leaving, there is no controller, or the engine is no longer
        // waiting for video.
        if (m_core->exiting() || !m_controller || !m_controller->awaitingVideo()) return;
        qCWarning(lcMovieBoxScreen) << "[MovieBoxPlayerScreen] The video surface did not come";
        // The open goes with the panel: a surface that comes later plays nothing under it, and the next ready
        // state opens its stream again.
        static_cast<void>(m_controller->stop());
        // Makes the next ready state open its stream even when its address equals the one open
        // now.
        m_forceReopen = true;
        m_loading = false;
        m_resolving = false;
        m_statusMessage.clear();
        m_errorShown = true;
        Q_EMIT changed();
    });
    restartGrace();
    createPlayer();
    m_core->readSystemVolume();
    // The bloc's present state is handled once by hand, after createPlayer, so a ready state that
    // is already there finds a controller to open its stream in.
    _handleBlocState(bloc->state());
    refreshRows();
}

MovieBoxPlayerFace::~MovieBoxPlayerFace() {
    // Teardown order: the close is reported and the core's timers are cancelled before the bloc is
    // closed.
    m_core->reportClose();
    m_core->_cancelTimers();
    m_surfaceTimer->stop();
    PlayerScreenCore::leaveWindowModes();
    m_bloc->close();
}

// Errors from the engine during the next kErrorGraceMs are held, not reported. Example: a restart
// at 10000 ms and an error at 10900 ms gives 900 < 1500, so the error waits for the timer at 11500
// ms.
void MovieBoxPlayerFace::restartGrace() {
    m_graceStartMs = AppClock::nowMs();
    m_graceTimer->stop();
    m_graceTimer->start(kErrorGraceMs);
}

void MovieBoxPlayerFace::createPlayer() {
    // The old controller is disconnected from this face before its deferred deletion, so its late
    // signals never reach the handlers below.
    if (m_controller) {
        m_controller->disconnect(this);
        m_controller->deleteLater();
    }
    setController(new MpvController(this));
    _listenToPlayer();
    m_core->startControlsTimer();
}

void MovieBoxPlayerFace::_listenToPlayer() {
    MpvController *c = m_controller;
    connect(c, &MpvController::playingChanged, this, [this, c] {
        // Healthy playback clears loading, buffering and any held error, and tells the bloc to
        // forget its retries.
        m_core->setPlaying(c->playing());
        if (c->playing()) {
            m_loading = false;
            m_core->setBuffering(false);
            m_pendingError = false;
            m_bloc->add(MovieBoxPlayerClearRetriesRequested{});
            m_core->startControlsTimer();
            Q_EMIT changed();
        }
    });
    connect(c, &MpvController::positionChanged, this, [this, c] {
        // No position (between files, after a failed file) is no move to 0; and a switch of episode takes no
        // late position of the episode it leaves.
        if (m_core->exiting() || !c->hasPosition() || m_switchingEpisode) return;
        // Seconds become whole milliseconds by truncation: 12.3456 s gives 12345 ms.
        const qint64 ms = qint64(c->position() * 1000.0);
        // A zero position while in the background is ignored, so pausing away does not look like a
        // jump to the start.
        if (m_background && ms == 0) return;
        m_core->setBackground(m_background);
        // The resume point moves only once this stream has played, so a retry that opens at a
        // start and never plays leaves the earlier resume point in place.
        if (ms > 0 && c->playing()) m_hasPlayed = true;
        if (m_hasPlayed && ms > 0) m_resumeMs = ms;
        m_core->setPosition(ms);
    });
    connect(c, &MpvController::durationChanged, this, [this, c] {
        if (m_core->exiting() || c->duration() <= 0) return;
        m_core->setDuration(qint64(c->duration() * 1000.0));
    });
    connect(c, &MpvController::bufferChanged, this, [this, c] {
        if (!m_core->exiting()) m_core->setBuffer(qint64(c->buffer() * 1000.0));
    });
    connect(c, &MpvController::bufferingChanged, this, [this, c] {
        if (m_core->exiting()) return;
        m_core->setBuffering(c->buffering());
        // Loading ends when buffering stops on a stream whose duration is known, even before the
        // playing signal.
        if (!c->buffering() && c->duration() > 0 && m_loading) {
            m_loading = false;
            Q_EMIT changed();
        }
    });
    connect(c, &MpvController::subTextChanged, this, &MovieBoxPlayerFace::changed);
    const auto engineError = [this](const QString &message) {
        qCDebug(lcMovieBoxScreen).noquote() << QStringLiteral("[MovieBoxPlayerScreen] Player error: ") + message;
        if (m_core->exiting()) return;
        // In the background, or inside the grace window, the error is only marked; the grace timer
        // or the return from the background reports it.
        if (m_background || AppClock::nowMs() - m_graceStartMs < kErrorGraceMs) {
            m_pendingError = true;  // reported when the grace ends or on resume
            return;
        }
        onEngineError();
    };
    connect(c, &MpvController::errorOccurred, this, engineError);
    // A broken stream takes the same path as an engine error, grace included.
    connect(c, &MpvController::streamBroke, this, [engineError] { engineError(QStringLiteral("the stream broke off")); });
    connect(c, &MpvController::playingChanged, this, [this, c] {
        // A second handler for the same signal: once playing, the surface wait is over.
        if (c->playing()) m_surfaceTimer->stop();
    });
}

void MovieBoxPlayerFace::onEngineError() {
    // Errors are dropped while the page is leaving or in the background; a held flag carries them
    // instead.
    if (m_core->exiting() || m_background) return;
    reportFailure();
}

void MovieBoxPlayerFace::reportFailure() {
    // The bloc's retry of the same address comes back as a ready state with an unchanged URL, and
    // this flag makes it reopen instead of being treated as already in hand.
    m_forceReopen = true;
    // Where this episode last played, also when the stream that failed (a retry) never played itself.
    m_bloc->add(MovieBoxPlayerPlaybackFailedRequested{m_resumeMs > 0 ? std::optional<qint64>(m_resumeMs) : std::nullopt});
}

void MovieBoxPlayerFace::requestNextEpisode(int season, int episode, const QString &line) {
    // Blocks positions and ready states of the episode being left until the next episode's ready
    // state arrives.
    m_switchingEpisode = true;
    m_core->setBusy(true);
    if (m_controller && m_controller->playing()) m_controller->pause();
    m_core->startControlsTimer();
    Q_EMIT changed();
    static_cast<void>(awaitGateThenRequest(QPointer<MovieBoxPlayerFace>(this),
                                           m_core->nextEpisodeRequest(season, episode, line)));
}

QCoro::Task<void> MovieBoxPlayerFace::awaitGateThenRequest(QPointer<MovieBoxPlayerFace> self,
                                                                  PlayRequest request) {
    try {
        // The gate is awaited with its result and any exception ignored; the next request goes out
        // either way.
        static_cast<void>(co_await self->m_adGate(ViewContext(self.data())));
    } catch (...) {
        // The gate's answer does not matter.
    }
    // The face may have been destroyed or be leaving while the gate ran; the QPointer turns null
    // on destruction.
    if (!self || self->m_core->exiting()) co_return;
    MovieBoxPlayerFace &s = *self;
    s.m_selectedSubtitle = -1;
    s.m_core->setPosition(0);
    s.m_core->setDuration(0);
    s.m_core->setBuffer(0);
    s.m_core->setReportsAllowed(true);
    s.m_hasPlayed = false;
    // A failure in the new episode must not resume at the old episode's position.
    s.m_resumeMs = 0;
    s.m_bloc->add(playEvent<MovieBoxPlayerInitializeRequested>(request));
    Q_EMIT s.changed();
}

void MovieBoxPlayerFace::tryAnotherSource() {
    m_errorShown = false;
    m_loading = true;
    Q_EMIT changed();
    // Hides the panel and shows loading, then asks the bloc for its next source from the last
    // played position.
    reportFailure();
}

void MovieBoxPlayerFace::_handleBlocState(const MovieBoxPlayerState &state) {
    if (m_core->exiting()) return;
    if (std::holds_alternative<MovieBoxPlayerResolving>(state)) {
        m_loading = true;
        m_resolving = true;
        m_statusMessage = QStringLiteral("Resolving stream...");
        Q_EMIT changed();
        return;
    }
    if (const auto *ready = std::get_if<MovieBoxPlayerReady>(&state)) {
        // Compares the optional season and episode numbers; for a film both are empty, so they
        // compare equal.
        const bool sameEpisode =
            ready->seasonNumber == m_core->currentSeason() && ready->episodeNumber == m_core->currentEpisode();
        // While the next episode is on its way, a stream of the episode left (the lookup of a player rebuilt
        // meanwhile) is not played.
        if (m_switchingEpisode && !sameEpisode) return;
        m_sources = ready->sources;
        m_currentSource = ready->currentSource;
        m_subtitles = ready->subtitles;
        m_core->setSeasonEpisodeCounts(ready->seasonEpisodeCounts);
        const QString first = m_controller ? m_controller->firstPlaylistEntry() : QString();
        // A stream counts as in hand when its address matches the one last opened, or the engine's
        // first playlist entry, and no reopen is forced.
        const bool inHand = !m_forceReopen &&
                            (sameStreamAddress(ready->streamUrl, m_streamUrl) || sameStreamAddress(ready->streamUrl, first));
        // Same stream, same episode: only the headers and labels change, and playback goes on
        // uninterrupted.
        if (inHand && sameEpisode && !m_switchingEpisode) {
            m_streamUrl = ready->streamUrl;
            m_headers = ready->headers;
            m_core->setEpisode(ready->title, ready->subtitle.value_or(QString()), ready->seasonNumber,
                               ready->episodeNumber);
            Q_EMIT changed();
            return;
        }
        m_forceReopen = false;
        // A new episode starts at the state's start or at 0, whatever the engine said meanwhile.
        const qint64 fallback = m_switchingEpisode ? 0 : m_core->positionMs();
        // The state's start wins when it is 1 ms or more; otherwise the start is 0 while switching
        // episodes, else the core's current position. Example: no start, same episode at 42000 ms,
        // start 42000.
        const qint64 start = ready->startPositionMs && *ready->startPositionMs >= 1 ? *ready->startPositionMs
                                                                                      : fallback;
        if (!sameEpisode) m_resumeMs = 0;
        m_streamUrl = ready->streamUrl;
        m_headers = ready->headers;
        m_core->setEpisode(ready->title, ready->subtitle.value_or(QString()), ready->seasonNumber,
                           ready->episodeNumber);
        m_core->setPosition(start);
        m_core->resetLastReported();
        m_errorShown = false;
        m_switchingEpisode = false;
        m_core->setBusy(false);
        m_core->nextEpisodeSettled();
        m_resolving = false;
        m_statusMessage.clear();
        m_loading = true;
        m_core->setReportsAllowed(true);
        Q_EMIT changed();
        // The stream opens only after the view has seen the new episode and the cleared flags.
        _loadCurrentStream(start);
        return;
    }
    if (const auto *error = std::get_if<MovieBoxPlayerError>(&state)) {
        if (m_background) {
            // The panel waits until the window returns, and is shown then only if this is still
            // the bloc's state.
            m_errorWhileAway = true;  // shown when the window is back
            return;
        }
        m_core->stopCountdownTimer();  // the countdown keeps its flags and its number
        m_surfaceTimer->stop();
        m_loading = false;
        m_switchingEpisode = false;
        m_core->setBusy(false);
        m_core->nextEpisodeSettled();
        m_resolving = false;
        m_statusMessage.clear();
        m_errorShown = true;
        m_sources = error->sources;
        // An error without a current source keeps the one shown before.
        if (error->currentSource) m_currentSource = error->currentSource;
        Q_EMIT changed();
    }
}

void MovieBoxPlayerFace::_loadCurrentStream(qint64 startMs) {
    // An empty or whitespace-only address opens nothing.
    if (m_streamUrl.trimmed().isEmpty() || m_core->exiting() || !m_controller) return;
    m_loading = true;
    m_errorShown = false;
    m_hasPlayed = false;
    m_pendingError = false;  // an error kept from the stream before is not this one's
    restartGrace();
    // A start below 1 ms opens at 0. A failed open is reported straight away, except in the
    // background.
    if (!m_controller->openStream(m_streamUrl.trimmed(), m_headers, startMs >= 1 ? startMs : 0)) {
        if (!m_background) reportFailure();
        return;
    }
    // The surface wait starts only after an open that succeeded; the playing handler stops it.
    m_surfaceTimer->start(kSurfaceWaitMs);
    // The engine starts paused; playback begins once the stream is open. In the background it stays paused.
    if (!m_background) m_controller->play();
    // A chosen external subtitle is added again to each newly opened stream.
    if (m_selectedSubtitle >= 0 && m_selectedSubtitle < m_subtitles.size()) {
        const SubtitleSource &s = m_subtitles[m_selectedSubtitle];
        m_controller->addSubtitle(s.url, s.languageName, s.language.toLower());
    }
    Q_EMIT changed();
}

void MovieBoxPlayerFace::setBackground(bool background) {
    if (background) {
        m_background = true;
        m_backgroundSinceMs = AppClock::nowMs();
        m_core->setBackground(true);
        // Nobody watches: the player pauses, and only the user plays it again.
        if (m_controller) m_controller->pause();
        return;
    }
    m_background = false;
    m_core->setBackground(false);
    // A held error is then reported when the fresh grace ends, unless playback has started by
    // then.
    restartGrace();
    const std::optional<qint64> since = std::exchange(m_backgroundSinceMs, std::nullopt);
    // Whole minutes away, rounded down: 14 min 59 s gives 14 and no rebuild; 15 min gives 15 and a
    // rebuild.
    if (since && (AppClock::nowMs() - *since) / 60000 >= 15) {
        m_pendingError = false;
        m_errorWhileAway = false;
        _recoverStalePlayer();
        return;
    }
    // An error the holder gave while the window was away, when it is still the holder's last word.
    if (std::exchange(m_errorWhileAway, false) && std::holds_alternative<MovieBoxPlayerError>(m_bloc->state())) {
        _handleBlocState(m_bloc->state());
        return;
    }
    // A stream is loaded in the engine, so any loading or error overlay left from before is
    // dropped.
    if (m_controller && !m_controller->firstPlaylistEntry().isEmpty()) {
        m_loading = false;
        m_errorShown = false;
        Q_EMIT changed();
    }
}

void MovieBoxPlayerFace::_recoverStalePlayer() {
    // The position is read before the controller is replaced; the request below starts there.
    const qint64 position = m_core->positionMs();
    m_loading = true;
    m_errorShown = false;
    m_statusMessage = QStringLiteral("Reconnecting stream...");
    Q_EMIT changed();
    createPlayer();
    // The new engine plays at the level and rate the controls show.
    m_controller->setVolume(m_core->volume() * 100.0);
    m_controller->setSpeed(m_core->speed());
    // The rebuilt engine has nothing open, so the next ready state must open its stream even if
    // the address is unchanged.
    m_forceReopen = true;
    MovieBoxPlayerInitializeRequested again;
    again.id = m_core->mediaId();
    again.mediaType = m_core->mediaType();
    again.title = m_core->currentTitle();
    again.subtitle = m_core->currentSubtitle();
    again.seasonNumber = m_core->currentSeason();
    again.episodeNumber = m_core->currentEpisode();
    again.startPositionMs = position;
    m_bloc->add(again);
}

QString MovieBoxPlayerFace::_getMovieBoxSourceLabel(const MovieBoxSource &source) {
    const QString provider = source.provider.trimmed();
    const QString lower = provider.toLower();
    // Matching ignores case, and "hindi" is checked first: a provider containing both words gets
    // the Hindi label.
    if (lower.contains(QStringLiteral("hindi"))) return QStringLiteral("Zentaphor (Hindi)");
    if (lower.contains(QStringLiteral("original"))) return QStringLiteral("Zentaphor (Original Language)");
    return provider.isEmpty() ? QStringLiteral("Zentaphor") : provider;
}

int MovieBoxPlayerFace::currentSourceIndex() const {
    // Returns -1 with no current source, or when the current source is not in the list by the
    // bloc's _sameSource comparison.
    if (!m_currentSource) return -1;
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        if (MovieBoxPlayerBloc::_sameSource(m_sources[i], *m_currentSource)) return int(i);
    return -1;
}

QVariantList MovieBoxPlayerFace::subtitles() const {
    QVariantList out;
    for (const SubtitleSource &s : m_subtitles)
        out.append(QVariantMap{{QStringLiteral("languageName"), s.languageName},
                               {QStringLiteral("language"), s.language},
                               {QStringLiteral("id"), s.id}});
    return out;
}

QString MovieBoxPlayerFace::subtitleText() const {
    // Empty while external subtitles are off.
    return m_controller && m_selectedSubtitle >= 0 ? m_controller->subText() : QString();
}

QString MovieBoxPlayerFace::subLabel() const {
    if (m_selectedSubtitle >= 0 && m_selectedSubtitle < m_subtitles.size())
        return m_subtitles[m_selectedSubtitle].languageName;
    return QStringLiteral("Off");
}

void MovieBoxPlayerFace::selectMovieBoxSource(int index) {
    if (index < 0 || index >= m_sources.size()) return;
    // The new source is asked for at the core's current position, so it resumes where the old one
    // was.
    m_bloc->add(MovieBoxPlayerChangeSourceRequested{m_sources[index], m_core->positionMs()});
}

void MovieBoxPlayerFace::selectExternalSubtitle(int index) {
    if (!m_controller) return;
    // Any index out of range turns subtitles off: track 0 and no selection.
    if (index < 0 || index >= m_subtitles.size()) {
        m_controller->setSubtitleTrack(0);
        m_selectedSubtitle = -1;
        Q_EMIT changed();
        return;
    }
    const SubtitleSource &s = m_subtitles[index];
    // If the engine refuses the track, the earlier selection stays.
    if (!m_controller->addSubtitle(s.url, s.languageName, s.language.toLower())) return;
    m_selectedSubtitle = index;
    Q_EMIT changed();
}

player_settings::PlayerSettingsValues MovieBoxPlayerFace::settingsValues() const {
    player_settings::PlayerSettingsValues v;
    v.movieBox = true;
    v.tracks = tracks();
    // Sources go out in the order of m_sources, so a chosen index maps straight back in
    // selectMovieBoxSource.
    for (const MovieBoxSource &s : m_sources) v.sources.append({s.url, s.provider, s.quality});
    v.currentSource = currentSourceIndex();
    for (const SubtitleSource &s : m_subtitles) v.subtitles.append({s.id, s.language, s.languageName});
    v.currentSubtitle = m_selectedSubtitle;
    v.speed = m_core->speed();
    return v;
}

void MovieBoxPlayerFace::applyChoice(const player_settings::PlayerChoice &choice) {
    // Only source and external-subtitle choices are handled here; other kinds are ignored.
    if (choice.kind == player_settings::PlayerChoice::Source) selectMovieBoxSource(choice.index);
    else if (choice.kind == player_settings::PlayerChoice::ExternalSubtitle) selectExternalSubtitle(choice.index);
}
