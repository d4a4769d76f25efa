#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

// The player controls' rules for QML: the drawer pages and the television dialog built from the screens'
// values, the key tables of the desktop controls and the television key catcher, the MovieBox television
// seek step, the volume icon and the full-screen toggle through the host's window manager.
//
// Values come as the screens give them: engine tracks as libmpv's track maps ("id", "title", "lang",
// "demux-h"), server lists as maps with "id", "name", "rawName"; sources with "id", "label", "quality";
// MovieBox sources with "url", "provider", "quality"; subtitles with "id", "language", "languageName".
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

    // Inputs: see the map keys in the .cpp. Answers {page, title, rows: [{key, icon, title, value, selected,
    // index, rate}]}.
    Q_INVOKABLE static QVariantMap serverDrawer(const QVariantMap &inputs);
    Q_INVOKABLE static QVariantMap movieBoxDrawer(const QVariantMap &inputs);
    // Answers {initialCategory, categories: [rows], rows: {category: [rows]}}.
    Q_INVOKABLE static QVariantMap serverDialog(const QVariantMap &inputs);
    Q_INVOKABLE static QVariantMap movieBoxDialog(const QVariantMap &inputs);

    Q_INVOKABLE static QStringList serverQualityOptions(const QVariantList &videoTracks, const QVariantList &sources);
    // {videoTrack: position or -1, source: position or -1}.
    Q_INVOKABLE static QVariantMap chooseServerQuality(const QString &option, const QVariantList &videoTracks,
                                                       const QVariantList &sources, int currentSource);
    Q_INVOKABLE static QVariantList movieBoxSourceOptions(const QVariantList &sources);
    Q_INVOKABLE static QVariantList movieBoxQualityOptions(const QVariantList &sources, int currentSource);
    // The track map whose id is `id`, or null.
    Q_INVOKABLE static QVariant trackWithId(const QVariantList &tracks, int id);

    // Asks the window whether it is in full screen; leaves it (then turns always-on-top off) or enters it.
    Q_INVOKABLE static void toggleFullScreen();
};
