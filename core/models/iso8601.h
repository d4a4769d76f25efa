#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A date-time as ISO-8601 text carries it: local or UTC, with sub-millisecond precision kept apart because
// QDateTime stops at milliseconds.
struct IsoDateTime {
    QDateTime dateTime;    // Qt::LocalTime, or Qt::UTC when the text had a zone designator or offset
    int microsecond = 0;   // 0-999, below the millisecond
};

// Reads "yyyy-MM-dd", optionally followed by 'T' or ' ' and hh[:mm[:ss[.fraction]]] and a zone ("Z", "+hh",
// "+hh:mm", "+hhmm"); the separators ':' and '-' may be left out. Fractions beyond microseconds are cut off. An
// offset is converted to UTC. Field values out of range (month 13, 30 February, hour 24) do not parse.
std::optional<IsoDateTime> parseIso8601(const QString &text);

// "yyyy-MM-ddThh:mm:ss.mmm", then the three microsecond digits when they are not zero, then "Z" for a
// non-local time (written in UTC).
QString formatIso8601(const QDateTime &dateTime, int microsecond = 0);
