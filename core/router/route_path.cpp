/*
 * Matches locations against route patterns and builds locations from them, with parseDecimalId for
 * numeric path ids. A pattern is split into segments once, at construction. match strips the
 * query, the fragment and a trailing '/', then compares the segment counts and each segment.
 * compose walks the same segments the other way.
 */
#include "core/router/route_path.h"

#include <QUrl>

std::optional<qint64> parseDecimalId(const QString &text) {
    qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Rejects the empty text and a lone "-".
    if (text.size() <= start) return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only ASCII digits pass, so "+5", " 5" and "5x" fail before conversion.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits that overflow 64 bits, such as 9223372036854775808, make toLongLong fail.
    if (!ok) return std::nullopt;
    return value;
}

QString locationPath(const QString &location) {
    QString path = location;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path.at(i) == QLatin1Char('?') || path.at(i) == QLatin1Char('#')) {
            path.truncate(i);
            break;
        }
    }
    // "/genre/12/?page=2" becomes "/genre/12". Only one trailing '/' is removed, so "/a//" gives
    // "/a/".
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

RoutePattern::RoutePattern(const QString &pattern) : m_pattern(pattern), m_segments(segmentsOf(pattern)) {
    for (const QString &segment : m_segments)
        if (segment.startsWith(QLatin1Char(':'))) m_names.append(segment.mid(1));
}

QStringList RoutePattern::segmentsOf(const QString &path) {
    // "/" has no segments; "/a/b" has "a" and "b"; "//a" keeps its empty segment so that it matches nothing.
    if (path == QLatin1String("/")) return {};
    QStringList segments = path.split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();
    return segments;
}

std::optional<QMap<QString, QString>> RoutePattern::match(const QString &location) const {
    const QString path = locationPath(location);
    if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
    const QStringList segments = segmentsOf(path);
    if (segments.size() != m_segments.size()) return std::nullopt;
    QMap<QString, QString> parameters;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString decoded = QUrl::fromPercentEncoding(segments.at(i).toUtf8());
        const QString &expected = m_segments.at(i);
        if (expected.startsWith(QLatin1Char(':'))) {
            // The raw segment is tested before decoding. "/media/movie/42" against
            // "/media/:type/:id" gives type "movie" and id "42".
            if (segments.at(i).isEmpty()) return std::nullopt;
            parameters.insert(expected.mid(1), decoded);
        } else if (decoded != expected) {
            return std::nullopt;
        }
    }
    return parameters;
}

std::optional<QString> RoutePattern::compose(const QMap<QString, QString> &parameters) const {
    if (m_segments.isEmpty()) return QStringLiteral("/");
    QString location;
    for (const QString &segment : m_segments) {
        location += QLatin1Char('/');
        if (segment.startsWith(QLatin1Char(':'))) {
            const QString value = parameters.value(segment.mid(1));
            if (value.isEmpty()) return std::nullopt;
            // Literal segments go in unencoded; a value "a b" becomes "a%20b".
            location += QString::fromLatin1(QUrl::toPercentEncoding(value));
        } else {
            location += segment;
        }
    }
    return location;
}
