#pragma once

#include "core/bloc/holder_face.h"
#include "core/playback/mpv_controller.h"
#include "features/player/presentation/mpv_engine_control.h"
#include "features/player/presentation/player_bloc.h"
#include "features/player/presentation/player_screen_core.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

class AppTimer;

// The state of the /player page: plays the stream the holder's ready state names (or a downloaded file) with
// fixed request headers, seeks once to the start position, reports a stalled load to the holder after its
// watchdog, and exposes the values and callbacks of the player overlay.
class VideoPlayerScreenState : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the /player route")

    Q_PROPERTY(PlayerScreenCore *core READ core CONSTANT)
    Q_PROPERTY(MpvController *controller READ controller CONSTANT)
    Q_PROPERTY(bool swappingStream READ swappingStream NOTIFY changed)
    Q_PROPERTY(QString currentStreamUrl READ currentStreamUrl NOTIFY changed)
    Q_PROPERTY(bool isResolving READ isResolving NOTIFY changed)
    Q_PROPERTY(QString resolvingMessage READ resolvingMessage NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString overlaySubtitle READ overlaySubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList servers READ servers NOTIFY changed)
    Q_PROPERTY(QVariantList sources READ sources NOTIFY changed)
    Q_PROPERTY(QString currentServerName READ currentServerName NOTIFY changed)
    Q_PROPERTY(int currentServerIndex READ currentServerIndex NOTIFY changed)
    Q_PROPERTY(int currentSourceIndex READ currentSourceIndex NOTIFY changed)

public:
    static constexpr int kDefaultWatchdogMs = 15000;
    // Position notifications rebuild the page at most once per this many milliseconds.
    static constexpr qint64 kPositionRebuildMs = 250;
    static inline const QString kStalledMessage =
        QStringLiteral("Stream is taking too long to load. Trying recovery...");

    VideoPlayerScreenState(std::shared_ptr<PlayerBloc> bloc, const QVariantMap &params, QObject *parent = nullptr);
    ~VideoPlayerScreenState() override;

    // Tests shorten the load watchdog for screens made afterwards.
    static void setWatchdogMs(int ms);
    // The fixed request headers: browser user agent, Referer and Origin of the stream site.
    static QList<QPair<QString, QString>> requestHeaders();

    PlayerScreenCore *core() const { return m_core; }
    MpvController *controller() const { return m_controller; }
    bool swappingStream() const { return m_swapping; }
    QString currentStreamUrl() const { return m_currentStreamUrl; }
    bool isResolving() const;
    QString resolvingMessage() const;
    QString errorMessage() const { return m_errorMessage; }
    QString overlaySubtitle() const;
    QVariantList servers() const;
    QVariantList sources() const;
    QString currentServerName() const;
    // Positions of the holder's current server and source in its lists, -1 for none.
    int currentServerIndex() const;
    int currentSourceIndex() const;

    Q_INVOKABLE void selectServer(int index);
    Q_INVOKABLE void selectSource(int index);
    Q_INVOKABLE void _selectSubtitleTrack(int id) { if (m_controller) m_controller->setSubtitleTrack(id); }
    Q_INVOKABLE void _selectAudioTrack(int id) { if (m_controller) m_controller->setAudioTrack(id); }
    // The window went to the background (minimised or hidden) or came back: the player pauses and is not
    // played again by itself.
    Q_INVOKABLE void setBackground(bool background);

signals:
    void changed();
    void popRequested();
    // A message for a snack bar; `stalled` for the watchdog's (shown for 4 s).
    void snackBar(const QString &message, bool stalled);

private:
    void _handleState(const PlayerState &state);
    void _listenToPlayer();
    void _loadCurrentStream();
    void _reloadPlayerWithNewStream();
    void _startLoadingTimeoutWatchdog();
    void _handleStreamLoadTimeout();
    void _applyInitialSeekIfNeeded();
    bool openOffline(const QString &path);
    void reportFailure();

    std::shared_ptr<PlayerBloc> m_bloc;
    PlayerScreenCore *m_core;
    MpvController *m_controller;
    std::unique_ptr<MpvEngineControl> m_engine;
    AppTimer *m_watchdog;
    QString m_currentStreamUrl;
    bool m_offline = false;
    bool m_swapping = false;
    bool m_loadTimedOut = false;
    bool m_initialSeekDone = true;
    bool m_streamLoaded = false;  // the file opened last has loaded
    qint64 m_startPositionMs = 0;
    bool m_hasPlayed = false;
    // Where this episode last played (or was sent to resume): kept across failovers until another episode.
    qint64 m_lastPositionMs = 0;
    bool m_resumeSeekPending = false;
    bool m_reopenNext = false;  // a failure was reported: the next ready state opens its stream again
    qint64 m_lastPositionRebuildMs = -1;
    QString m_errorMessage;
    HolderBinding<PlayerBloc> m_binding;
};
