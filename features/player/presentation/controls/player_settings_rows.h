#pragma once

#include "features/player/presentation/controls/player_settings_labels.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The settings menus of both native players: one table of categories (player_settings_rows.cpp) that the desktop
// drawer and the television dialog read over the values a player face holds, and what a chosen row does.
namespace player_settings {
Q_NAMESPACE

// A category: a page of the drawer, a category of the dialog. Its key in the views is the table's.
enum class Category { Server, Source, Quality, Audio, Subtitles, Speed };
Q_ENUM_NS(Category)

// Everything the settings of a player show, as its face holds it; positions point into the lists, -1 for none.
struct PlayerSettingsValues {
    bool movieBox = false;  // MovieBox: its sources by name and by quality, subtitles of its own, no servers
    PlayerTracks tracks;
    QList<ServerItem> servers;
    int currentServer = -1;
    QList<SourceItem> sources;
    int currentSource = -1;
    QList<SubtitleItem> subtitles;  // MovieBox: the subtitles it adds to the engine, `currentSubtitle` the chosen one
    int currentSubtitle = -1;
    double speed = 1.0;
};

// A row of a drawer page or of the dialog. Main-page rows and dialog categories carry their category's key in
// `key`; option rows carry the position of their item in `index` (-1 for "Off"), speed rows the position of their
// rate in speedRates() and the rate.
struct SettingsRow {
    QString key;
    QString icon;
    QString title;
    QString value;
    bool selected = false;
    bool autoFocus = false;
    int index = -1;
    double rate = 0;

    bool operator==(const SettingsRow &) const = default;
};

// What choosing a row does.
struct PlayerChoice {
    enum Kind { None, Server, Source, VideoTrack, AudioTrack, SubtitleTrack, ExternalSubtitle, Speed };
    Kind kind = None;
    int index = -1;    // Server, Source, ExternalSubtitle: the position in the face's list; -1 for "Off"
    int trackId = 0;   // the tracks: the engine's track id, 0 for "Off"
    double rate = 0;   // Speed
    bool operator==(const PlayerChoice &) const = default;
};

// The category of a key ("server", "source", "quality", "audio", "subtitles", "speed"), none for another.
std::optional<Category> categoryOf(const QString &key);
QString keyOf(Category category);

// The drawer's `page`: "main" (also for a name that is no category) or a category's options.
struct DrawerPage {
    QString page;
    QString title;  // "Settings" on the main page
    QList<SettingsRow> rows;
};
DrawerPage drawer(const PlayerSettingsValues &values, const QString &page);

// The television dialog: the categories listed, the first one shown and each category's options.
struct DialogContent {
    QString initialCategory;
    QList<SettingsRow> categories;
    QList<QList<SettingsRow>> options;  // by Category
    QList<SettingsRow> rowsOf(Category category) const { return options.value(int(category)); }
};
DialogContent dialog(const PlayerSettingsValues &values);

// What choosing the option at `index` of the category with that key does; nothing for another key.
PlayerChoice choiceOf(const PlayerSettingsValues &values, const QString &key, int index);

}  // namespace player_settings
