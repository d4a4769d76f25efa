/*
 * Reads one event object from the service into a LiveEventModel. Text fields go through liveTextOf
 * with fixed fallbacks. The start time is parsed as ISO 8601, else it takes the reading time.
 * League and teams are read only when they are maps. Streams are read one by one and kept only
 * when they have an address. Only `streams` or `providers` that are not lists, or a bad `viewers`
 * inside a feed, raise ModelReadError; every other odd value falls back to a default.
 */
#include "features/live_sports/data/models/live_event_model.h"

#include "core/models/iso8601.h"
#include "core/models/model_read_error.h"

namespace {

using engine::Value;
using engine::ValueMap;

[[noreturn]] void notAList(const char *key) {
    throw ModelReadError(ModelReadError::Kind::WrongKind,
                         QStringLiteral("[LiveEventModel] \"%1\" must be a list").arg(QLatin1String(key)));
}

// A value that liveTextOf reads as none gives `fallback`; a number such as 3 becomes the text "3".
QString textOr(const ValueMap &json, const char *key, const QString &fallback) {
    return liveTextOf(json.value(QString::fromLatin1(key))).value_or(fallback);
}

// Text such as "tomorrow" or a non-text value that does not parse falls back to `readingTime`, so
// every event has a start time.
QDateTime readStartTime(const Value &value, const QDateTime &readingTime) {
    if (const std::optional<QString> text = liveTextOf(value)) {
        if (const std::optional<IsoDateTime> parsed = parseIso8601(*text)) return parsed->dateTime;
    }
    return readingTime;
}

// Null gives no feeds. An entry that is not a map is skipped, and a feed whose url reads empty is
// dropped. LiveStreamModel::fromJson may still throw for its `viewers`.
QList<LiveStreamModel> readStreams(const Value &value) {
    QList<LiveStreamModel> streams;
    if (value.isNull()) return streams;
    if (!value.isList()) notAList("streams");
    for (const Value &entry : value.toList()) {
        if (!entry.isMap()) continue;
        LiveStreamModel stream = LiveStreamModel::fromJson(entry.toMap());
        if (!stream.url.isEmpty()) streams.append(std::move(stream));
    }
    return streams;
}

}  // namespace

// Only case is folded, with no trimming: "LIVE" is live, but " live" with a space is upcoming.
LiveEventStatus LiveEventStatuses::fromString(const std::optional<QString> &text) {
    const QString lower = text.value_or(QString()).toLower();
    if (lower == QLatin1String("live")) return LiveEventStatus::live;
    if (lower == QLatin1String("finished")) return LiveEventStatus::finished;
    return LiveEventStatus::upcoming;
}

LiveTeamModel LiveTeamModel::fromJson(const ValueMap &json) {
    return LiveTeamModel{textOr(json, "name", QString()), liveTextOf(json.value(QStringLiteral("logo")))};
}

LiveLeagueModel LiveLeagueModel::fromJson(const ValueMap &json) { return LiveLeagueModel{textOr(json, "name", QString())}; }

LiveEventModel LiveEventModel::fromJson(const ValueMap &json, const QDateTime &readingTime) {
    const Value providers = json.value(QStringLiteral("providers"));
    // `providers` is only checked for its kind and is never read further.
    if (!providers.isNull() && !providers.isList()) notAList("providers");

    LiveEventModel event;
    event.id = textOr(json, "id", QString());
    event.sport = textOr(json, "sport", QStringLiteral("other"));
    event.title = textOr(json, "title", QStringLiteral("Unknown Event"));
    event.status = LiveEventStatuses::fromString(liveTextOf(json.value(QStringLiteral("status"))));
    event.startTime = readStartTime(json.value(QStringLiteral("startTime")), readingTime);
    const Value league = json.value(QStringLiteral("league"));
    if (league.isMap()) event.league = LiveLeagueModel::fromJson(league.toMap());
    const Value home = json.value(QStringLiteral("homeTeam"));
    if (home.isMap()) event.homeTeam = LiveTeamModel::fromJson(home.toMap());
    const Value away = json.value(QStringLiteral("awayTeam"));
    if (away.isMap()) event.awayTeam = LiveTeamModel::fromJson(away.toMap());
    event.poster = liveTextOf(json.value(QStringLiteral("poster")));
    event.streams = readStreams(json.value(QStringLiteral("streams")));
    return event;
}

QString LiveEventModel::displayTitle() const {
    // Both teams are needed: home "A" and away "B" give "A vs B", while a single team falls back
    // to the title.
    if (homeTeam && awayTeam) return homeTeam->name + QStringLiteral(" vs ") + awayTeam->name;
    return title;
}
