#pragma once

#include "engine/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One server (scraper) of the stream backend.
struct ScraperServer {
    qint64 id = 0;
    QString name;
    QString scraper;  // sent as "provider"; the key of the display-name table
    QString quality;
    bool webSupport = false;
    QStringList types;

    // "id": an integer, or a text of digits read as its number, else 0. The other keys must have their kind when
    // present ("dl_support" a flag and "high_priority" an integer are checked and dropped); a value of another
    // kind raises ModelReadError.
    static ScraperServer fromJson(const engine::ValueMap &json);

    bool operator==(const ScraperServer &other) const = default;
};

// One stream address offered by a server.
struct ScraperSource {
    QString id;
    QString orgUri;  // the address to play
    QString quality;
    QString label;   // names the source; holds the language hint

    // Texts, "" when missing or null; "provider", "url" and "type" are checked and dropped. A present value that
    // is not a text raises ModelReadError.
    static ScraperSource fromJson(const engine::ValueMap &json);

    bool operator==(const ScraperSource &other) const = default;
};

// A server with the sources it gave.
struct ServerSourcesResult {
    ScraperServer server;
    QList<ScraperSource> sources;

    bool operator==(const ServerSourcesResult &other) const = default;
};

namespace ServerNameHelper {

// The display name of a server by its trimmed, lower-case scraper key; the server's own name for a key not in
// the table; "Auto" without a server.
QString getName(const std::optional<ScraperServer> &server);

}  // namespace ServerNameHelper
