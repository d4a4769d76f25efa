#pragma once

#include <QObject>
#include <QtQml/qqml.h>

// The player controls' rules for QML: the key tables of the desktop controls and the television key catcher,
// the MovieBox television seek step, the volume icon, the time text, the seek bar's fractions and the
// full-screen toggle through the host's window manager. The settings rows come from the player faces.
class PlayerControlRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum DesktopKeyAction { NoKeyAction, PlayPause, ToggleFullScreen, SeekBack, SeekForward, VolumeUp, VolumeDown,
                            ToggleMute, Back };
    Q_ENUM(DesktopKeyAction)
    enum TvKeyAction { TvNone, TvShowControls, TvSeekBack, TvSeekForward };
    Q_ENUM(TvKeyAction)

    explicit PlayerControlRules(QObject *parent = nullptr) : QObject(parent) {}

    // The action of a key in the desktop controls; keys pressed with modifiers mean nothing.
    Q_INVOKABLE static int desktopKeyAction(int key, int modifiers = 0);
    // The action of a key in the television key catcher (controls hidden).
    Q_INVOKABLE static int tvKeyAction(int key);
    // MovieBox television step: 60 s above two hours, 30 s above one hour, else 15 s.
    Q_INVOKABLE static int dynamicSeekSeconds(double durationMs);
    // "muted", "low" or "high".
    Q_INVOKABLE static QString volumeIcon(double volume);
    // "04:07", "1:00:00".
    Q_INVOKABLE static QString formatDuration(double ms);
    // The seek bar's played or buffered fraction.
    Q_INVOKABLE static double fraction(double valueMs, double durationMs);

    // Asks the window whether it is in full screen; leaves it (then turns always-on-top off) or enters it.
    Q_INVOKABLE static void toggleFullScreen();
};
