#pragma once

#include "core/router/player_params.h"

#include <QString>

#include <optional>

// The title a player page plays, as its route hands it over. Both players' start events extend it, and both
// holders keep the last one they were asked to play.
struct PlayRequest {
    qint64 id = 0;
    QString mediaType = QStringLiteral("movie");
    QString title;
    std::optional<QString> subtitle;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<qint64> startPositionMs;

    // What the route's player parameters name; absent values stay absent.
    static PlayRequest from(const PlayerParams &params);

    // Copies the title's description into a ready state (title, subtitle, id, season and episode).
    template<typename Ready>
    void describe(Ready &ready) const {
        ready.title = title;
        ready.subtitle = subtitle;
        ready.id = id;
        ready.seasonNumber = seasonNumber;
        ready.episodeNumber = episodeNumber;
    }
};

// A start event of type Event carrying `request`.
template<typename Event>
Event playEvent(const PlayRequest &request) {
    Event event;
    static_cast<PlayRequest &>(event) = request;
    return event;
}
