#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Parses a path id: an optional leading '-' and decimal digits only, within 64 bits. No blanks, no sign '+',
// no hexadecimal, nothing after the digits.
std::optional<qint64> parseDecimalId(const QString &text);

// The path of a location: without query and fragment, without a trailing '/' (except for "/" itself).
QString locationPath(const QString &location);

// A route's path pattern: literal segments and ":name" parameters ("/media/:type/:id").
class RoutePattern {
public:
    explicit RoutePattern(const QString &pattern);

    const QString &pattern() const { return m_pattern; }
    const QStringList &parameterNames() const { return m_names; }

    // The parameters when `location`'s path matches, each segment percent-decoded; nothing otherwise. Literal
    // segments are compared after decoding, case-sensitively; an empty segment never matches a parameter.
    std::optional<QMap<QString, QString>> match(const QString &location) const;

    // The location with every parameter percent-encoded; nothing when a parameter is missing or empty.
    std::optional<QString> compose(const QMap<QString, QString> &parameters) const;

private:
    static QStringList segmentsOf(const QString &path);

    QString m_pattern;
    QStringList m_segments;
    QStringList m_names;
};
