/*
 * Drives the player control pages in QML tests without real playback. install() sets a manual
 * clock, readies the media engine, sets the television answer and registers a messenger for the
 * window-manager and output-volume channels, recording what arrives. serverFace or movieBoxFace
 * then makes a face over a scripted bloc, and takeFace points its core at a recording engine.
 * showReady, showResolving and the set methods push states and times into that face. install()
 * must come before the faces; the destructor drops the faces before uninstalling.
 */
#include "player_controls_fixture.h"

#include "core/constants/env.h"
#include "core/platform/engine_host.h"
#include "core/platform/media_engine.h"
#include "core/platform/output_volume_client.h"
#include "core/platform/window_manager_client.h"
#include "core/time/app_clock.h"
#include "engine/channels.h"
#include "features/library/presentation/library_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_face.h"
#include "features/player/presentation/video_player_face.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>

// Holders whose states the test sets.
class ScriptedPlayerBloc : public PlayerBloc {
public:
    ScriptedPlayerBloc() : PlayerBloc(std::make_shared<StreamingRepository>()) {}
    // Emits the given state directly, without going through the bloc's events.
    void show(PlayerState state) { emit(std::move(state)); }
};

class ScriptedMovieBoxPlayerBloc : public MovieBoxPlayerBloc {
public:
    ScriptedMovieBoxPlayerBloc() : MovieBoxPlayerBloc(std::make_shared<MovieBoxStreamingRepository>()) {}
    void show(MovieBoxPlayerState state) { emit(std::move(state)); }
};

namespace {

// Records what the core asks of the engine.
class RecordingEngine : public PlayerEngineControl {
public:
    explicit RecordingEngine(PlayerControlsFixture *fixture) : m_fixture(fixture) {}
    // Each engine command becomes a string. For example, seekMs(1500) gives "seek:1500" and
    // setVolume(0.5) gives "volume:0.5", with up to six significant digits.
    void play() override { m_fixture->recordEngineCall(QStringLiteral("play")); }
    void pause() override { m_fixture->recordEngineCall(QStringLiteral("pause")); }
    void seekMs(qint64 ms) override { m_fixture->recordEngineCall(QStringLiteral("seek:%1").arg(ms)); }
    void setVolume(double volume) override {
        m_fixture->recordEngineCall(QStringLiteral("volume:") + QString::number(volume, 'g', 6));
    }
    void setSpeed(double rate) override {
        m_fixture->recordEngineCall(QStringLiteral("speed:") + QString::number(rate, 'g', 6));
    }

private:
    // Raw pointer: the engine lives in the fixture's m_engine, so it is destroyed with the
    // fixture.
    PlayerControlsFixture *m_fixture;
};

// QVariantMap keys are strings, so they are turned into ints. For example, {"1": 10, "2": 8} gives
// {1: 10, 2: 8}, and a non-numeric key becomes 0.
QMap<int, int> countsOf(const QVariant &value) {
    QMap<int, int> out;
    const QVariantMap m = value.toMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it) out.insert(it.key().toInt(), it.value().toInt());
    return out;
}

// The holders' repositories make their network client at once, from the configuration: a loopback address that
// nothing ever calls (their events are only recorded) stands in while they are made.
template <typename Make>
auto withConfiguration(Make make) {
    // A configuration that is already loaded is left untouched; only a temporary one is loaded and
    // then reset.
    const bool loaded = Env::isLoaded();
    if (!loaded) Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.1:9/\n"));
    auto made = make();
    if (!loaded) Env::reset();
    return made;
}

template <typename T>
std::optional<T> at(const QList<T> &list, const QVariant &index) {
    // A missing index becomes -1. Any index outside the list gives nullopt, and index 1 of a
    // two-item list gives the second item.
    const int i = index.isValid() ? index.toInt() : -1;
    return i >= 0 && i < list.size() ? std::optional<T>(list[i]) : std::nullopt;
}

}  // namespace

PlayerControlsFixture::PlayerControlsFixture(QObject *parent) : QObject(parent) {}

PlayerControlsFixture::~PlayerControlsFixture() {
    // Faces are deleted while the messenger and manual clock are still installed.
    dropFaces();
    uninstall();
}

void PlayerControlsFixture::install(bool television) {
    // Uninstalling first restores the saved query, so a second install() does not save the
    // fixture's own query as the one to restore.
    uninstall();
    // The views of the last test are gone by now.
    dropFaces();
    // From here on, time only moves through advance().
    AppClock::useManualClock(1'700'000'000'000);
    // The faces make their libmpv players.
    MediaEngine::ensureInitialized();
    m_savedQuery = LayoutChooser::setTelevisionQuery([television] { return television; });
    m_messenger = std::make_unique<engine::Messenger>();
    m_messenger->setMethodHandler(
        QString::fromLatin1(WindowManagerClient::kChannel),
        [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (call.method == QLatin1String("isFullScreen")) {
                m_calls.append(call.method);
                // The full-screen flag is answered from what setFullScreen last stored. For
                // example, setFullScreen with true logs "setFullScreen:true", and isFullScreen
                // then answers true.
                result->success(m_fullScreen);
            } else if (call.method == QLatin1String("setFullScreen")) {
                m_fullScreen = call.arguments["isFullScreen"].toBool();
                m_calls.append(QStringLiteral("setFullScreen:%1").arg(m_fullScreen ? "true" : "false"));
                result->success();
            } else if (call.method == QLatin1String("setAlwaysOnTop")) {
                m_calls.append(QStringLiteral("setAlwaysOnTop:%1")
                                   .arg(call.arguments["isAlwaysOnTop"].toBool() ? "true" : "false"));
                result->success();
            } else {
                // Unknown methods are still logged, then answered as not implemented.
                m_calls.append(call.method);
                result->notImplemented();
            }
            Q_EMIT windowCallsChanged();
        });
    m_messenger->setMethodHandler(
        QString::fromLatin1(OutputVolumeClient::kChannel),
        [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
            // Volume queries are answered from m_systemVolume and not logged.
            if (call.method == QLatin1String("getVolume"))
                result->success(m_systemVolume);
            else
                result->notImplemented();
        });
    // EngineHost gets a raw pointer. uninstall() clears it before resetting the messenger, so the
    // host never keeps a freed one.
    EngineHost::setMessengerForTesting(m_messenger.get());
    m_installed = true;
    // This also resets the full-screen flag to false for the new test.
    clearWindowCalls();
}

void PlayerControlsFixture::uninstall() {
    if (!m_installed) return;
    m_installed = false;
    EngineHost::setMessengerForTesting(nullptr);
    m_messenger.reset();
    LayoutChooser::setTelevisionQuery(m_savedQuery);
    AppClock::useSystemClock();
}

// Only moves time while the manual clock from install() is in place.
void PlayerControlsFixture::advance(int ms) { AppClock::advance(ms); }

void PlayerControlsFixture::clearWindowCalls() {
    m_calls.clear();
    m_fullScreen = false;
    Q_EMIT windowCallsChanged();
}

void PlayerControlsFixture::keyRepeat(QQuickItem *item, int key, int count) {
    if (!item || !item->window()) return;
    // Sends count presses marked as auto-repeat, with no release, to the item's window rather than
    // the item. It does nothing when the item has no window.
    for (int i = 0; i < count; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(item->window(), &press);
    }
}

void PlayerControlsFixture::sendKey(QQuickItem *item, int key, bool release) {
    if (!item || !item->window()) return;
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(item->window(), &event);
}

void PlayerControlsFixture::recordEngineCall(const QString &call) {
    m_engineCalls.append(call);
    Q_EMIT engineCallsChanged();
}

void PlayerControlsFixture::clearEngineCalls() {
    m_engineCalls.clear();
    Q_EMIT engineCallsChanged();
}

void PlayerControlsFixture::dropFaces() {
    // The faces have C++ ownership, so they are deleted here. The blocs go after their faces,
    // while the recording engine is kept.
    qDeleteAll(m_faces);
    m_faces.clear();
    m_face = nullptr;
    m_serverBloc.reset();
    m_movieBoxBloc.reset();
}

void PlayerControlsFixture::takeFace(PlayerFace *face) {
    // C++ ownership stops the QML engine from deleting the face; dropFaces() does that instead.
    QQmlEngine::setObjectOwnership(face, QQmlEngine::CppOwnership);
    m_faces.append(face);
    m_face = face;
    // A single recording engine is made once and shared by every face taken.
    if (!m_engine) m_engine = std::make_unique<RecordingEngine>(this);
    PlayerScreenCore *core = face->core();
    core->setEngine(m_engine.get());
    core->setReporter([](const LibraryProgressTick &) {});
    // A next-episode request is logged as an engine call. For example, season 2, episode 3 gives
    // "next:2:3".
    core->setNextEpisodeRequest([this](int season, int episode, const QString &) {
        recordEngineCall(QStringLiteral("next:%1:%2").arg(season).arg(episode));
    });
    // The engine log starts empty for each new face.
    clearEngineCalls();
}

PlayerFace *PlayerControlsFixture::serverFace(const QVariantMap &params) {
    // Only one bloc is kept set, and showReady and showResolving pick their path by which one it
    // is. Earlier faces stay alive until dropFaces().
    m_movieBoxBloc.reset();
    m_serverBloc = withConfiguration([] { return std::make_shared<ScriptedPlayerBloc>(); });
    takeFace(new VideoPlayerFace(m_serverBloc, PlayerParams::fromMap(params)));
    return m_face;
}

PlayerFace *PlayerControlsFixture::movieBoxFace(const QVariantMap &params) {
    m_serverBloc.reset();
    m_movieBoxBloc = withConfiguration([] { return std::make_shared<ScriptedMovieBoxPlayerBloc>(); });
    auto *face = new MovieBoxPlayerFace(m_movieBoxBloc, PlayerParams::fromMap(params));
    // The ad gate answers nullopt at once.
    face->setAdGate([](ViewContext) -> QCoro::Task<std::optional<bool>> { co_return std::nullopt; });
    takeFace(face);
    return m_face;
}

void PlayerControlsFixture::showReady(const QVariantMap &state) {
    if (!m_face) return;
    const PlayerScreenCore *core = m_face->core();
    // A face made by serverFace takes the server path. Otherwise the MovieBox bloc is used.
    if (m_serverBloc) {
        PlayerStreamReady ready;
        for (const QVariant &v : state.value(QStringLiteral("servers")).toList()) {
            const QVariantMap m = v.toMap();
            ScraperServer server;
            server.id = m.value(QStringLiteral("id")).toLongLong();
            server.name = m.value(QStringLiteral("name")).toString();
            server.scraper = m.value(QStringLiteral("scraper")).toString();
            ready.servers.append(server);
        }
        for (const QVariant &v : state.value(QStringLiteral("sources")).toList()) {
            const QVariantMap m = v.toMap();
            // Each source carries its id, an empty second field, the quality and the label.
            ready.sources.append({m.value(QStringLiteral("id")).toString(), QString(),
                                  m.value(QStringLiteral("quality")).toString(),
                                  m.value(QStringLiteral("label")).toString()});
        }
        // The indexes pick entries from the lists built above. A missing or out-of-range index
        // leaves the choice unset.
        ready.currentServer = at(ready.servers, state.value(QStringLiteral("currentServer")));
        ready.currentSource = at(ready.sources, state.value(QStringLiteral("currentSource")));
        ready.seasonEpisodeCounts = countsOf(state.value(QStringLiteral("counts")));
        // Title, id, season and episode come from the face's core, so the ready state matches the
        // parameters the face was made with.
        ready.title = core->currentTitle();
        ready.id = core->mediaId();
        ready.seasonNumber = core->currentSeason();
        ready.episodeNumber = core->currentEpisode();
        m_serverBloc->show(ready);
        return;
    }
    MovieBoxPlayerReady ready;
    for (const QVariant &v : state.value(QStringLiteral("sources")).toList()) {
        const QVariantMap m = v.toMap();
        MovieBoxSource source;
        source.url = m.value(QStringLiteral("url")).toString();
        source.provider = m.value(QStringLiteral("provider")).toString();
        source.quality = m.value(QStringLiteral("quality")).toString();
        ready.sources.append(source);
    }
    for (const QVariant &v : state.value(QStringLiteral("subtitles")).toList()) {
        const QVariantMap m = v.toMap();
        // Each subtitle carries id, language and language name, with the fourth field left empty.
        ready.subtitles.append({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("language")).toString(),
                                m.value(QStringLiteral("languageName")).toString(), QString()});
    }
    ready.currentSource = at(ready.sources, state.value(QStringLiteral("currentSource")));
    ready.seasonEpisodeCounts = countsOf(state.value(QStringLiteral("counts")));
    ready.title = core->currentTitle();
    ready.subtitle = core->currentSubtitle();
    ready.id = core->mediaId();
    ready.seasonNumber = core->currentSeason();
    ready.episodeNumber = core->currentEpisode();
    m_movieBoxBloc->show(ready);
}

void PlayerControlsFixture::showResolving(const QString &message) {
    // The message reaches only the server state. With neither bloc, nothing is shown.
    if (m_serverBloc) {
        PlayerResolvingStream resolving;
        resolving.message = message;
        m_serverBloc->show(resolving);
    } else if (m_movieBoxBloc) {
        m_movieBoxBloc->show(MovieBoxPlayerResolving{});
    }
}

void PlayerControlsFixture::setTime(double positionMs, double durationMs, double bufferMs) {
    if (!m_face) return;
    // Values arrive from QML as doubles and are truncated, so 1500.9 becomes 1500.
    m_face->core()->setDuration(qint64(durationMs));
    m_face->core()->setBuffer(qint64(bufferMs));
    m_face->core()->setPosition(qint64(positionMs));
}

void PlayerControlsFixture::setPlaying(bool playing) {
    if (m_face) m_face->core()->setPlaying(playing);
}

void PlayerControlsFixture::setBuffering(bool buffering) {
    if (m_face) m_face->core()->setBuffering(buffering);
}

void PlayerControlsFixture::setTracks(const QVariantMap &tracks) {
    if (!m_face) return;
    // A missing audioId or subtitleId is read as 0.
    m_face->setTracks(player_settings::tracksOf(
        tracks.value(QStringLiteral("audio")).toList(), tracks.value(QStringLiteral("subtitles")).toList(),
        tracks.value(QStringLiteral("video")).toList(), tracks.value(QStringLiteral("audioId")).toInt(),
        tracks.value(QStringLiteral("subtitleId")).toInt()));
}

void PlayerControlsFixture::setBusy(bool busy) {
    if (m_face) m_face->core()->setBusy(busy);
}

void PlayerControlsFixture::startCountdown() {
    // Does nothing when no face has been made.
    if (m_face) m_face->core()->_startNextEpisodeCountdown();
}
