#pragma once

#include "engine/value.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// One playable stream of a title from the MovieBox source service.
struct MovieBoxSource {
    QString url;
    QString quality;
    QString format;
    QString provider;
    // Request headers that go with every request for this stream, in the service's order.
    QList<QPair<QString, QString>> headers;

    // Every field is read as its value's text ("" when missing or null); "headers" only as an object, names and
    // values as their text; anything else gives no headers.
    static MovieBoxSource fromJson(const engine::ValueMap &json);

    // "provider • quality", the provider alone, or the quality (possibly "").
    QString label() const;
    // For diagnostics.
    QString toString() const;

    bool operator==(const MovieBoxSource &other) const = default;
};

// One external subtitle file of a title.
struct SubtitleSource {
    QString id;
    QString language;      // a language code
    QString languageName;  // a name to show
    QString url;

    // "id", "language", "language_name" and "url" as their values' text, "" when missing or null.
    static SubtitleSource fromJson(const engine::ValueMap &json);

    bool operator==(const SubtitleSource &other) const = default;
};
