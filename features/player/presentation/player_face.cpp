/*
 * Backs both native player pages. It owns a PlayerScreenCore, a drawer row model, a category model
 * and one row model per settings Category, and rebuilds all of them from settingsValues whenever
 * the face signals changed or its state changes. Tracks come from the MpvController given to
 * setController, unless a test pinned them with setTracks. choose turns a row back into a
 * PlayerChoice, sends track and speed choices to the controller or the core, and leaves the rest
 * to applyChoice.
 */
#include "features/player/presentation/player_face.h"

#include <QMetaEnum>

using namespace player_settings;

PlayerFace::PlayerFace(PlayerScreenPolicy policy, const PlayerParams &params, QObject *parent)
    : StateFace(parent), m_core(new PlayerScreenCore(policy, params.mediaId, params.mediaType, this)),
      m_drawerRows(new SettingsRowsModel(this)), m_dialogCategories(new SettingsRowsModel(this)) {
    // Entry i holds Category(i), which is how dialogRows and refreshRows look the models up.
    for (int i = 0; i < QMetaEnum::fromType<Category>().keyCount(); ++i) m_dialogRows.append(new SettingsRowsModel(this));
    connect(m_core, &PlayerScreenCore::controlsChanged, this, &PlayerFace::changed);
    // The core's pop callback is relayed as popRequested.
    m_core->setPop([this] { Q_EMIT popRequested(); });
    // The rows follow the face's values: its own and the core's controls (never the time).
    connect(this, &PlayerFace::changed, this, &PlayerFace::refreshRows);
    connect(this, &StateFace::stateChanged, this, &PlayerFace::refreshRows);
}

PlayerFace::~PlayerFace() = default;

SettingsRowsModel *PlayerFace::dialogRows(const QString &category) const {
    const std::optional<Category> c = categoryOf(category);
    // QList::value gives null for an index out of range, as it does for an unknown key.
    return c ? m_dialogRows.value(int(*c)) : nullptr;
}

void PlayerFace::choose(const QString &category, int index) {
    const PlayerChoice c = choiceOf(settingsValues(), category, index);
    switch (c.kind) {
    case PlayerChoice::None: break;
    case PlayerChoice::VideoTrack:
        // Without a controller, track choices do nothing.
        if (m_controller) m_controller->setVideoTrack(c.trackId);
        break;
    case PlayerChoice::AudioTrack:
        if (m_controller) m_controller->setAudioTrack(c.trackId);
        break;
    case PlayerChoice::SubtitleTrack:
        if (m_controller) m_controller->setSubtitleTrack(c.trackId);
        break;
    case PlayerChoice::Speed: m_core->setPlaybackSpeed(c.rate); break;
    default: applyChoice(c); break;
    }
}

void PlayerFace::setTracks(const PlayerTracks &tracks) {
    m_tracksSet = true;
    showTracks(tracks);
}

void PlayerFace::showTracks(const PlayerTracks &tracks) {
    m_tracks = tracks;
    refreshRows();
}

void PlayerFace::setController(MpvController *controller) {
    m_controller = controller;
    // Each call makes a new engine wrapper, hands the core its raw pointer, and destroys the
    // previous wrapper; a null controller gives a wrapper whose calls do nothing.
    m_engine = std::make_unique<MpvEngineControl>(controller);
    m_core->setEngine(m_engine.get());
    if (controller) {
        connect(controller, &MpvController::tracksChanged, this, &PlayerFace::readTracks);
        connect(controller, &MpvController::audioTrackIdChanged, this, &PlayerFace::readTracks);
        connect(controller, &MpvController::subtitleTrackIdChanged, this, &PlayerFace::readTracks);
    }
    // Reads the tracks immediately so the rows match the new controller before its first signal.
    readTracks();
    Q_EMIT controllerChanged();
}

void PlayerFace::readTracks() {
    // Tracks pinned by setTracks win over anything the controller reports.
    if (m_tracksSet) return;
    if (!m_controller) {
        showTracks({});
        return;
    }
    showTracks(tracksOf(m_controller->audioTracks(), m_controller->subtitleTracks(), m_controller->videoTracks(),
                       m_controller->audioTrackId(), m_controller->subtitleTrackId()));
}

void PlayerFace::refreshRows() {
    const PlayerSettingsValues values = settingsValues();
    const DrawerPage drawer = player_settings::drawer(values, m_core->drawerPage());
    const DialogContent dialog = player_settings::dialog(values);
    m_drawerRows->setRows(drawer.rows);
    m_dialogCategories->setRows(dialog.categories);
    for (int i = 0; i < m_dialogRows.size(); ++i) m_dialogRows[i]->setRows(dialog.rowsOf(Category(i)));
    // The models have already signalled their own row changes; rowsChanged fires only when the
    // page, its title or the initial category differs.
    if (drawer.page == m_drawerPage && drawer.title == m_drawerTitle && dialog.initialCategory == m_dialogInitialCategory)
        return;
    m_drawerPage = drawer.page;
    m_drawerTitle = drawer.title;
    m_dialogInitialCategory = dialog.initialCategory;
    Q_EMIT rowsChanged();
}
