/*
 * Shows LiveSportsBloc states to QML. Every new state goes through apply(), which stores the
 * state, resets the keyed event rows and rebuilds the section list, all from the state's events.
 * status and selectedSport are read from the stored state. The invokables post events to the bloc
 * and do not change the face directly; results come back through the binding's callback.
 */
#include "features/live_sports/presentation/live_sports_face.h"

#include "features/live_sports/data/models/sports_category.h"
#include "features/live_sports/presentation/live_sports_rules.h"

namespace {

// None becomes an invalid QVariant, which QML reads as undefined.
QVariant optionalText(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

// `canOpen` tells whether isOpenableFeedUrl accepts the feed's address.
QVariantMap streamRow(const LiveStreamModel &stream) {
    return {
        {QStringLiteral("label"), optionalText(stream.label)},
        {QStringLiteral("provider"), stream.provider},
        {QStringLiteral("quality"), optionalText(stream.quality)},
        {QStringLiteral("language"), optionalText(stream.language)},
        {QStringLiteral("url"), stream.url},
        {QStringLiteral("canOpen"), isOpenableFeedUrl(stream.url)},
    };
}

// A team as the card's logo badge reads it: {name, logo}, the logo only when it is an http(s) address.
QVariant teamRow(const std::optional<LiveTeamModel> &team) {
    // No team gives an invalid QVariant, so the row's team is null.
    if (!team) return {};
    const QString logo = team->logo.value_or(QString());
    return QVariantMap{{QStringLiteral("name"), team->name},
                       {QStringLiteral("logo"), isOpenableFeedUrl(logo) ? logo : QString()}};
}

// Rows are made with the system time zone, the default of rowOf.
QList<QVariantMap> rowsOf(const QList<LiveEventModel> &events) {
    QList<QVariantMap> rows;
    rows.reserve(events.size());
    for (const LiveEventModel &event : events) rows.append(LiveSportsFace::rowOf(event));
    return rows;
}

// These names match the keys rowOf writes, and "key" is the key role given to the model.
QList<QByteArray> eventRoles() {
    return {"key", "id", "sport", "displayTitle", "isLive", "timeText", "poster", "leagueName", "streamCount",
            "streams", "homeTeam", "awayTeam"};
}

}  // namespace

// m_bloc is declared after m_events, m_sections and m_shown, so the callback it holds only ever
// touches members that are already built.
LiveSportsFace::LiveSportsFace(std::shared_ptr<LiveSportsBloc> bloc, QObject *parent)
    : StateFace(parent),
      m_events(eventRoles(), QByteArrayLiteral("key")),
      m_bloc(this, std::move(bloc), [this](const LiveSportsState &state) { apply(state); }) {
    // Shows the bloc's state as it stands when the face is made.
    apply(m_bloc.state());
}

// The status comes from the variant's index: Initial, Loading, Loaded or Error, in that order.
LoadStatus::Status LiveSportsFace::status() const { return FaceStatus::of(m_shown.index()); }

// Empty for every state except Loaded, and empty too when Loaded has no filter.
QString LiveSportsFace::selectedSport() const {
    if (const auto *loaded = std::get_if<LiveSportsLoaded>(&m_shown))
        return loaded->selectedSport.value_or(QString());
    return {};
}

QVariantList LiveSportsFace::categories() {
    QVariantList rows;
    for (const SportsCategory &category : SportsCategory::all())
        rows.append(QVariantMap{{QStringLiteral("id"), category.id},
                                {QStringLiteral("label"), category.label},
                                {QStringLiteral("emoji"), category.emoji}});
    return rows;
}

// `key` and `id` both hold the event id. The time text is made here with `zone`, so the same event
// can give different rows in different zones.
QVariantMap LiveSportsFace::rowOf(const LiveEventModel &event, const QTimeZone &zone) {
    QVariantList streams;
    for (const LiveStreamModel &stream : event.streams) streams.append(streamRow(stream));
    return {
        {QStringLiteral("key"), event.id},
        {QStringLiteral("id"), event.id},
        {QStringLiteral("sport"), event.sport},
        {QStringLiteral("displayTitle"), event.displayTitle()},
        {QStringLiteral("isLive"), event.isLive()},
        {QStringLiteral("timeText"), eventStartTimeText(event.startTime, zone)},
        {QStringLiteral("poster"), optionalText(event.poster)},
        {QStringLiteral("leagueName"), event.league ? QVariant(event.league->name) : QVariant()},
        {QStringLiteral("streamCount"), int(event.streams.size())},
        {QStringLiteral("streams"), streams},
        {QStringLiteral("homeTeam"), teamRow(event.homeTeam)},
        {QStringLiteral("awayTeam"), teamRow(event.awayTeam)},
    };
}

// Only queues the request in the bloc; the rows change when the bloc's new state arrives through
// apply().
void LiveSportsFace::load() { m_bloc.holder().add(LiveSportsLoadRequested{}); }

void LiveSportsFace::refresh() { m_bloc.holder().add(LiveSportsRefreshRequested{}); }

void LiveSportsFace::selectSport(const QString &sport) { m_bloc.holder().add(LiveSportsSportSelected{sport}); }

// Section rows are built apart from m_events, so an event in a section has its row made twice per
// state. m_sections is rebuilt whole each time, while m_events is updated by key.
void LiveSportsFace::apply(const LiveSportsState &state) {
    m_shown = state;
    const QList<LiveEventModel> &events = eventsOf(state);
    m_events.setRows(rowsOf(events));
    m_sections.clear();
    for (const LiveSportsSection &section : buildSections(events)) {
        QVariantList rows;
        for (const QVariantMap &row : rowsOf(section.events)) rows.append(row);
        m_sections.append(QVariantMap{{QStringLiteral("title"), section.title}, {QStringLiteral("events"), rows}});
    }
}
