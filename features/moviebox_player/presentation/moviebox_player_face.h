#pragma once

#include "core/bloc/holder_face.h"
#include "core/di/view_context.h"
#include "core/playback/mpv_controller.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/player/presentation/player_face.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <QCoroTask>

#include <functional>
#include <memory>

class AppTimer;

// The state of the /moviebox-player page: plays what the holder's ready state names in its own libmpv player,
// reports engine errors (after a grace), healthy playback and source choices back to the holder, and hands the
// controls its sources, external subtitles and the engine's tracks.
class MovieBoxPlayerFace : public PlayerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the /moviebox-player route")

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY changed)
    Q_PROPERTY(QString streamUrl READ streamUrl NOTIFY changed)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY changed)

public:
    static constexpr int kErrorGraceMs = 1500;
    // An open still waiting for the video surface after this long shows the error panel.
    static constexpr int kSurfaceWaitMs = 15000;
    using AdGate = std::function<QCoro::Task<std::optional<bool>>(ViewContext)>;
    static constexpr qint64 kStaleAfterMs = 15 * 60 * 1000;

    MovieBoxPlayerFace(std::shared_ptr<MovieBoxPlayerBloc> bloc, const PlayerParams &params,
                       QObject *parent = nullptr);
    ~MovieBoxPlayerFace() override;

    bool movieBox() const override { return true; }
    bool loading() const { return m_loading; }
    bool errorShown() const { return m_errorShown; }
    bool resolving() const override { return m_resolving; }
    QString statusMessage() const { return m_statusMessage; }
    QString resolvingMessage() const override { return m_statusMessage; }
    QString overlaySubtitle() const override { return m_core->currentSubtitle(); }
    // The next episode is on its way.
    bool swappingStream() const override { return m_core->busy(); }
    QString streamUrl() const { return m_streamUrl; }
    int currentSourceIndex() const override;
    QVariantList subtitles() const;
    int selectedSubtitleIndex() const { return m_selectedSubtitle; }
    QString subtitleText() const;
    QString subLabel() const;

    // "Zentaphor (Hindi)", "Zentaphor (Original Language)", the trimmed provider, or "Zentaphor".
    static QString _getMovieBoxSourceLabel(const MovieBoxSource &source);

    Q_INVOKABLE void selectMovieBoxSource(int index);
    Q_INVOKABLE void selectExternalSubtitle(int index);  // -1: off
    player_settings::PlayerSettingsValues settingsValues() const override;

    // On a television the controls open their own dialog; the face does nothing for it.
    void openSettings(bool television) override {
        if (!television) m_core->openSettings();
    }
    void settingsClosed() override { m_core->startControlsTimer(); }
    void keepControlsAlive() override { m_core->startControlsTimer(); }
    Q_INVOKABLE void tryAnotherSource();
    void setBackground(bool background) override;

    // Tests: the time the error grace counts from is now.
    void restartGrace();
    // The advertisement gate awaited before the next episode (default: AdHelper::show).
    void setAdGate(AdGate gate) { m_adGate = std::move(gate); }

protected:
    void applyChoice(const player_settings::PlayerChoice &choice) override;

private:
    void _handleBlocState(const MovieBoxPlayerState &state);
    void _listenToPlayer();
    void _loadCurrentStream(qint64 startMs);
    void _recoverStalePlayer();
    void reportFailure();
    void onEngineError();
    void createPlayer();
    void requestNextEpisode(int season, int episode, const QString &line);
    static QCoro::Task<void> awaitGateThenRequest(QPointer<MovieBoxPlayerFace> self, PlayRequest request);

    std::shared_ptr<MovieBoxPlayerBloc> m_bloc;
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
    bool m_errorWhileAway = false;  // an error state came while the window was away
    // Where this episode last played: kept across retries and failovers until another episode starts.
    qint64 m_resumeMs = 0;
    qint64 m_graceStartMs = 0;
    std::optional<qint64> m_backgroundSinceMs;
    HolderBinding<MovieBoxPlayerBloc> m_binding;
};
