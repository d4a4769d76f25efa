#pragma once

#include "core/bloc/holder_face.h"
#include "core/playback/mpv_controller.h"
#include "features/player/presentation/player_bloc.h"
#include "features/player/presentation/player_face.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <algorithm>
#include <memory>

class AppTimer;

// The state of the /player page: plays the stream the holder's ready state names (or a downloaded file) with
// fixed request headers, seeks once to the start position, reports a stalled load to the holder after its
// watchdog, and hands the controls its servers, sources and the engine's tracks.
class VideoPlayerFace : public PlayerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the /player route")

    Q_PROPERTY(QString currentStreamUrl READ currentStreamUrl NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

public:
    static constexpr int kDefaultWatchdogMs = 15000;
    // Position notifications rebuild the page at most once per this many milliseconds.
    static constexpr qint64 kPositionRebuildMs = 250;
    static inline const QString kStalledMessage =
        QStringLiteral("Stream is taking too long to load. Trying recovery...");

    VideoPlayerFace(std::shared_ptr<PlayerBloc> bloc, const PlayerParams &params, QObject *parent = nullptr);
    ~VideoPlayerFace() override;

    // Tests shorten the load watchdog for screens made afterwards.
    static void setWatchdogMs(int ms);
    // The fixed request headers: browser user agent, Referer and Origin of the stream site of the build settings.
    static QList<QPair<QString, QString>> requestHeaders();
    // The same for `siteHost`: Referer and Origin only when it is a plain host name.
    static QList<QPair<QString, QString>> requestHeaders(const QString &siteHost);

    bool swappingStream() const override { return m_swapping; }
    QString currentStreamUrl() const { return m_currentStreamUrl; }
    bool resolving() const override;
    QString resolvingMessage() const override;
    QString errorMessage() const { return m_errorMessage; }
    // "Season 1 • Episode 4", or nothing outside a series episode.
    QString overlaySubtitle() const override;
    // The episode after the current one (after the first without one).
    int upNextEpisode() const override { return std::max(1, m_core->episodeNumber()) + 1; }
    QString currentServerName() const;
    // Positions of the holder's current server and source in its lists, -1 for none.
    int currentServerIndex() const;
    int currentSourceIndex() const override;

    Q_INVOKABLE void selectServer(int index);
    Q_INVOKABLE void selectSource(int index);
    player_settings::PlayerSettingsValues settingsValues() const override;

    // On a television the controls open their own dialog: the controls stay shown while it is open.
    void openSettings(bool television) override;
    void settingsClosed() override { m_core->setTvDialogOpen(false); }
    // A seek step is activity: the controls stay for another while.
    void seekBy(int seconds) override;
    void setBackground(bool background) override;

signals:
    // A message for a snack bar; `stalled` for the watchdog's (shown for 4 s).
    void snackBar(const QString &message, bool stalled);

protected:
    void applyChoice(const player_settings::PlayerChoice &choice) override;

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
    AppTimer *m_watchdog;
    QString m_currentStreamUrl;
    bool m_offline = false;
    bool m_swapping = false;
    bool m_background = false;
    bool m_playOnReturn = false;  // a stream opened in the background waits for the window
    bool m_loadTimedOut = false;
    bool m_initialSeekDone = true;
    bool m_streamLoaded = false;  // the file opened last has loaded
    qint64 m_startPositionMs = 0;
    // Where this episode last played (or was sent to resume): kept across failovers until another episode.
    qint64 m_lastPositionMs = 0;
    bool m_resumeSeekPending = false;
    bool m_reopenNext = false;  // a failure was reported: the next ready state opens its stream again
    qint64 m_lastPositionRebuildMs = -1;
    QString m_errorMessage;
    HolderBinding<PlayerBloc> m_binding;
};
