#pragma once

#include "core/bloc/holder_face.h"
#include "core/playback/mpv_controller.h"
#include "core/router/player_params.h"
#include "features/player/presentation/mpv_engine_control.h"
#include "features/player/presentation/controls/player_settings_rows.h"
#include "features/player/presentation/controls/settings_rows_model.h"
#include "features/player/presentation/player_screen_core.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

// What both native player pages hand their controls: the shared core, the engine's controller, the settings
// drawer's page and the television dialog as rows the table of categories builds from the page's own values, one
// `choose` for a row of either, and what the overlay shows and does where the two players differ.
class PlayerFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player route")

    Q_PROPERTY(PlayerScreenCore *core READ core CONSTANT)
    Q_PROPERTY(MpvController *controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(bool movieBox READ movieBox CONSTANT)
    // The overlay's second title line.
    Q_PROPERTY(QString overlaySubtitle READ overlaySubtitle NOTIFY changed)
    Q_PROPERTY(bool resolving READ resolving NOTIFY changed)
    Q_PROPERTY(QString resolvingMessage READ resolvingMessage NOTIFY changed)
    // A stream or episode is being swapped in: no seek badges meanwhile.
    Q_PROPERTY(bool swappingStream READ swappingStream NOTIFY changed)
    // The episode number the up-next card names.
    Q_PROPERTY(int upNextEpisode READ upNextEpisode NOTIFY changed)
    // The drawer page shown ("main" or a category) with its title and rows.
    Q_PROPERTY(QString drawerPage READ drawerPage NOTIFY rowsChanged)
    Q_PROPERTY(QString drawerTitle READ drawerTitle NOTIFY rowsChanged)
    Q_PROPERTY(SettingsRowsModel *drawerRows READ drawerRows CONSTANT)
    // The television dialog: its first category and its category rows; dialogRows() has each one's options.
    Q_PROPERTY(QString dialogInitialCategory READ dialogInitialCategory NOTIFY rowsChanged)
    Q_PROPERTY(SettingsRowsModel *dialogCategories READ dialogCategories CONSTANT)

public:
    ~PlayerFace() override;

    PlayerScreenCore *core() const { return m_core; }
    MpvController *controller() const { return m_controller; }
    virtual bool movieBox() const { return false; }
    virtual QString overlaySubtitle() const { return {}; }
    virtual bool resolving() const { return false; }
    virtual QString resolvingMessage() const { return {}; }
    virtual bool swappingStream() const { return false; }
    virtual int upNextEpisode() const { return m_core->episodeNumber() + 1; }

    QString drawerPage() const { return m_drawerPage; }
    QString drawerTitle() const { return m_drawerTitle; }
    SettingsRowsModel *drawerRows() const { return m_drawerRows; }
    QString dialogInitialCategory() const { return m_dialogInitialCategory; }
    SettingsRowsModel *dialogCategories() const { return m_dialogCategories; }
    // The options of the dialog category with that key; null for another key.
    Q_INVOKABLE SettingsRowsModel *dialogRows(const QString &category) const;

    // Does what the row of the category with that key whose item `index` (SettingsRow::index) this is stands for.
    Q_INVOKABLE void choose(const QString &category, int index);

    // The overlay's settings button: the drawer, or on a television the dialog the controls open themselves.
    Q_INVOKABLE virtual void openSettings(bool television) { Q_UNUSED(television); }
    // The television dialog has closed.
    Q_INVOKABLE virtual void settingsClosed() {}
    Q_INVOKABLE virtual void seekBy(int seconds) { m_core->seekBy(seconds); }
    // The television seek bar took a key.
    Q_INVOKABLE virtual void keepControlsAlive() {}
    // The window went to the background (minimised or hidden) or came back: the player pauses and is not
    // played again by itself.
    Q_INVOKABLE virtual void setBackground(bool background) = 0;
    // The position of the current source in the face's list, -1 for none.
    virtual int currentSourceIndex() const = 0;

    // The tracks the rows show: the controller's, read again whenever it reports a change.
    const player_settings::PlayerTracks &tracks() const { return m_tracks; }
    // Tests: these tracks from now on, whatever the controller reports.
    void setTracks(const player_settings::PlayerTracks &tracks);
    // The face's own values, which the settings rows are built from and the rows' choices read.
    virtual player_settings::PlayerSettingsValues settingsValues() const { return {}; }

signals:
    void changed();
    void controllerChanged();
    void rowsChanged();
    // The page leaves: the exit sequence has ended.
    void popRequested();

protected:
    PlayerFace(PlayerScreenPolicy policy, const PlayerParams &params, QObject *parent);
    // The choices over the face's own lists (servers, sources, subtitles).
    virtual void applyChoice(const player_settings::PlayerChoice &choice) { Q_UNUSED(choice); }

    // Takes a new controller (the old one is the caller's to drop): the core's engine calls go to it, and its
    // tracks feed the rows from now on.
    void setController(MpvController *controller);
    // Builds the rows again from the face's current values.
    void refreshRows();

    PlayerScreenCore *m_core;
    MpvController *m_controller = nullptr;
    std::unique_ptr<MpvEngineControl> m_engine;
    bool m_hasPlayed = false;  // the stream opened last has played

private:
    void readTracks();

    void showTracks(const player_settings::PlayerTracks &tracks);

    player_settings::PlayerTracks m_tracks;
    bool m_tracksSet = false;
    QString m_drawerPage = QStringLiteral("main");
    QString m_drawerTitle = QStringLiteral("Settings");
    QString m_dialogInitialCategory;
    SettingsRowsModel *m_drawerRows;
    SettingsRowsModel *m_dialogCategories;
    QList<SettingsRowsModel *> m_dialogRows;  // by category
};
