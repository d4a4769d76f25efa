/*
 * Builds the drawer pages and the television dialog from one table, kCategories, whose entries
 * hold function pointers for whether a category is listed, its main-row value, its option rows and
 * the choice an option makes. drawer, dialog and choiceOf look a key up in that table and call
 * those functions over the same PlayerSettingsValues, so the index a row carries is the index its
 * category's choose function later receives. The Menu flag changes only wording and, for server
 * quality rows, which title marks a row selected. Nothing here changes the values; the face
 * applies the returned choice.
 */
#include "features/player/presentation/controls/player_settings_rows.h"

#include <iterator>

namespace player_settings {

namespace {

using Values = PlayerSettingsValues;
using Kind = PlayerChoice::Kind;

// The two menus: a few options read differently in each.
enum class Menu { Drawer, Dialog };

SettingsRow option(const QString &label, bool selected, int index) {
    SettingsRow row;
    row.title = label;
    row.selected = selected;
    row.index = index;
    return row;
}

// An invalid input becomes a default PlayerChoice, whose kind None tells the caller to do nothing.
PlayerChoice choiceIf(bool valid, Kind kind, int index = -1, int trackId = 0, double rate = 0) {
    return valid ? PlayerChoice{kind, index, trackId, rate} : PlayerChoice{};
}

QString titleOr(const EngineTrack &track, const char *fallback) {
    return track.title.isEmpty() ? QString::fromLatin1(fallback) : track.title;
}

bool sameTrack(const std::optional<EngineTrack> &current, const EngineTrack &track) {
    // Tracks are compared by id, so an empty current never matches and every track sharing the
    // current id shows as selected.
    return current && current->id == track.id;
}

int trackIdAt(const QList<EngineTrack> &tracks, int index) {
    // A non-numeric id or a bad position gives 0, the header's track id for Off.
    return validIndex(tracks, index) ? tracks[index].id.toInt() : 0;
}

std::optional<SourceItem> currentSource(const Values &v) {
    return validIndex(v.sources, v.currentSource) ? std::optional(v.sources[v.currentSource]) : std::nullopt;
}

// MovieBox lists the first source of each name; the server player every source.
QList<int> sourceOptions(const Values &v) {
    if (v.movieBox) return movieBoxSourceOptions(v.sources);
    QList<int> all;
    for (int i = 0; i < v.sources.size(); ++i) all.append(i);
    return all;
}

QStringList serverQualities(const Values &v) { return serverQualityOptions(v.tracks.video, v.sources); }

// --- Each category: whether a player lists it, its drawer row's value, its options and their choice -----------

bool always(const Values &) { return true; }

// The server row appears only with two or more servers; a single server leaves nothing to pick.
bool serversListed(const Values &v) { return v.servers.size() >= 2; }

QString serverValue(const Values &v) {
    return validIndex(v.servers, v.currentServer) ? v.servers[v.currentServer].displayName : QString();
}

QList<SettingsRow> serverRows(const Values &v, Menu menu) {
    QList<SettingsRow> rows;
    const bool hasCurrent = validIndex(v.servers, v.currentServer);
    // The drawer shows display names and the dialog shows the backend's names; selection goes by
    // id, so every server sharing the current one's id is marked.
    for (int i = 0; i < v.servers.size(); ++i)
        rows.append(option(menu == Menu::Drawer ? v.servers[i].displayName : v.servers[i].name,
                           hasCurrent && v.servers[i].id == v.servers[v.currentServer].id, i));
    return rows;
}

PlayerChoice serverChoice(const Values &v, int index) {
    return choiceIf(validIndex(v.servers, index), Kind::Server, index);
}

// For MovieBox this counts distinct source names, so three qualities from one provider leave the
// row hidden.
bool sourcesListed(const Values &v) { return sourceOptions(v).size() >= 2; }

QString sourceValue(const Values &v) {
    const std::optional<SourceItem> s = currentSource(v);
    if (!s) return QStringLiteral("Auto");
    return v.movieBox ? s->label : serverSourceLabel(*s);
}

QList<SettingsRow> sourceRows(const Values &v, Menu menu) {
    QList<SettingsRow> rows;
    const std::optional<SourceItem> current = currentSource(v);
    for (int i : sourceOptions(v)) {
        const SourceItem &s = v.sources[i];
        QString label = serverSourceLabel(s);
        // MovieBox rows read "label • quality" in the drawer and the grouped source name in the
        // dialog; server rows use the quality, else the label, in both menus.
        if (v.movieBox) label = menu == Menu::Drawer ? s.label + QStringLiteral(" • ") + s.quality : movieBoxSourceName(s);
        rows.append(option(label, current && s.id == current->id, i));
    }
    return rows;
}

PlayerChoice sourceChoice(const Values &v, int index) {
    return choiceIf(validIndex(v.sources, index), Kind::Source, index);
}

QString qualityValue(const Values &v) {  // the server player's reads "Auto" whatever plays
    return v.movieBox ? movieBoxCurrentQualityText(currentSource(v)) : QStringLiteral("Auto");
}

QList<SettingsRow> qualityRows(const Values &v, Menu menu) {
    QList<SettingsRow> rows;
    if (v.movieBox) {
        // MovieBox quality rows are the sources sharing the current source's name, highest number
        // first; a blank quality reads "Auto", and selection goes by position rather than id.
        for (int i : movieBoxQualityOptions(v.sources, v.currentSource)) {
            const QString quality = v.sources[i].quality.trimmed();
            rows.append(option(quality.isEmpty() ? QStringLiteral("Auto") : quality, i == v.currentSource, i));
        }
        return rows;
    }
    // The current video track's title; in the dialog, without one, the current source's quality, else its label.
    std::optional<QString> current;
    if (v.tracks.currentVideo && !v.tracks.currentVideo->title.isEmpty()) current = v.tracks.currentVideo->title;
    if (!current && menu == Menu::Dialog && currentSource(v)) current = serverSourceLabel(*currentSource(v));
    const QStringList labels = serverQualities(v);
    // Selection matches label text, so a current title that is not among the options marks no row.
    for (int i = 0; i < labels.size(); ++i) rows.append(option(labels[i], current && labels[i] == *current, i));
    return rows;
}

PlayerChoice qualityChoice(const Values &v, int index) {
    if (v.movieBox) return sourceChoice(v, index);  // a MovieBox quality is a source
    const QStringList options = serverQualities(v);
    if (!validIndex(options, index)) return {};
    // The index is a position in the same option list qualityRows built, so both read
    // serverQualities over the same values. With no video tracks and source qualities ["720p",
    // "1080p"], index 1 gives "1080p" and a Source choice at position 1.
    const QualityChoice c = chooseServerQuality(options[index], v.tracks.video, v.sources, v.currentSource);
    // A track choice carries the engine's numeric track id, not the track's position.
    if (c.videoTrack >= 0) return choiceIf(true, Kind::VideoTrack, -1, trackIdAt(v.tracks.video, c.videoTrack));
    return choiceIf(c.source >= 0, Kind::Source, c.source);
}

QString audioValue(const Values &v) {
    return v.movieBox ? movieBoxAudioLabel(v.tracks.currentAudio)
                      : serverAudioLabel(v.tracks.currentAudio, !v.tracks.audio.isEmpty());
}

QList<SettingsRow> audioRows(const Values &v, Menu) {
    QList<SettingsRow> rows;
    for (int i = 0; i < v.tracks.audio.size(); ++i) {
        const EngineTrack &t = v.tracks.audio[i];
        rows.append(option(v.movieBox ? movieBoxTrackLabel(t.title, t.language, t.id) : titleOr(t, "Audio Track"),
                           sameTrack(v.tracks.currentAudio, t), i));
    }
    return rows;
}

PlayerChoice audioChoice(const Values &v, int index) {
    return choiceIf(validIndex(v.tracks.audio, index), Kind::AudioTrack, -1, trackIdAt(v.tracks.audio, index));
}

QString subtitleValue(const Values &v) {
    if (!v.movieBox) return serverSubtitleLabel(v.tracks.currentSubtitle);
    // A chosen MovieBox subtitle passes its language name as is; without one the engine's current
    // subtitle decides the label.
    const bool chosen = validIndex(v.subtitles, v.currentSubtitle);
    return movieBoxSubtitleLabel(chosen ? std::optional(v.subtitles[v.currentSubtitle].languageName) : std::nullopt,
                                 v.tracks.currentSubtitle);
}

// "Off" first, then the server player's engine tracks or MovieBox's own subtitles.
QList<SettingsRow> subtitleRows(const Values &v, Menu) {
    const PlayerTracks &t = v.tracks;
    // Off is selected when nothing is chosen: for MovieBox, no valid currentSubtitle position; for
    // the server player, no current engine subtitle.
    const bool chosen = v.movieBox ? validIndex(v.subtitles, v.currentSubtitle) : t.currentSubtitle.has_value();
    QList<SettingsRow> rows{option(QStringLiteral("Off"), !chosen, -1)};
    // Only one of the two loops runs, since each tests movieBox in its condition.
    for (int i = 0; !v.movieBox && i < t.subtitles.size(); ++i)
        rows.append(option(titleOr(t.subtitles[i], "Subtitle"), sameTrack(t.currentSubtitle, t.subtitles[i]), i));
    for (int i = 0; v.movieBox && i < v.subtitles.size(); ++i) {
        const SubtitleItem &s = v.subtitles[i];
        rows.append(option(movieBoxTrackLabel(s.languageName, s.language, s.id),
                           chosen && s.id == v.subtitles[v.currentSubtitle].id, i));
    }
    return rows;
}

PlayerChoice subtitleChoice(const Values &v, int index) {
    // MovieBox: Off (-1) or a position past the list turn its subtitle off.
    if (v.movieBox) return choiceIf(true, Kind::ExternalSubtitle, validIndex(v.subtitles, index) ? index : -1);
    // The Off row's index -1 passes this check and trackIdAt gives 0, so Off becomes a
    // SubtitleTrack choice with id 0; a position past the list gives None.
    return choiceIf(index < v.tracks.subtitles.size(), Kind::SubtitleTrack, -1, trackIdAt(v.tracks.subtitles, index));
}

QString speedRowValue(const Values &v) { return speedValue(v.speed); }

QList<SettingsRow> speedRows(const Values &v, Menu) {
    QList<SettingsRow> rows;
    for (int i = 0; i < speedRates().size(); ++i) {
        const double rate = speedRates()[i];
        // Rates are compared exactly with the fixed list, so a speed such as 1.1 marks no row.
        rows.append(option(rate == 1.0 ? QStringLiteral("1.0x (Normal)") : speedValue(rate), rate == v.speed, i));
        rows.last().rate = rate;
    }
    return rows;
}

PlayerChoice speedChoice(const Values &, int index) {
    // QList::value yields 0 for a bad index, and choiceIf turns that case into None anyway.
    return choiceIf(validIndex(speedRates(), index), Kind::Speed, -1, 0, speedRates().value(index));
}

// The table of categories both menus read, in their order: the key, the titles of the drawer's row, of its page
// and of the dialog's category, the icon; whether the player lists it (on the drawer's main page and in the
// dialog), the drawer row's value, its options and what choosing the option at `index` does.
struct CategoryRow {
    Category category;
    const char *key, *title, *pageTitle, *dialogTitle, *icon;
    bool (*listed)(const Values &);
    QString (*value)(const Values &);
    QList<SettingsRow> (*options)(const Values &, Menu);
    PlayerChoice (*choose)(const Values &, int index);
};

// This order is the order of the drawer's main rows and of the dialog's categories; dialog() also
// indexes its options by int(category), so each Category value must stay below the table's size.
const CategoryRow kCategories[] = {
    {Category::Server, "server", "Server", "Server", "Server", "server",
     serversListed, serverValue, serverRows, serverChoice},
    {Category::Source, "source", "Source", "Source", "Source", "source",
     sourcesListed, sourceValue, sourceRows, sourceChoice},
    {Category::Quality, "quality", "Quality", "Quality", "Quality", "hd",
     always, qualityValue, qualityRows, qualityChoice},
    {Category::Audio, "audio", "Audio track", "Audio track", "Audio", "audio",
     always, audioValue, audioRows, audioChoice},
    {Category::Subtitles, "subtitles", "Subtitles", "Subtitles", "Subtitles", "subtitles",
     always, subtitleValue, subtitleRows, subtitleChoice},
    {Category::Speed, "speed", "Speed", "Playback speed", "Speed", "speed",
     always, speedRowValue, speedRows, speedChoice},
};

const CategoryRow *rowOf(const QString &key) {
    // Linear lookup; an unknown key gives null, which drawer turns into the main page and choiceOf
    // into no choice.
    for (const CategoryRow &c : kCategories)
        if (key == QLatin1String(c.key)) return &c;
    return nullptr;
}

SettingsRow categoryRow(const CategoryRow &c, const char *title, const QString &value) {
    SettingsRow row;
    row.key = QString::fromLatin1(c.key);
    row.icon = QString::fromLatin1(c.icon);
    row.title = QString::fromLatin1(title);
    row.value = value;
    return row;
}

}  // namespace

std::optional<Category> categoryOf(const QString &key) {
    const CategoryRow *c = rowOf(key);
    return c ? std::optional(c->category) : std::nullopt;
}

QString keyOf(Category category) {
    for (const CategoryRow &c : kCategories)
        if (c.category == category) return QString::fromLatin1(c.key);
    return {};
}

DrawerPage drawer(const PlayerSettingsValues &v, const QString &page) {
    // A category key opens that category's options even when the main page does not list it.
    if (const CategoryRow *c = rowOf(page)) return {page, QString::fromLatin1(c->pageTitle), c->options(v, Menu::Drawer)};
    DrawerPage main{QStringLiteral("main"), QStringLiteral("Settings"), {}};
    for (const CategoryRow &c : kCategories)
        if (c.listed(v)) main.rows.append(categoryRow(c, c.title, c.value(v)));
    return main;
}

DialogContent dialog(const PlayerSettingsValues &v) {
    // The server player starts on its servers, or with one server on the qualities when there are any; MovieBox
    // on its sources. The first category's row, when listed, takes the first focus.
    Category first = Category::Source;
    // Two servers give Server; one server with qualities ["720p"] gives Quality; one server and no
    // qualities gives Server, which is unlisted, so no category takes autoFocus.
    if (!v.movieBox)
        first = v.servers.size() <= 1 && !serverQualities(v).isEmpty() ? Category::Quality : Category::Server;
    DialogContent content;
    content.initialCategory = keyOf(first);
    content.options.resize(qsizetype(std::size(kCategories)));
    for (const CategoryRow &c : kCategories) {
        // Options are filled for every category, listed or not, so rowsOf returns rows for any
        // Category.
        content.options[int(c.category)] = c.options(v, Menu::Dialog);
        if (!c.listed(v)) continue;
        content.categories.append(categoryRow(c, c.dialogTitle, {}));
        content.categories.last().autoFocus = c.category == first;
    }
    return content;
}

PlayerChoice choiceOf(const PlayerSettingsValues &v, const QString &key, int index) {
    const CategoryRow *c = rowOf(key);
    return c ? c->choose(v, index) : PlayerChoice{};
}

}  // namespace player_settings
