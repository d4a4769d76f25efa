#pragma once

#include "engine/value.h"

#include <QList>
#include <QString>

#include <optional>

// One web player of the own backend's list.
struct StreamingServer {
    QString id;
    QString name;  // the chooser's label and the analytics server id
    QString baseUrl;
    std::optional<QString> query;
    QString badge;
    bool enabled = true;
    int priority = 0;  // lower first

    // Defaults for missing or null keys; a value of another kind (also in "type" and "languages", which are
    // checked and dropped) raises ModelReadError.
    static StreamingServer fromJson(const engine::ValueMap &json);

    // The page address for a title: baseUrl + "/movie/" + id for a film, else baseUrl + "/tv/" + id + "/" + season
    // + "/" + episode (season 1, episode 1 when either is missing), then "?" + query when it is not empty. Plain
    // concatenation, as the backend configures it.
    QString pageUrl(qint64 mediaId, const QString &mediaType, std::optional<int> season,
                    std::optional<int> episode) const;
    // Whether baseUrl is an http(s) address with a host: only such players are offered.
    bool hasWebAddress() const;

    bool operator==(const StreamingServer &other) const = default;
};
