/*
 * Holds the state that both player screens share and emits controlsChanged or timeChanged for QML.
 * Engine notifications such as setPosition and setDuration update the fields, and each position
 * update runs the next-episode countdown rule and then the throttled progress report. Four
 * AppTimers, all children of this object, hide idle controls, clear the seek indicators, tick the
 * countdown once a second and run the two-stage exit before m_pop. PlayerScreenPolicy picks
 * between the two screens' variants, for example whether the next episode becomes current at once
 * or only with its ready state. Reports and the close notice go by default to the LibraryBloc
 * found through AppProviders, and any exception there is swallowed.
 */
#include "features/player/presentation/player_screen_core.h"

#include "core/di/app_providers.h"
#include "core/platform/output_volume_client.h"
#include "core/platform/window_manager_client.h"
#include "core/time/app_clock.h"
#include "features/library/presentation/library_bloc.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcPlayerScreen, "zentaphor.player.screen")

namespace {

// nextAspectRatio compares values here with ==, so only a value taken from this table moves the
// cycle on.
constexpr std::array<double, 5> kAspectRatios{0.0, 16.0 / 9.0, 4.0 / 3.0, 7.0 / 3.0, 1.0};

// Any exception from the provider lookup or from add drops the tick instead of reaching the
// player.
void sendToLibrary(const LibraryProgressTick &tick) {
    try {
        if (const std::shared_ptr<LibraryBloc> library = AppProviders::read<LibraryBloc>()) library->add(tick);
    } catch (...) {
        // No library holder above the page: the report is dropped.
    }
}

void reloadLibrary() {
    try {
        if (const std::shared_ptr<LibraryBloc> library = AppProviders::read<LibraryBloc>())
            library->add(LibraryReloadRequested{});
    } catch (...) {
        // No library holder above the page: nothing to read again.
    }
}

// Full screen is left first; an exception there also skips the always-on-top step.
QCoro::Task<void> leaveWindowModesNow() {
    try {
        co_await WindowManagerClient::setFullScreen(false);
        co_await WindowManagerClient::setAlwaysOnTop(false);
    } catch (...) {
        // No window manager service: nothing to leave.
    }
}

}  // namespace

void PlayerScreenCore::leaveWindowModes() { static_cast<void>(leaveWindowModesNow()); }

PlayerScreenCore::PlayerScreenCore(PlayerScreenPolicy policy, qint64 mediaId, QString mediaType, QObject *parent)
    : QObject(parent), m_policy(policy), m_mediaId(mediaId), m_mediaType(std::move(mediaType)),
      m_reporter(sendToLibrary), m_closedNotice(reloadLibrary), m_controlsTimer(new AppTimer(this)),
      m_seekIndicatorTimer(new AppTimer(this)), m_countdownTimer(new AppTimer(this)), m_exitTimer(new AppTimer(this)) {
    m_controlsTimer->setSingleShot(true);
    m_seekIndicatorTimer->setSingleShot(true);
    m_exitTimer->setSingleShot(true);
    connect(m_controlsTimer, &AppTimer::timeout, this, &PlayerScreenCore::hideControlsIfIdle);
    // Clears both seek indicators once kSeekIndicatorMs passes without another step, because
    // seekBy restarts this timer on each step.
    connect(m_seekIndicatorTimer, &AppTimer::timeout, this, [this] {
        m_seekBack = m_seekForward = false;
        Q_EMIT controlsChanged();
    });
    connect(m_countdownTimer, &AppTimer::timeout, this, [this] {
        // Each 1 s tick counts down from 10. The tick that finds 1 stops the timer and calls
        // playNextEpisode, so the request goes out about 10 s after _startNextEpisodeCountdown.
        if (m_countdownSeconds <= 1) {
            // While the screen is busy the countdown stays at 1 and asks again on the next tick.
            if (m_busy && m_policy.episodeChangesOnReady) return;
            m_countdownTimer->stop();
            playNextEpisode();
            return;
        }
        --m_countdownSeconds;
        Q_EMIT controlsChanged();
    });
}

// Stops the timers before the QObject base deletes them as children, so no timeout runs during
// destruction.
PlayerScreenCore::~PlayerScreenCore() { _cancelTimers(); }

// Example: 3,725,000 ms is 3725 s, which gives hours 1, minutes 62 - 60 = 2 and seconds 5, so
// "1:02:05". Negative input is clamped to "00:00".
QString PlayerScreenCore::_formatDuration(qint64 ms) {
    const qint64 totalSeconds = std::max<qint64>(0, ms) / 1000;
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = totalSeconds / 60 - hours * 60;
    const qint64 seconds = totalSeconds - (totalSeconds / 60) * 60;
    const QString mmss = QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

std::optional<std::pair<int, int>> PlayerScreenCore::_nextEpisodeTarget(const QString &mediaType,
                                                                        std::optional<int> season,
                                                                        std::optional<int> episode,
                                                                        const QMap<int, int> &counts) {
    // Example: with counts {1: 8, 3: 6}, (1, 7) gives (1, 8), and (1, 8) skips the absent season 2
    // to give (3, 1). An episode at or past its season's count also moves on, and an unknown
    // season or a count of 0 or less gives none.
    if (mediaType != QStringLiteral("tv") || !season || !episode) return std::nullopt;
    const auto it = counts.constFind(*season);
    if (it == counts.cend() || it.value() <= 0) return std::nullopt;
    if (*episode < it.value()) return std::pair{*season, *episode + 1};
    for (auto later = counts.cbegin(); later != counts.cend(); ++later)  // keys in ascending order
        if (later.key() > *season && later.value() > 0) return std::pair{later.key(), 1};
    return std::nullopt;
}

double PlayerScreenCore::nextAspectRatio(double current) {
    for (std::size_t i = 0; i < kAspectRatios.size(); ++i)
        if (current == kAspectRatios[i]) return kAspectRatios[(i + 1) % kAspectRatios.size()];
    // A ratio not in the table restarts the cycle at 16:9.
    return kAspectRatios[1];
}

// Carries the current title. Any PlayRequest fields not set here keep their defaults.
PlayRequest PlayerScreenCore::nextEpisodeRequest(int season, int episode, const QString &line) const {
    PlayRequest next;
    next.id = m_mediaId;
    next.mediaType = m_mediaType;
    next.title = m_title;
    next.subtitle = line;
    next.seasonNumber = season;
    next.episodeNumber = episode;
    return next;
}

void PlayerScreenCore::setEpisode(const QString &title, const QString &subtitle, std::optional<int> season,
                                  std::optional<int> episode) {
    m_title = title;
    m_subtitle = subtitle;
    m_season = season;
    m_episode = episode;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::setSeasonEpisodeCounts(const QMap<int, int> &counts) {
    m_counts = counts;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::nextEpisodeSettled() {
    if (!m_nextEpisodePending) return;
    m_nextEpisodePending = false;
    Q_EMIT controlsChanged();
}

// Also clears m_countdownHeld, so a return from the background does not restart the countdown.
void PlayerScreenCore::stopCountdownTimer() {
    m_countdownTimer->stop();
    m_countdownHeld = false;
}

void PlayerScreenCore::setBackground(bool background) {
    if (m_background == background) return;
    m_background = background;
    // The server policy keeps counting in the background; only the other policy pauses here.
    if (m_policy.reportInBackground) return;
    if (background) {
        // Remembers whether the countdown was running, so a return restarts only a running one,
        // with its number kept.
        m_countdownHeld = m_countdownTimer->isActive();
        m_countdownTimer->stop();
    } else if (std::exchange(m_countdownHeld, false)) {
        m_countdownTimer->start(1000);
    }
}

// A non-finite level such as NaN falls back to 0.5.
void PlayerScreenCore::setInitialVolume(double level) { setPlayerVolume(std::isfinite(level) ? level : 0.5); }

namespace {

// The QPointer turns null if the screen is destroyed during the await, and the level is then
// dropped.
QCoro::Task<void> readSystemVolumeInto(QPointer<PlayerScreenCore> core) {
    double level = 0.5;
    try {
        level = co_await OutputVolumeClient::getVolume();
    } catch (...) {
        level = 0.5;
    }
    if (core) core->setInitialVolume(level);
}

}  // namespace

void PlayerScreenCore::readSystemVolume() { static_cast<void>(readSystemVolumeInto(QPointer<PlayerScreenCore>(this))); }

void PlayerScreenCore::setPosition(qint64 ms, bool rebuild) {
    m_position = ms;
    checkCountdown();
    reportProgress();
    if (rebuild) Q_EMIT timeChanged();
}

void PlayerScreenCore::setDuration(qint64 ms) {
    m_duration = ms;
    Q_EMIT timeChanged();
}

void PlayerScreenCore::setBuffer(qint64 ms) {
    m_buffer = ms;
    Q_EMIT timeChanged();
}

void PlayerScreenCore::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::setBuffering(bool buffering) {
    if (m_buffering == buffering) return;
    m_buffering = buffering;
    Q_EMIT controlsChanged();
}

// The countdown starts when the remaining time is in (0, 10000] ms. For example, a duration of
// 2,400,000 and a position of 2,391,000 leave 9,000. It starts only while not dismissed and while
// a next episode exists.
void PlayerScreenCore::checkCountdown() {
    if (m_duration <= 0 || m_exiting) return;
    if (m_background && !m_policy.reportInBackground) return;
    if (m_mediaType != QStringLiteral("tv") || !m_season || !m_episode) return;
    const qint64 remaining = m_duration - m_position;
    // A seek back out of the window cancels the countdown and marks it dismissed, so reaching the
    // last 10 s again does not restart it.
    if (m_countdownActive && remaining > kCountdownWindowMs && m_policy.dismissCountdownWhenRemainingGrows) {
        _cancelNextEpisodeCountdown();
        return;
    }
    if (remaining > 0 && remaining <= kCountdownWindowMs && !m_countdownActive && !m_countdownDismissed &&
        hasNextEpisode())
        _startNextEpisodeCountdown();
}

void PlayerScreenCore::reportProgress() {
    if (m_duration <= 0 || !m_reportsAllowed) return;
    if (m_background && !m_policy.reportInBackground) return;
    // A report goes out only when the position has moved more than 5000 ms from the last report in
    // either direction. For example, after a report at 60,000 the next one goes at 65,001, or at
    // 54,999 after a seek back.
    if (std::llabs(m_position - m_lastReportedMs) <= kReportStepMs) return;
    sendReport();
}

void PlayerScreenCore::reportClose() {
    if (m_closed) return;
    m_closed = true;
    // While another episode is switched in, the position is the one before's (or none yet): nothing to store.
    const bool switching = m_busy || (m_nextEpisodePending && !m_policy.episodeChangesOnReady);
    // A position of 0, or one already reported, sends nothing.
    if (m_duration > 0 && m_reportsAllowed && !switching && m_position > 0 && m_position != m_lastReportedMs)
        sendReport();
    try {
        if (m_closedNotice) m_closedNotice();
    } catch (...) {
    }
}

void PlayerScreenCore::sendReport() {
    // Set before the reporter runs, so a reporter that throws still moves the throttle's base.
    m_lastReportedMs = m_position;
    // Example: 30,000 of 120,000 ms gives 0.25. A position past the duration is clamped to 1.0.
    const double progress = std::clamp(double(m_position) / double(m_duration), 0.0, 1.0);
    LibraryProgressTick tick{m_mediaId, progress, m_position,
                             m_season ? std::optional<qint64>(*m_season) : std::nullopt,
                             m_episode ? std::optional<qint64>(*m_episode) : std::nullopt};
    try {
        if (m_reporter) m_reporter(tick);
    } catch (...) {
    }
}

void PlayerScreenCore::hideControlsIfIdle() {
    // Paused playback, the drawer or the TV dialog keep the controls shown until they are toggled.
    if (!m_playing || m_exiting || m_busy || m_drawerOpen || m_tvDialogOpen) return;
    m_controlsVisible = false;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::toggleControls() {
    if (m_exiting || m_busy) return;
    m_controlsVisible = !m_controlsVisible;
    if (m_controlsVisible) startControlsTimer();
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::startControlsTimer() {
    m_controlsTimer->stop();
    // While the drawer or the TV dialog is open the timer stays stopped, so the controls stay
    // shown.
    if (m_drawerOpen || m_tvDialogOpen) return;
    m_controlsTimer->start(kControlsHideMs);
}

void PlayerScreenCore::setTvDialogOpen(bool open) {
    m_tvDialogOpen = open;
    if (open)
        m_controlsTimer->stop();
    else
        startControlsTimer();
}

void PlayerScreenCore::seekBy(int seconds) {
    if (m_exiting || m_busy) return;
    // Example: at 5,000 ms a step of -10 gives -5,000, which is clamped to 0.
    qint64 target = m_position + qint64(seconds) * 1000;
    if (target < 0) target = 0;
    // The server policy always caps the target, so while the duration is still 0 every forward
    // step lands at 0.
    const bool limit = m_policy.seekLimitedOnlyWithDuration ? m_duration > 0 : true;
    if (limit && target > m_duration) target = m_duration;
    if (m_engine) m_engine->seekMs(target);
    // A step of 0 shows the back indicator.
    m_seekBack = seconds <= 0;
    m_seekForward = seconds > 0;
    m_seekIndicatorTimer->stop();
    m_seekIndicatorTimer->start(kSeekIndicatorMs);
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::seekTo(double positionMs) {
    startControlsTimer();
    // Truncated to whole milliseconds and passed on without the clamping that seekBy does.
    if (m_engine) m_engine->seekMs(qint64(positionMs));
}

void PlayerScreenCore::playPause() {
    if (m_engine) {
        // Decides from m_playing as last notified by the engine; the new state arrives later
        // through setPlaying.
        if (m_playing)
            m_engine->pause();
        else
            m_engine->play();
    }
    startControlsTimer();
}

void PlayerScreenCore::setPlayerVolume(double level) {
    // Whole hundredths: steps of 0.05 land exactly on their grid (0 is silent, 0.65 reads 65 %).
    m_volume = std::round(std::clamp(level, 0.0, 1.0) * 100.0) / 100.0;
    // The engine takes 0..100, while m_volume stays in 0..1.
    if (m_engine) m_engine->setVolume(m_volume * 100.0);
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::increaseVolume() {
    if (m_exiting || m_busy) return;
    // Example: 0.97 + 0.05 is clamped to 1.0.
    setPlayerVolume(m_volume + 0.05);
}

void PlayerScreenCore::decreaseVolume() {
    if (m_exiting || m_busy) return;
    setPlayerVolume(m_volume - 0.05);
}

void PlayerScreenCore::setPlaybackSpeed(double rate) {
    m_speed = rate;
    if (m_engine) m_engine->setSpeed(rate);
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::cycleAspectRatio() {
    m_aspectRatio = nextAspectRatio(m_aspectRatio);
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::_startNextEpisodeCountdown() {
    m_countdownActive = true;
    m_countdownSeconds = 10;
    // Restarted so the first tick comes a full second after the start.
    m_countdownTimer->stop();
    m_countdownTimer->start(1000);
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::_cancelNextEpisodeCountdown() {
    m_countdownTimer->stop();
    m_countdownHeld = false;
    m_countdownActive = false;
    // Dismissed stays set, so checkCountdown does not start the countdown again until
    // playNextEpisode clears it.
    m_countdownDismissed = true;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::playNextEpisode() {
    // One request at a time: a second press (or the countdown's end) while one is on its way would skip an
    // episode.
    if (m_busy || m_nextEpisodePending) return;
    const auto target = _nextEpisodeTarget(m_mediaType, m_season, m_episode, m_counts);
    m_countdownTimer->stop();
    if (!target) {
        m_countdownActive = false;
        // Without a target, the server policy leaves the countdown undismissed, so checkCountdown
        // may start it again.
        if (m_policy.dismissWithoutTarget) m_countdownDismissed = true;
        Q_EMIT controlsChanged();
        return;
    }
    m_countdownActive = false;
    m_countdownDismissed = false;
    // This blocks Next and hasNextEpisode until nextEpisodeSettled.
    m_nextEpisodePending = true;
    const QString line = QStringLiteral("Season %1 • Episode %2").arg(target->first).arg(target->second);
    // The server screen takes the new episode (and its positions) from the ready state that brings it.
    if (!m_policy.episodeChangesOnReady) {
        m_subtitle = line;
        m_season = target->first;
        m_episode = target->second;
        // Without this reset the new episode's first report would be measured against the old
        // episode's position.
        m_lastReportedMs = 0;
    }
    Q_EMIT controlsChanged();
    // Runs after controlsChanged, so the views already show the new line when the request goes
    // out.
    if (m_nextEpisode) m_nextEpisode(target->first, target->second, line);
}

void PlayerScreenCore::openSettings() {
    m_drawerPage = QStringLiteral("main");
    m_drawerOpen = true;
    m_controlsTimer->stop();
    Q_EMIT controlsChanged();
    Q_EMIT drawerOpenRequested();
}

void PlayerScreenCore::drawerClosed() {
    // Already closed on the main page: no signal is emitted.
    if (!m_drawerOpen && m_drawerPage == QStringLiteral("main")) return;
    m_drawerOpen = false;
    m_drawerPage = QStringLiteral("main");
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::setDrawerPage(const QString &page) {
    if (m_drawerPage == page) return;
    m_drawerPage = page;
    Q_EMIT controlsChanged();
}

void PlayerScreenCore::handleBack() {
    // Back first closes an open drawer and uses up the press; only a later press starts the exit.
    if (m_drawerOpen) {
        m_drawerOpen = false;
        m_drawerPage = QStringLiteral("main");
        Q_EMIT controlsChanged();
        Q_EMIT drawerCloseRequested();
        return;
    }
    if (m_exiting) return;
    // m_exiting blocks seeks, volume steps, toggles and hiding, and makes a second back press do
    // nothing.
    m_exiting = true;
    m_controlsVisible = false;
    _cancelTimers();
    if (m_engine) m_engine->pause();
    Q_EMIT controlsChanged();
    // The two-stage exit clears earlier connections, waits 300 ms, then rewires the same
    // single-shot timer for a further 50 ms before m_pop, about 350 ms in all.
    m_exitTimer->disconnect();
    connect(m_exitTimer, &AppTimer::timeout, this, [this] {
        m_exitTimer->disconnect();
        connect(m_exitTimer, &AppTimer::timeout, this, [this] {
            if (m_pop) m_pop();
        });
        m_exitTimer->start(kExitSecondMs);
    });
    m_exitTimer->start(kExitFirstMs);
}

// m_exitTimer is left running, so an exit already under way still completes.
void PlayerScreenCore::_cancelTimers() {
    m_controlsTimer->stop();
    m_seekIndicatorTimer->stop();
    m_countdownTimer->stop();
    m_countdownHeld = false;
}
