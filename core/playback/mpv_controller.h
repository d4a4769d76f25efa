#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

struct MpvApi;
struct mpv_handle;
struct mpv_event;
class MpvController;

// Settings of every controller created afterwards (tests and benchmarks change them).
struct MpvSettings {
    QString extraCaFile;       // "tls-ca-file": trusted in addition to the system's authorities
    QString audioOutput;       // "ao"; empty: the sound servers and devices (pipewire, pulse, alsa, jack), not SDL
    QString cacheDirectory;    // "cache-dir"; empty: "mpv" in the application cache folder
    QList<QPair<QByteArray, QByteArray>> extraOptions;  // further options (benchmarks), set last

    static MpvSettings current();
    static void setCurrent(MpvSettings settings);
};

// The libmpv handle shared by a controller and the renderer drawing it. The last owner to let go destroys the
// handle (mpv_terminate_destroy) on a worker thread, so nobody waits for a stalled engine.
class MpvCore {
public:
    MpvCore(const MpvApi *api, mpv_handle *handle) : m_api(api), m_handle(handle) {}
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    const MpvApi *api() const { return m_api; }
    mpv_handle *handle() const { return m_handle; }

    // From any thread: tells the owning controller (if it still exists) that a render context now draws it.
    void notifyVideoAttached();
    void setOwner(MpvController *owner);

private:
    const MpvApi *m_api;
    mpv_handle *m_handle;
    std::mutex m_mutex;
    MpvController *m_owner = nullptr;
};

// Owns one libmpv player: sets it up, is the only one that drains its events (the wakeup callback only posts a
// queued call) and mirrors the observed properties into notifying properties. Every command is asynchronous:
// the UI thread never waits on libmpv. Only http(s) addresses with a host are opened (and a local file through
// openLocalFile); engine options keep nested opens to network protocols, verify TLS and never run ytdl.
class MpvController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double buffer READ buffer NOTIFY bufferChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY tracksChanged)
    Q_PROPERTY(int videoTrackCount READ videoTrackCount NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList videoTracks READ videoTracks NOTIFY tracksChanged)
    Q_PROPERTY(int audioTrackId READ audioTrackId NOTIFY audioTrackIdChanged)
    Q_PROPERTY(int subtitleTrackId READ subtitleTrackId NOTIFY subtitleTrackIdChanged)
    Q_PROPERTY(QString subText READ subText NOTIFY subTextChanged)
    Q_PROPERTY(QString firstPlaylistEntry READ firstPlaylistEntry NOTIFY firstPlaylistEntryChanged)
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)
    Q_PROPERTY(bool valid READ valid CONSTANT)

public:
    explicit MpvController(QObject *parent = nullptr);
    ~MpvController() override;

    // Whether libmpv was loaded and the player set up.
    bool valid() const { return m_core != nullptr; }

    // Loads an http(s) address with these request headers ("Name: value"; entries with CR or LF are dropped, a
    // User-Agent becomes the engine's user agent) from `startMs`. Answers false (and touches nothing) for any
    // other address. While a video item is bound but not yet drawing, the load waits for it.
    Q_INVOKABLE bool openStream(const QString &url, const QVariantMap &headers = {}, qint64 startMs = 0);
    bool openStream(const QString &url, const QList<QPair<QString, QString>> &headers, qint64 startMs);
    // Loads an existing regular local file; false for anything else.
    Q_INVOKABLE bool openLocalFile(const QString &path, qint64 startMs = 0);
    // Adds an http(s) subtitle file and selects it (after the current file has loaded); false otherwise.
    Q_INVOKABLE bool addSubtitle(const QString &url, const QString &title = {}, const QString &language = {});

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void setSpeed(double rate);
    Q_INVOKABLE void setVolume(double volume);  // 0..100
    Q_INVOKABLE void setAudioTrack(int id);
    Q_INVOKABLE void setVideoTrack(int id);
    Q_INVOKABLE void setSubtitleTrack(int id);  // 0: off
    Q_INVOKABLE void setAspectRatio(double ratio);  // 0: the video's own
    // Stops the current file; answers whether the engine reported it stopped within `timeout`.
    QCoro::Task<bool> stop(std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

    double position() const { return m_position; }
    double duration() const { return m_duration; }
    double buffer() const { return m_buffer; }
    bool paused() const { return m_paused; }
    // Waiting for data: from a load until its file shows its first frame (also while paused), and whenever the
    // engine pauses to fill its cache.
    bool buffering() const { return m_buffering; }
    bool playing() const { return m_playing; }
    QVariantList audioTracks() const { return m_audioTracks; }
    QVariantList subtitleTracks() const { return m_subtitleTracks; }
    int videoTrackCount() const { return m_videoTrackCount; }
    QVariantList videoTracks() const { return m_videoTracks; }
    int audioTrackId() const { return m_audioTrackId; }
    int subtitleTrackId() const { return m_subtitleTrackId; }
    QString subText() const { return m_subText; }
    QString firstPlaylistEntry() const { return m_firstPlaylistEntry; }
    bool idle() const { return m_idle; }
    // Whether the engine knows a playback position now (none between files and after a file ended).
    bool hasPosition() const { return m_hasPosition; }
    // Whether a video item draws this player (a bound item's first frame turned its video on).
    bool isVideoAttached() const { return m_attached; }
    // Whether an open waits for the bound video item's first frame.
    bool awaitingVideo() const { return m_pendingOpen.has_value(); }
    // Loads sent to the engine so far (an open that waits for the video item counts once it is sent).
    int loadsSent() const { return m_loadsSent; }

    // For the video item: the shared handle, and its binding (an open waits while a bound item has not attached).
    std::shared_ptr<MpvCore> core() const { return m_core; }
    void bindItem();
    void unbindItem();

    // Whether `url` is an http(s) address with a host and no control characters.
    static bool isAllowedStreamUrl(const QString &url);

signals:
    void positionChanged();
    void durationChanged();
    void bufferChanged();
    void pausedChanged();
    void bufferingChanged();
    void playingChanged();
    void tracksChanged();
    void audioTrackIdChanged();
    void subtitleTrackIdChanged();
    void subTextChanged();
    void firstPlaylistEntryChanged();
    void idleChanged();
    void fileLoaded();
    void endReached();
    // Only for a file that ended with an error.
    void errorOccurred(const QString &message);
    // The open file reached its end well before its duration (a connection cut or stalled mid-stream): with
    // keep-open the engine would otherwise rest paused on the last frame it got.
    void streamBroke();
    void videoAttached();

private:
    friend class MpvCore;
    struct PendingOpen {
        QString target;
        QList<QPair<QString, QString>> headers;
        qint64 startMs = 0;
        bool local = false;
    };
    struct PendingSubtitle {
        QString url, title, language;
    };

    Q_INVOKABLE void drainEvents();
    Q_INVOKABLE void onVideoAttached();
    void handleEvent(const mpv_event &event);
    void handleProperty(quint64 id, const void *data, int format);
    void load(const PendingOpen &open);
    void sendSubtitle(const PendingSubtitle &subtitle);
    void updatePlaying();
    void updateBuffering();
    quint64 nextReplyId() { return ++m_replyId; }

    std::shared_ptr<MpvCore> m_core;
    int m_boundItems = 0;
    bool m_attached = false;
    std::optional<PendingOpen> m_pendingOpen;
    QList<PendingSubtitle> m_pendingSubtitles;
    bool m_fileLoaded = false;
    bool m_restartSeen = false;
    QString m_currentTarget;
    quint64 m_replyId = 0;

    double m_position = 0;
    double m_duration = 0;
    double m_buffer = 0;
    bool m_paused = true;
    bool m_buffering = false;
    bool m_pausedForCache = false;
    bool m_starting = false;  // a load was sent and its file has shown no frame yet
    bool m_playing = false;
    QVariantList m_audioTracks;
    QVariantList m_subtitleTracks;
    int m_videoTrackCount = 0;
    QVariantList m_videoTracks;
    int m_audioTrackId = 0;
    int m_subtitleTrackId = 0;
    QString m_subText;
    QString m_firstPlaylistEntry;
    bool m_idle = true;
    bool m_hasPosition = false;
    bool m_eofReached = false;
    int m_loadsSent = 0;
};
