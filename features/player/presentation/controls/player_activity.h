#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AppTimer;

// Pointer and controls activity of the desktop player controls: activity shows the pointer and the controls,
// 3 seconds without it during playback hide both; pausing brings them back. The content binds `showControls`
// and `isPlaying` to the overlay's values and calls onToggleControls when `toggleControlsRequested` fires.
class PlayerActivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool userActive READ userActive NOTIFY userActiveChanged)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY timerRunningChanged)

public:
    static constexpr int kInactivityMs = 3000;

    explicit PlayerActivity(QObject *parent = nullptr);
    ~PlayerActivity() override;

    bool showControls() const { return m_showControls; }
    void setShowControls(bool show);
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);
    bool userActive() const { return m_userActive; }
    bool timerRunning() const;

    // A pointer movement, a click on empty space or a key event.
    Q_INVOKABLE void handleUserActivity();
    // Restarts the 3-second timer, only while playing.
    Q_INVOKABLE void startInactivityTimer();
    // The content is built: the timer starts (only while playing).
    Q_INVOKABLE void start();

signals:
    void showControlsChanged();
    void isPlayingChanged();
    void userActiveChanged();
    void timerRunningChanged();
    void toggleControlsRequested();
    // Activity while the controls are shown: whoever hides them on a timer starts it again.
    void activityWhileShown();

private:
    void setUserActive(bool active);
    void onInactive();
    void applyPausedRule();
    void schedulePausedRule();

    AppTimer *m_timer;
    bool m_showControls = true;
    bool m_isPlaying = false;
    bool m_userActive = true;
    bool m_started = false;
    bool m_rulePending = false;
};
