#pragma once

#include <QString>
#include <QVariantMap>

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

    // From a player parameter map (PlayerParams::toMap); absent and null values stay absent.
    static PlayRequest fromRoute(const QVariantMap &values);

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
