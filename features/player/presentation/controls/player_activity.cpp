/*
 * Keeps the pointer and controls visibility in step with playback. A single-shot AppTimer hides
 * them after kInactivityMs of playback without activity, and pausing queues a rule that shows them
 * again. Nothing touches the timer until start() has been called.
 */
#include "player_activity.h"

#include "core/time/app_clock.h"

#include <QMetaObject>

PlayerActivity::PlayerActivity(QObject *parent) : QObject(parent), m_timer(new AppTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &AppTimer::timeout, this, &PlayerActivity::onInactive);
}

PlayerActivity::~PlayerActivity() { m_timer->stop(); }

bool PlayerActivity::timerRunning() const { return m_timer->isActive(); }

void PlayerActivity::setUserActive(bool active) {
    if (m_userActive == active) return;
    m_userActive = active;
    emit userActiveChanged();
}

void PlayerActivity::setShowControls(bool show) {
    if (m_showControls == show) return;
    m_showControls = show;
    emit showControlsChanged();
    // Changing the controls while paused runs the paused rule again, so hiding them during a pause
    // brings them back.
    if (m_started && !m_isPlaying) schedulePausedRule();
}

void PlayerActivity::setIsPlaying(bool playing) {
    if (m_isPlaying == playing) return;
    m_isPlaying = playing;
    emit isPlayingChanged();
    if (!m_started) return;
    if (playing) {
        startInactivityTimer();
        return;
    }
    // Pausing stops the countdown first, so the controls cannot hide while paused.
    const bool wasRunning = m_timer->isActive();
    m_timer->stop();
    if (wasRunning) emit timerRunningChanged();
    schedulePausedRule();
}

// Like a rebuild after the values changed: runs once the change has settled, with the values of that time.
void PlayerActivity::schedulePausedRule() {
    // Several changes in one event-loop pass queue a single run. For example, pausing and hiding
    // together run the rule once, with both new values.
    if (m_rulePending) return;
    m_rulePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rulePending = false;
            if (!m_isPlaying) applyPausedRule();
        },
        Qt::QueuedConnection);
}

void PlayerActivity::start() {
    m_started = true;
    if (m_isPlaying)
        startInactivityTimer();
    else
        applyPausedRule();
}

void PlayerActivity::applyPausedRule() {
    const bool wasRunning = m_timer->isActive();
    m_timer->stop();
    if (wasRunning) emit timerRunningChanged();
    if (m_userActive && m_showControls) return;
    setUserActive(true);
    if (!m_showControls) emit toggleControlsRequested();
}

void PlayerActivity::handleUserActivity() {
    const bool wasShown = m_showControls;
    if (!m_userActive || !m_showControls) {
        setUserActive(true);
        if (!m_showControls) emit toggleControlsRequested();
    }
    // Uses the visibility from before this call, so activity that has just brought the controls
    // back does not emit it.
    if (wasShown) emit activityWhileShown();
    startInactivityTimer();
}

void PlayerActivity::startInactivityTimer() {
    const bool wasRunning = m_timer->isActive();
    m_timer->stop();
    if (m_isPlaying) m_timer->start(kInactivityMs);
    // Emits only when the running state really changed; restarting a running timer emits nothing.
    if (wasRunning != m_timer->isActive()) emit timerRunningChanged();
}

void PlayerActivity::onInactive() {
    // The single-shot timer has just stopped, so running is now false.
    emit timerRunningChanged();
    // Hides only during playback, and only when something is still shown; otherwise the timeout is
    // ignored.
    if (!m_isPlaying || !(m_userActive || m_showControls)) return;
    setUserActive(false);
    if (m_showControls) emit toggleControlsRequested();
}
