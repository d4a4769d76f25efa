#pragma once

#include "features/live_sports/data/models/live_stream_model.h"

#include "engine/value.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

enum class LiveEventStatus { live, finished, upcoming };

struct LiveEventStatuses {
    // "live" and "finished" (any case) name their states; anything else, none included, is upcoming.
    static LiveEventStatus fromString(const std::optional<QString> &text);
};

struct LiveTeamModel {
    QString name;
    std::optional<QString> logo;

    static LiveTeamModel fromJson(const engine::ValueMap &json);
};

struct LiveLeagueModel {
    QString name;

    static LiveLeagueModel fromJson(const engine::ValueMap &json);
};

// One sports event with its broadcast feeds.
class LiveEventModel {
public:
    QString id;
    QString sport = QStringLiteral("other");
    QString title = QStringLiteral("Unknown Event");
    LiveEventStatus status = LiveEventStatus::upcoming;
    QDateTime startTime;  // UTC when the service's text carried a zone, else local
    std::optional<LiveLeagueModel> league;
    std::optional<LiveTeamModel> homeTeam;
    std::optional<LiveTeamModel> awayTeam;
    std::optional<QString> poster;
    QList<LiveStreamModel> streams;  // only feeds with an address, in the service's order

    // Text fields take the text form of whatever the service sent. A `startTime` that is missing or no ISO 8601
    // date-time takes `readingTime`. league and teams that are not objects read as none; feeds that are not
    // objects are skipped and feeds without `url` dropped. Raises ModelReadError when `streams` or `providers` is
    // present but not a list, or a feed's `viewers` is present but not a number.
    static LiveEventModel fromJson(const engine::ValueMap &json,
                                   const QDateTime &readingTime = QDateTime::currentDateTime());

    // "home vs away" when both teams are present, else the title.
    QString displayTitle() const;
    bool isLive() const { return status == LiveEventStatus::live; }
};
