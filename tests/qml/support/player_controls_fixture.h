#pragma once

#include "core/router/layout_chooser.h"
#include "features/player/presentation/player_face.h"

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

namespace engine {
class Messenger;
}
class ScriptedPlayerBloc;
class ScriptedMovieBoxPlayerBloc;

// The player controls' test set-up: the manual clock, the television answer every new layer reads, a fake
// window manager on the host channel that records each call ("isFullScreen", "setFullScreen:true",
// "setAlwaysOnTop:false") and answers from its own full-screen flag, the system volume the players start at,
// and the real faces of both player pages over scripted holders. engineCalls lists what the core asks of the
// engine ("play", "pause", "seek:55000", "volume:40", "speed:1.5") and the next-episode requests ("next:1:5").
class PlayerControlsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList windowCalls READ windowCalls NOTIFY windowCallsChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY windowCallsChanged)
    Q_PROPERTY(QStringList engineCalls READ engineCalls NOTIFY engineCallsChanged)
    Q_PROPERTY(double systemVolume MEMBER m_systemVolume)

public:
    explicit PlayerControlsFixture(QObject *parent = nullptr);
    ~PlayerControlsFixture() override;

    Q_INVOKABLE void install(bool television);
    Q_INVOKABLE void uninstall();
    // Moves the manual clock, firing the timers that fall due.
    Q_INVOKABLE void advance(int ms);
    Q_INVOKABLE void clearWindowCalls();
    // Sends `count` auto-repeated presses of `key` to the item's window, as a held key does.
    Q_INVOKABLE void keyRepeat(QQuickItem *item, int key, int count);
    // A press (or a release) of a key QtTest cannot type (the media keys).
    Q_INVOKABLE void sendKey(QQuickItem *item, int key, bool release = false);

    // The face of /player (server) or /moviebox-player over a scripted holder, from the route's parameters
    // (mediaId, mediaType, title, seasonNumber, episodeNumber). The fixture owns it until the next install(); the
    // last face made is the one the calls below drive.
    Q_INVOKABLE PlayerFace *serverFace(const QVariantMap &params);
    Q_INVOKABLE PlayerFace *movieBoxFace(const QVariantMap &params);
    // The holder's ready state (an empty stream address, so nothing opens): for the server {servers: [{id, name,
    // scraper}], currentServer, sources: [{id, label, quality}], currentSource, counts: {season: episodes}};
    // for MovieBox {sources: [{url, provider, quality}], currentSource, subtitles: [{id, language,
    // languageName}], counts}. Positions point into the lists, -1 for none.
    Q_INVOKABLE void showReady(const QVariantMap &state);
    // The holder's resolving state (the server's with its message).
    Q_INVOKABLE void showResolving(const QString &message);
    // The engine reports: position, duration and buffer in milliseconds; playing; buffering.
    Q_INVOKABLE void setTime(double positionMs, double durationMs, double bufferMs = 0);
    Q_INVOKABLE void setPlaying(bool playing);
    Q_INVOKABLE void setBuffering(bool buffering);
    // The screen is busy (the MovieBox face swaps its stream meanwhile).
    Q_INVOKABLE void setBusy(bool busy);
    // libmpv's track maps: {audio: [...], subtitles: [...], video: [...], audioId, subtitleId}.
    Q_INVOKABLE void setTracks(const QVariantMap &tracks);
    // The last 10 seconds of an episode with a next one: the up-next countdown starts.
    Q_INVOKABLE void startCountdown();
    Q_INVOKABLE void clearEngineCalls();

    QStringList windowCalls() const { return m_calls; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on) { m_fullScreen = on; }
    QStringList engineCalls() const { return m_engineCalls; }
    void recordEngineCall(const QString &call);

signals:
    void windowCallsChanged();
    void engineCallsChanged();

private:
    void takeFace(PlayerFace *face);
    void dropFaces();

    std::unique_ptr<engine::Messenger> m_messenger;
    LayoutChooser::TelevisionQuery m_savedQuery;
    bool m_installed = false;
    QStringList m_calls;
    bool m_fullScreen = false;
    double m_systemVolume = 0.5;
    QStringList m_engineCalls;
    std::shared_ptr<ScriptedPlayerBloc> m_serverBloc;
    std::shared_ptr<ScriptedMovieBoxPlayerBloc> m_movieBoxBloc;
    std::unique_ptr<PlayerEngineControl> m_engine;
    QList<PlayerFace *> m_faces;
    PlayerFace *m_face = nullptr;
};
