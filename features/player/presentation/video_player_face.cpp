#include "features/player/presentation/video_player_face.h"

#include "core/constants/api_constants.h"
#include "core/services/media_folder.h"
#include "core/time/app_clock.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVideoPlayerScreen, "zentaphor.player.video_screen")

namespace {

int g_watchdogMs = VideoPlayerFace::kDefaultWatchdogMs;

}  // namespace

void VideoPlayerFace::setWatchdogMs(int ms) { g_watchdogMs = ms; }

QList<QPair<QString, QString>> VideoPlayerFace::requestHeaders() {
    return requestHeaders(ApiConstants::streamSiteHost());
}

QList<QPair<QString, QString>> VideoPlayerFace::requestHeaders(const QString &siteHost) {
    QList<QPair<QString, QString>> headers{
        {QStringLiteral("User-Agent"),
         QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                        "Chrome/122.0.0.0 Safari/537.36")}};
    const QString host = siteHost.trimmed();
    // Only a plain host name goes into the headers.
    if (!host.isEmpty() && !host.contains(QLatin1Char('/')) && !host.contains(QLatin1Char('\r')) &&
        !host.contains(QLatin1Char('\n')) && !host.contains(QLatin1Char(' '))) {
        headers.append({QStringLiteral("Referer"), QStringLiteral("https://") + host + QLatin1Char('/')});
        headers.append({QStringLiteral("Origin"), QStringLiteral("https://") + host});
    }
    return headers;
}

VideoPlayerFace::VideoPlayerFace(std::shared_ptr<PlayerBloc> bloc, const PlayerParams &params, QObject *parent)
    : PlayerFace(PlayerScreenPolicy::server(), params, parent), m_bloc(bloc), m_watchdog(new AppTimer(this)),
      m_binding(this, bloc, [this](const PlayerState &state) { _handleState(state); }, false) {
    setController(new MpvController(this));
    m_currentStreamUrl = params.streamUrl.value_or(QString());
    m_offline = params.isOffline.value_or(false);
    const PlayRequest request = PlayRequest::from(params);
    m_core->setEpisode(request.title, QString(), request.seasonNumber, request.episodeNumber);
    m_startPositionMs = request.startPositionMs.value_or(0);
    m_initialSeekDone = m_startPositionMs < 1;
    m_core->setReportsAllowed(m_initialSeekDone);
    m_core->setNextEpisodeRequest([this](int season, int episode, const QString &line) {
        m_bloc->add(playEvent<PlayerInitializeRequested>(m_core->nextEpisodeRequest(season, episode, line)));
    });
    m_watchdog->setSingleShot(true);
    connect(m_watchdog, &AppTimer::timeout, this, [this] {
        if (m_core->exiting() || m_swapping) return;
        // Stalled: still buffering, or no duration yet. A load paused on purpose (in the background, by the user)
        // is neither.
        if (m_controller->buffering() || m_controller->duration() <= 0) _handleStreamLoadTimeout();
    });
    m_core->readSystemVolume();
    _listenToPlayer();
    if (!m_currentStreamUrl.isEmpty()) _loadCurrentStream();
    m_core->startControlsTimer();
    _handleState(bloc->state());
    refreshRows();
}

VideoPlayerFace::~VideoPlayerFace() {
    m_core->reportClose();
    m_core->_cancelTimers();
    PlayerScreenCore::leaveWindowModes();
    m_watchdog->stop();
    m_bloc->close();
}

void VideoPlayerFace::_listenToPlayer() {
    MpvController *c = m_controller;
    connect(c, &MpvController::positionChanged, this, [this, c] {
        // No position (between files, after a failed file) is no move to 0.
        if (m_core->exiting() || m_swapping || !c->hasPosition()) return;
        const qint64 ms = qint64(c->position() * 1000.0);
        if (ms > 0 && c->playing()) m_hasPlayed = true;
        if (m_hasPlayed && ms > 0 && !m_resumeSeekPending) m_lastPositionMs = ms;
        // The page is rebuilt at most four times a second; the countdown and progress rules see every position.
        const qint64 now = AppClock::nowMs();
        const bool rebuild = m_lastPositionRebuildMs < 0 || now - m_lastPositionRebuildMs >= kPositionRebuildMs;
        if (rebuild) m_lastPositionRebuildMs = now;
        m_core->setPosition(ms, rebuild);
    });
    // A stream that broke off while playing would rest on its last frame: the next source takes over.
    connect(c, &MpvController::streamBroke, this, [this] {
        if (m_core->exiting() || m_swapping) return;
        reportFailure();
    });
    // So does a stream that failed after it played (a failed load is the watchdog's).
    connect(c, &MpvController::errorOccurred, this, [this] {
        if (m_core->exiting() || m_swapping || !m_hasPlayed) return;
        reportFailure();
    });
    connect(c, &MpvController::durationChanged, this, [this, c] {
        if (m_core->exiting() || m_swapping) return;
        m_core->setDuration(qint64(c->duration() * 1000.0));
        _applyInitialSeekIfNeeded();
    });
    // The start seek goes to the file opened last, once it has loaded: a duration the engine reports before
    // that may still be the previous file's, and a copy of the same length may report no change at all.
    connect(c, &MpvController::fileLoaded, this, [this] {
        if (m_core->exiting() || m_swapping) return;
        m_streamLoaded = true;
        _applyInitialSeekIfNeeded();
    });
    connect(c, &MpvController::bufferChanged, this, [this, c] {
        if (!m_core->exiting() && !m_swapping) m_core->setBuffer(qint64(c->buffer() * 1000.0));
    });
    connect(c, &MpvController::playingChanged, this, [this, c] {
        if (m_core->exiting() || m_swapping) return;
        m_core->setPlaying(c->playing());
        if (c->playing()) {
            m_core->setBuffering(false);
            m_watchdog->stop();
            m_loadTimedOut = false;
        }
    });
    connect(c, &MpvController::bufferingChanged, this, [this, c] {
        if (m_core->exiting() || m_swapping) return;
        m_core->setBuffering(c->buffering());
        // A stream that stops delivering mid-play is watched like a load.
        if (c->buffering() && m_hasPlayed) _startLoadingTimeoutWatchdog();
    });
}

void VideoPlayerFace::_applyInitialSeekIfNeeded() {
    if (m_initialSeekDone || !m_streamLoaded || m_controller->duration() <= 0) return;
    m_initialSeekDone = true;
    if (m_startPositionMs > 0) {
        m_controller->seek(double(m_startPositionMs) / 1000.0);
        // A failover before this stream plays resumes here too.
        m_lastPositionMs = m_startPositionMs;
    }
    m_resumeSeekPending = false;
    m_core->setReportsAllowed(true);
}

bool VideoPlayerFace::openOffline(const QString &path) {
    // A downloaded file: only an existing regular file inside the media folder.
    const QFileInfo info(path);
    if (!info.isFile() || !MediaFolder::contains(path)) return false;
    return m_controller->openLocalFile(info.absoluteFilePath());
}

void VideoPlayerFace::_loadCurrentStream() {
    _startLoadingTimeoutWatchdog();
    m_streamLoaded = false;
    const bool opened = m_offline ? openOffline(m_currentStreamUrl)
                                  : m_controller->openStream(m_currentStreamUrl, requestHeaders(), 0);
    if (!opened) {
        qCDebug(lcVideoPlayerScreen).noquote() << QStringLiteral("[VideoPlayerScreen] Refused to open the stream");
        m_watchdog->stop();
        if (m_offline) {
            // A downloaded file has no other source to move on to.
            m_errorMessage = QStringLiteral("Playback failed on all available streams.");
            Q_EMIT snackBar(m_errorMessage, false);
            Q_EMIT changed();
            return;
        }
        // An address the engine refuses counts as a failed source: the holder moves on, and speaks when none
        // is left.
        reportFailure();
        return;
    }
    // The engine starts paused; playback begins once the stream is open. In the background it waits paused for
    // the window to come back.
    if (m_background)
        m_playOnReturn = true;
    else
        m_controller->play();
    // The stream left is not playing any more (its notification came while swapping).
    m_core->setPlaying(m_controller->playing());
}

void VideoPlayerFace::reportFailure() {
    m_reopenNext = true;
    m_bloc->add(PlayerPlaybackFailedRequested{});
}

void VideoPlayerFace::setBackground(bool background) {
    m_background = background;
    if (background) {
        if (m_controller) m_controller->pause();
        return;
    }
    // A stream opened while away plays now; one paused by going away stays paused.
    if (std::exchange(m_playOnReturn, false) && m_controller && !m_core->exiting()) m_controller->play();
}

void VideoPlayerFace::_startLoadingTimeoutWatchdog() {
    m_watchdog->stop();
    m_loadTimedOut = false;
    m_watchdog->start(g_watchdogMs);
}

void VideoPlayerFace::_handleStreamLoadTimeout() {
    if (m_loadTimedOut) return;
    m_loadTimedOut = true;
    Q_EMIT snackBar(kStalledMessage, true);
    reportFailure();
}

void VideoPlayerFace::_handleState(const PlayerState &state) {
    if (m_core->exiting()) return;
    if (const auto *ready = std::get_if<PlayerStreamReady>(&state)) {
        m_core->setSeasonEpisodeCounts(ready->seasonEpisodeCounts);
        m_core->nextEpisodeSettled();
        const bool sameEpisode =
            ready->seasonNumber == m_core->currentSeason() && ready->episodeNumber == m_core->currentEpisode();
        // The stream in hand is kept, unless it is the one that just failed (the same address on another
        // server): that one opens again.
        const bool reopen = std::exchange(m_reopenNext, false);
        if (ready->streamUrl == m_currentStreamUrl && sameEpisode && !reopen) {
            Q_EMIT changed();
            return;
        }
        // Another stream of the same episode resumes where the last one was, once its duration is known; also
        // after a stream that loaded (and was sent there) but never played.
        if (sameEpisode && m_lastPositionMs > 0) {
            m_startPositionMs = m_lastPositionMs;
            m_initialSeekDone = false;
            m_resumeSeekPending = true;
            m_core->setReportsAllowed(false);
        } else if (!sameEpisode) {
            m_startPositionMs = 0;
            m_initialSeekDone = true;
            m_lastPositionMs = 0;
            m_core->setReportsAllowed(true);
        }
        m_hasPlayed = false;
        m_currentStreamUrl = ready->streamUrl;
        m_core->setEpisode(ready->title, QString(), ready->seasonNumber, ready->episodeNumber);
        m_core->setPosition(0);
        m_core->setDuration(0);
        m_core->setBuffer(0);
        m_core->resetLastReported();
        m_errorMessage.clear();
        _reloadPlayerWithNewStream();
        return;
    }
    if (const auto *error = std::get_if<PlayerStreamError>(&state)) {
        m_core->nextEpisodeSettled();
        m_reopenNext = false;
        m_errorMessage = error->message;
        Q_EMIT snackBar(error->message, false);
        m_core->_cancelNextEpisodeCountdown();
        m_swapping = false;
        m_core->setBuffering(false);
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
}

void VideoPlayerFace::_reloadPlayerWithNewStream() {
    m_swapping = true;
    m_core->setBusy(true);
    m_core->setBuffering(true);
    Q_EMIT changed();
    if (!m_currentStreamUrl.isEmpty()) _loadCurrentStream();
    m_swapping = false;
    m_core->setBusy(false);
    Q_EMIT changed();
}

bool VideoPlayerFace::resolving() const { return std::holds_alternative<PlayerResolvingStream>(m_bloc->state()); }

QString VideoPlayerFace::resolvingMessage() const {
    const auto *r = std::get_if<PlayerResolvingStream>(&m_bloc->state());
    return r ? r->message : QString();
}

QString VideoPlayerFace::overlaySubtitle() const {
    if (!m_core->currentSeason() || !m_core->currentEpisode()) return {};
    return QStringLiteral("Season %1 • Episode %2").arg(*m_core->currentSeason()).arg(*m_core->currentEpisode());
}

int VideoPlayerFace::currentServerIndex() const {
    const PlayerBase &base = playerBase(m_bloc->state());
    if (!base.currentServer) return -1;
    for (qsizetype i = 0; i < base.servers.size(); ++i)
        if (base.servers[i].id == base.currentServer->id) return int(i);
    return -1;
}

int VideoPlayerFace::currentSourceIndex() const {
    const PlayerBase &base = playerBase(m_bloc->state());
    if (!base.currentSource) return -1;
    for (qsizetype i = 0; i < base.sources.size(); ++i)
        if (base.sources[i].id == base.currentSource->id) return int(i);
    return -1;
}

QString VideoPlayerFace::currentServerName() const {
    return ServerNameHelper::getName(playerBase(m_bloc->state()).currentServer);
}

void VideoPlayerFace::selectServer(int index) {
    const QList<ScraperServer> list = playerBase(m_bloc->state()).servers;
    if (index >= 0 && index < list.size()) m_bloc->add(PlayerChangeServerRequested{list[index]});
}

void VideoPlayerFace::selectSource(int index) {
    const QList<ScraperSource> list = playerBase(m_bloc->state()).sources;
    if (index >= 0 && index < list.size()) m_bloc->add(PlayerChangeSourceRequested{list[index]});
}

player_settings::PlayerSettingsValues VideoPlayerFace::settingsValues() const {
    player_settings::PlayerSettingsValues v;
    v.tracks = tracks();
    const PlayerBase &base = playerBase(m_bloc->state());
    for (const ScraperServer &s : base.servers)
        v.servers.append({QString::number(s.id), s.name, ServerNameHelper::getName(s)});
    for (const ScraperSource &s : base.sources) v.sources.append({s.id, s.label, s.quality});
    v.currentServer = currentServerIndex();
    v.currentSource = currentSourceIndex();
    v.speed = m_core->speed();
    return v;
}

void VideoPlayerFace::applyChoice(const player_settings::PlayerChoice &choice) {
    if (choice.kind == player_settings::PlayerChoice::Server) selectServer(choice.index);
    else if (choice.kind == player_settings::PlayerChoice::Source) selectSource(choice.index);
}

void VideoPlayerFace::openSettings(bool television) {
    if (television)
        m_core->setTvDialogOpen(true);
    else
        m_core->openSettings();
}

void VideoPlayerFace::seekBy(int seconds) {
    m_core->startControlsTimer();
    m_core->seekBy(seconds);
}
