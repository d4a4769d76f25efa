#pragma once

#include "core/bloc/holder_face.h"
#include "core/di/view_context.h"
#include "core/playback/mpv_controller.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/player/presentation/mpv_engine_control.h"
#include "features/player/presentation/player_screen_core.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <QCoroTask>

#include <functional>
#include <memory>

class AppTimer;

// The state of the /moviebox-player page: plays what the holder's ready state names in its own libmpv player,
// reports engine errors (after a grace), healthy playback and source choices back to the holder, and exposes
// the values and callbacks of the player overlay.
class MovieBoxPlayerScreenState : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the /moviebox-player route")

    Q_PROPERTY(PlayerScreenCore *core READ core CONSTANT)
    Q_PROPERTY(MpvController *controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY changed)
    Q_PROPERTY(bool resolving READ resolving NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(QString streamUrl READ streamUrl NOTIFY changed)
    Q_PROPERTY(QVariantList sourceOptions READ sourceOptions NOTIFY changed)
    Q_PROPERTY(int currentSourceIndex READ currentSourceIndex NOTIFY changed)
    Q_PROPERTY(QVariantList subtitles READ subtitles NOTIFY changed)
    Q_PROPERTY(int selectedSubtitleIndex READ selectedSubtitleIndex NOTIFY changed)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY changed)
    Q_PROPERTY(QString subLabel READ subLabel NOTIFY changed)

public:
    static constexpr int kErrorGraceMs = 1500;
    // An open still waiting for the video surface after this long shows the error panel.
    static constexpr int kSurfaceWaitMs = 15000;
    using AdGate = std::function<QCoro::Task<std::optional<bool>>(ViewContext)>;
    static constexpr qint64 kStaleAfterMs = 15 * 60 * 1000;

    MovieBoxPlayerScreenState(std::shared_ptr<MovieBoxPlayerBloc> bloc, const QVariantMap &params,
                              QObject *parent = nullptr);
    ~MovieBoxPlayerScreenState() override;

    PlayerScreenCore *core() const { return m_core; }
    MpvController *controller() const { return m_controller; }
    bool loading() const { return m_loading; }
    bool errorShown() const { return m_errorShown; }
    bool resolving() const { return m_resolving; }
    QString statusMessage() const { return m_statusMessage; }
    QString streamUrl() const { return m_streamUrl; }
    QVariantList sourceOptions() const;
    int currentSourceIndex() const;
    QVariantList subtitles() const;
    int selectedSubtitleIndex() const { return m_selectedSubtitle; }
    QString subtitleText() const;
    QString subLabel() const;

    // "Zentaphor (Hindi)", "Zentaphor (Original Language)", the trimmed provider, or "Zentaphor".
    static QString _getMovieBoxSourceLabel(const MovieBoxSource &source);

    // Overlay callbacks beyond the shared ones.
    Q_INVOKABLE void _selectMovieBoxSource(int index);
    Q_INVOKABLE void _selectExternalSubtitle(int index);  // -1: off
    Q_INVOKABLE void _selectAudioTrack(int id);
    Q_INVOKABLE void keepControlsAlive() { m_core->_startControlsTimer(); }
    Q_INVOKABLE void tryAnotherSource();
    // The window went to the background (minimised or hidden) or came back.
    Q_INVOKABLE void setBackground(bool background);

    // Tests: the time the error grace counts from is now.
    void restartGrace();
    // The advertisement gate awaited before the next episode (default: AdHelper::show).
    void setAdGate(AdGate gate) { m_adGate = std::move(gate); }

signals:
    void changed();
    void controllerChanged();
    void popRequested();

private:
    void _handleBlocState(const MovieBoxPlayerState &state);
    void _listenToPlayer();
    void _loadCurrentStream(qint64 startMs);
    void _recoverStalePlayer();
    void reportFailure();
    void onEngineError();
    void createPlayer();
    void requestNextEpisode(int season, int episode, const QString &line);
    static QCoro::Task<void> awaitGateThenRequest(QPointer<MovieBoxPlayerScreenState> self, PlayRequest request);

    std::shared_ptr<MovieBoxPlayerBloc> m_bloc;
    PlayerScreenCore *m_core;
    MpvController *m_controller = nullptr;
    std::unique_ptr<MpvEngineControl> m_engine;
    AppTimer *m_graceTimer;
    AppTimer *m_surfaceTimer;
    AdGate m_adGate;

    QString m_streamUrl;
    QList<QPair<QString, QString>> m_headers;
    QList<MovieBoxSource> m_sources;
    std::optional<MovieBoxSource> m_currentSource;
    QList<SubtitleSource> m_subtitles;
    int m_selectedSubtitle = -1;
    bool m_loading = true;
    bool m_errorShown = false;
    bool m_resolving = false;
    QString m_statusMessage;
    bool m_switchingEpisode = false;
    bool m_background = false;
    bool m_forceReopen = false;
    bool m_pendingError = false;
    bool m_hasPlayed = false;  // the stream opened last has played
    // Where this episode last played: kept across retries and failovers until another episode starts.
    qint64 m_resumeMs = 0;
    qint64 m_graceStartMs = 0;
    std::optional<qint64> m_backgroundSinceMs;
    HolderBinding<MovieBoxPlayerBloc> m_binding;
};
