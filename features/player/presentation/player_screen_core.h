#pragma once

#include "features/player/presentation/play_request.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>
#include <utility>

class AppTimer;
struct LibraryProgressTick;

// What the screens' shared behaviour asks of the player engine.
class PlayerEngineControl {
public:
    virtual ~PlayerEngineControl() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekMs(qint64 positionMs) = 0;
    virtual void setVolume(double volume) = 0;  // 0..100
    virtual void setSpeed(double rate) = 0;
};

// Where the two player screens differ in their shared behaviour.
struct PlayerScreenPolicy {
    bool seekLimitedOnlyWithDuration = true;      // MovieBox: a step is cut at the duration only once it is known
    bool dismissCountdownWhenRemainingGrows = true;  // MovieBox: a seek back out of the last 10 s dismisses
    bool reportInBackground = false;              // server: progress and countdown go on in the background
    bool tapOnPlayPause = false;
    bool episodeChangesOnReady = false;           // server: the next episode becomes current with its ready state
    bool dismissWithoutTarget = true;             // MovieBox: no target ends the countdown as dismissed

    static PlayerScreenPolicy movieBox() { return {}; }
    static PlayerScreenPolicy server() { return {false, false, true, true, true, false}; }
};

// The behaviour both native player screens share: the controls timer, seek steps with their indicators,
// volume, speed, aspect ratio, the time text, the next-episode target and countdown, progress reports and the
// exit sequence. The screens feed it the engine's notifications and read its properties; every timer runs on
// the AppClock.
class PlayerScreenCore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player screen")

    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsChanged)
    Q_PROPERTY(bool exiting READ exiting NOTIFY controlsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY controlsChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen NOTIFY controlsChanged)
    Q_PROPERTY(QString drawerPage READ drawerPage WRITE setDrawerPage NOTIFY controlsChanged)
    Q_PROPERTY(bool seekBackIndicator READ seekBackIndicator NOTIFY controlsChanged)
    Q_PROPERTY(bool seekForwardIndicator READ seekForwardIndicator NOTIFY controlsChanged)
    Q_PROPERTY(double volume READ volume NOTIFY controlsChanged)
    Q_PROPERTY(double speed READ speed NOTIFY controlsChanged)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY controlsChanged)
    Q_PROPERTY(bool countdownActive READ countdownActive NOTIFY controlsChanged)
    Q_PROPERTY(int countdownSeconds READ countdownSeconds NOTIFY controlsChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY controlsChanged)
    // Milliseconds as numbers QML knows (exact far beyond any duration).
    Q_PROPERTY(double positionMs READ positionMs NOTIFY timeChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY timeChanged)
    Q_PROPERTY(double bufferMs READ bufferMs NOTIFY timeChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY controlsChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY controlsChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY timeChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY timeChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY controlsChanged)
    Q_PROPERTY(QString currentSubtitle READ currentSubtitle NOTIFY controlsChanged)
    Q_PROPERTY(int episodeNumber READ episodeNumber NOTIFY controlsChanged)  // 0 when none
    Q_PROPERTY(QString mediaType READ mediaType CONSTANT)

public:
    static constexpr int kControlsHideMs = 4000;
    static constexpr int kSeekIndicatorMs = 600;
    static constexpr int kExitFirstMs = 300;
    static constexpr int kExitSecondMs = 50;
    static constexpr qint64 kCountdownWindowMs = 10000;
    static constexpr qint64 kReportStepMs = 5000;

    PlayerScreenCore(PlayerScreenPolicy policy, qint64 mediaId, QString mediaType, QObject *parent = nullptr);
    ~PlayerScreenCore() override;

    void setEngine(PlayerEngineControl *engine) { m_engine = engine; }
    // Receives the progress reports (default: the application-wide library holder, if any).
    void setReporter(std::function<void(const LibraryProgressTick &)> reporter) { m_reporter = std::move(reporter); }
    // Called once the page has closed, after its last report (default: the application-wide library holder, if
    // any, reads the history again, so its cards show where playback stopped).
    void setClosedNotice(std::function<void()> notice) { m_closedNotice = std::move(notice); }
    // Called with the next episode's season, episode and subtitle line when the screen should request it.
    void setNextEpisodeRequest(std::function<void(int, int, QString)> request) { m_nextEpisode = std::move(request); }
    // What the screen asks its holder to play for the next episode: this title at (season, episode) with
    // `line` as its subtitle.
    PlayRequest nextEpisodeRequest(int season, int episode, const QString &line) const;
    // Called when the exit sequence ends and the page should pop.
    void setPop(std::function<void()> pop) { m_pop = std::move(pop); }

    // Leaves full screen and turns always-on-top off (both players do so when they go); not awaited.
    static void leaveWindowModes();

    // Time text: "04:07", "59:59", "1:00:00".
    static QString _formatDuration(qint64 ms);
    // The next (season, episode) of a series, or none.
    static std::optional<std::pair<int, int>> _nextEpisodeTarget(const QString &mediaType, std::optional<int> season,
                                                                 std::optional<int> episode,
                                                                 const QMap<int, int> &counts);
    // The aspect-ratio cycle: none (0), 16:9, 4:3, 21:9, 1:1.
    static double nextAspectRatio(double current);

    // Engine notifications. A position stored without `rebuild` still runs the countdown and progress rules but
    // tells the views nothing.
    void setPosition(qint64 ms, bool rebuild = true);
    void setDuration(qint64 ms);
    void setBuffer(qint64 ms);
    void setPlaying(bool playing);
    void setBuffering(bool buffering);

    void setEpisode(const QString &title, const QString &subtitle, std::optional<int> season,
                    std::optional<int> episode);
    void setSeasonEpisodeCounts(const QMap<int, int> &counts);
    void setBusy(bool busy);
    // The next episode asked for has arrived (a ready state) or failed (an error state): Next works again.
    void nextEpisodeSettled();
    bool nextEpisodePending() const { return m_nextEpisodePending; }
    // The countdown's timer stops where it is; the countdown keeps its flags and number.
    void stopCountdownTimer();
    // In the background (MovieBox screen) the countdown stands at its number until the window is back.
    void setBackground(bool background);
    // Whether reports may go out yet (the screen's start position applied or not needed).
    void setReportsAllowed(bool allowed) { m_reportsAllowed = allowed; }
    // A new episode or stream starts: the last reported position goes back to 0.
    void resetLastReported() { m_lastReportedMs = 0; }
    // The page closes: the position reached is reported however little it moved since the last report (when
    // reports are allowed, the duration is known and no other episode is being switched in), then the closed
    // notice goes out. Once; later calls do nothing.
    void reportClose();
    void setInitialVolume(double level);
    // Starts at the system output volume once the host answers (0.5 when it cannot).
    void readSystemVolume();

    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void startControlsTimer();
    Q_INVOKABLE void seekBy(int seconds);
    Q_INVOKABLE void seekTo(double positionMs);
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void increaseVolume();
    Q_INVOKABLE void decreaseVolume();
    Q_INVOKABLE void setPlayerVolume(double level);
    Q_INVOKABLE void setPlaybackSpeed(double rate);
    Q_INVOKABLE void cycleAspectRatio();
    Q_INVOKABLE void playNextEpisode();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void drawerClosed();
    // The television settings dialog is open: the controls stay shown (server player).
    Q_INVOKABLE void setTvDialogOpen(bool open);
    Q_INVOKABLE void handleBack();
    Q_INVOKABLE QString formatDuration(double ms) const { return _formatDuration(qint64(ms)); }

    void _startNextEpisodeCountdown();
    void _cancelNextEpisodeCountdown();
    void _cancelTimers();

    bool controlsVisible() const { return m_controlsVisible; }
    bool exiting() const { return m_exiting; }
    bool busy() const { return m_busy; }
    bool drawerOpen() const { return m_drawerOpen; }
    QString drawerPage() const { return m_drawerPage; }
    void setDrawerPage(const QString &page);
    bool seekBackIndicator() const { return m_seekBack; }
    bool seekForwardIndicator() const { return m_seekForward; }
    double volume() const { return m_volume; }
    double speed() const { return m_speed; }
    double aspectRatio() const { return m_aspectRatio; }
    bool countdownActive() const { return m_countdownActive; }
    bool countdownDismissed() const { return m_countdownDismissed; }
    int countdownSeconds() const { return m_countdownSeconds; }
    // False while a next episode asked for is on its way.
    bool hasNextEpisode() const {
        return !m_nextEpisodePending && _nextEpisodeTarget(m_mediaType, m_season, m_episode, m_counts).has_value();
    }
    qint64 positionMs() const { return m_position; }
    qint64 durationMs() const { return m_duration; }
    qint64 bufferMs() const { return m_buffer; }
    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    QString positionText() const { return _formatDuration(m_position); }
    QString durationText() const { return _formatDuration(m_duration); }
    QString currentTitle() const { return m_title; }
    QString currentSubtitle() const { return m_subtitle; }
    std::optional<int> currentSeason() const { return m_season; }
    std::optional<int> currentEpisode() const { return m_episode; }
    int episodeNumber() const { return m_episode.value_or(0); }
    qint64 mediaId() const { return m_mediaId; }
    QString mediaType() const { return m_mediaType; }
    qint64 lastReportedMs() const { return m_lastReportedMs; }

signals:
    // Everything but the time: the controls, the episode, the countdown, volume and speed.
    void controlsChanged();
    // The position, duration and buffer and their texts; the controls that show no time never hear it.
    void timeChanged();
    void drawerOpenRequested();
    void drawerCloseRequested();

private:
    void checkCountdown();
    void reportProgress();
    void sendReport();
    void hideControlsIfIdle();

    PlayerScreenPolicy m_policy;
    qint64 m_mediaId;
    QString m_mediaType;
    PlayerEngineControl *m_engine = nullptr;
    std::function<void(const LibraryProgressTick &)> m_reporter;
    std::function<void()> m_closedNotice;
    bool m_closed = false;
    std::function<void(int, int, QString)> m_nextEpisode;
    std::function<void()> m_pop;

    QString m_title, m_subtitle;
    std::optional<int> m_season, m_episode;
    QMap<int, int> m_counts;
    qint64 m_position = 0, m_duration = 0, m_buffer = 0;
    bool m_playing = false, m_buffering = false;
    bool m_controlsVisible = true;
    bool m_exiting = false, m_busy = false, m_background = false, m_reportsAllowed = true;
    bool m_drawerOpen = false;
    bool m_tvDialogOpen = false;
    QString m_drawerPage = QStringLiteral("main");
    bool m_seekBack = false, m_seekForward = false;
    double m_volume = 0.5, m_speed = 1.0, m_aspectRatio = 0;
    bool m_countdownActive = false, m_countdownDismissed = false;
    bool m_nextEpisodePending = false;
    bool m_countdownHeld = false;  // the countdown's timer was stopped for the background
    int m_countdownSeconds = 10;
    qint64 m_lastReportedMs = 0;

    AppTimer *m_controlsTimer;
    AppTimer *m_seekIndicatorTimer;
    AppTimer *m_countdownTimer;
    AppTimer *m_exitTimer;
};
