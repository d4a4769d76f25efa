/*
 * Keeps the web player screen's device state and a D-pad-driven virtual cursor. start() holds the
 * wake lock, asks for landscape and records whether the host is a television; leave() and the
 * destructor undo this. Four timers drive the rest: a 16 ms tick moves the cursor while arrows are
 * held, a 3 s hide timer hides it after the last activity, a 150 ms press timer ends the pressed
 * look, and a 30 s page timer signals pageTimedOut. initVirtualMouse and key handling depend on
 * the television answer, so they need start() first.
 */
#include "features/player/presentation/video_embed_player_controller.h"

#include "core/playback/wake_lock_hold.h"
#include "core/platform/system_chrome.h"
#include "core/platform/tv_query.h"
#include "core/time/app_clock.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEmbedPlayer, "zentaphor.player.web")

namespace {

// Any of these keys makes keyDown click at the cursor instead of moving it.
bool isSelectKey(int key) {
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool isArrowKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

}  // namespace

// All timers are children of the controller. The hide, press and page timers are single-shot,
// while the tick timer repeats until destruction.
VideoEmbedPlayerController::VideoEmbedPlayerController(QObject *parent)
    : QObject(parent), m_wakeLock(new WakeLockHold(this)), m_tickTimer(new AppTimer(this)),
      m_hideTimer(new AppTimer(this)), m_pressTimer(new AppTimer(this)), m_pageTimer(new AppTimer(this)) {
    m_hideTimer->setSingleShot(true);
    m_pressTimer->setSingleShot(true);
    m_pageTimer->setSingleShot(true);
    connect(m_pageTimer, &AppTimer::timeout, this, [this] {
        qCWarning(lcEmbedPlayer) << "[WebPlayer] The page's server did not answer within" << kPageAnswerMs << "ms";
        emit pageTimedOut();
    });
    connect(m_tickTimer, &AppTimer::timeout, this, &VideoEmbedPlayerController::updateMousePosition);
    connect(m_hideTimer, &AppTimer::timeout, this, [this] { setCursorVisible(false); });
    connect(m_pressTimer, &AppTimer::timeout, this, [this] { setCursorPressed(false); });
}

// The timers stop first so no timeout runs during teardown. A controller that never started
// touched neither the wake lock nor the orientations, so it returns early.
VideoEmbedPlayerController::~VideoEmbedPlayerController() {
    m_tickTimer->stop();
    m_hideTimer->stop();
    m_pressTimer->stop();
    m_pageTimer->stop();
    if (!m_started) return;
    m_wakeLock->setActive(false);
    leave();
}

void VideoEmbedPlayerController::setAreaWidth(qreal width) {
    // areaChanged fires only on a change; the area bounds the cursor in updateMousePosition.
    if (qFuzzyCompare(width, m_areaWidth)) return;
    m_areaWidth = width;
    emit areaChanged();
}

void VideoEmbedPlayerController::setAreaHeight(qreal height) {
    if (qFuzzyCompare(height, m_areaHeight)) return;
    m_areaHeight = height;
    emit areaChanged();
}

void VideoEmbedPlayerController::start() {
    // Runs once. televisionChanged is emitted only for a television, since false is already the
    // initial value.
    if (m_started) return;
    m_started = true;
    m_wakeLock->setActive(true);
    // Landscape and the immersive mode; a desktop window has neither, so only the orientations are recorded.
    SystemChrome::setPreferredOrientations({DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight});
    m_television = TvQuery::isTvOrFalse();
    if (m_television) emit televisionChanged();
}

void VideoEmbedPlayerController::leave() {
    // On a television the orientation is never changed back, and m_left makes a second call, such
    // as page popped then destroyed, do nothing.
    if (m_television || m_left) return;
    m_left = true;
    SystemChrome::setPreferredOrientations({DeviceOrientation::portraitUp, DeviceOrientation::portraitDown});
}

// Both entering and leaving full screen ask for landscape again, so the flag is not needed.
void VideoEmbedPlayerController::fullScreenChanged(bool entered) {
    Q_UNUSED(entered)
    SystemChrome::setPreferredOrientations({DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight});
}

// Restarting the timer replaces a pending wait, so each new main-frame load gets the full 30000
// ms.
void VideoEmbedPlayerController::pageLoadStarted() { m_pageTimer->start(kPageAnswerMs); }

void VideoEmbedPlayerController::pageAnswered() { m_pageTimer->stop(); }

// True from a load start until pageAnswered or the timeout, because the page timer is single-shot.
bool VideoEmbedPlayerController::awaitingPage() const { return m_pageTimer->isActive(); }

// Does nothing off a television. An area of 1920x1080 puts the cursor at (960, 540), and
// mouseReadyChanged fires only the first time.
void VideoEmbedPlayerController::initVirtualMouse() {
    if (!m_television) return;
    m_cursorX = m_areaWidth / 2;
    m_cursorY = m_areaHeight / 2;
    emit cursorMoved();
    if (!m_mouseReady) {
        m_mouseReady = true;
        emit mouseReadyChanged();
    }
    resetMouseHideTimer();
    m_tickTimer->start(kTickMs);
}

void VideoEmbedPlayerController::resetMouseHideTimer() {
    setCursorVisible(true);
    m_hideTimer->start(kHideMs);
}

void VideoEmbedPlayerController::setCursorVisible(bool visible) {
    if (visible == m_cursorVisible) return;
    m_cursorVisible = visible;
    emit cursorVisibleChanged();
}

void VideoEmbedPlayerController::setCursorPressed(bool pressed) {
    if (pressed == m_cursorPressed) return;
    m_cursorPressed = pressed;
    emit cursorPressedChanged();
}

void VideoEmbedPlayerController::updateMousePosition() {
    // Each tick does nothing until the mouse is ready and at least one key is held.
    if (m_pressedKeys.isEmpty() || !m_mouseReady) return;
    qreal dy = 0;
    if (m_pressedKeys.contains(Qt::Key_Up)) dy -= kStep;
    if (m_pressedKeys.contains(Qt::Key_Down)) dy += kStep;
    qreal dx = 0;
    if (m_pressedKeys.contains(Qt::Key_Left)) dx -= kStep;
    if (m_pressedKeys.contains(Qt::Key_Right)) dx += kStep;
    // Opposite arrows cancel out: Up with Down gives dy 0. Up with Right moves (+8, -8) per 16 ms
    // tick, about 500 px a second.
    if (dx == 0 && dy == 0) return;
    // The upper bound is at least 0, so an area not yet measured still gives std::clamp a valid
    // range and pins the cursor to 0.
    m_cursorX = std::clamp(m_cursorX + dx, qreal(0), std::max(qreal(0), m_areaWidth));
    m_cursorY = std::clamp(m_cursorY + dy, qreal(0), std::max(qreal(0), m_areaHeight));
    emit cursorMoved();
    emit moveRequested(m_cursorX, m_cursorY);
    resetMouseHideTimer();
}

// Clicks at the current cursor position, shows the cursor and shows it pressed for 150 ms.
void VideoEmbedPlayerController::simulateClick() {
    resetMouseHideTimer();
    setCursorPressed(true);
    m_pressTimer->start(kPressMs);
    emit clickRequested(m_cursorX, m_cursorY);
}

// Every key goes into the held set, but only arrows affect the tick. Returning true for select and
// arrow keys tells the view they were consumed; other keys pass on.
bool VideoEmbedPlayerController::keyDown(int key, bool /*autoRepeat*/) {
    if (!m_television) return false;
    m_pressedKeys.insert(key);
    resetMouseHideTimer();
    if (isSelectKey(key)) {
        simulateClick();
        return true;
    }
    return isArrowKey(key);
}

bool VideoEmbedPlayerController::keyUp(int key, bool autoRepeat) {
    if (!m_television) return false;
    // The release between two repeats of a held key: the key is still held.
    if (!autoRepeat) m_pressedKeys.remove(key);
    return isArrowKey(key) || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Space;
}
