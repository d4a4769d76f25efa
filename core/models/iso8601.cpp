/*
 * Converts between ISO-8601 text and a QDateTime plus leftover microseconds. Text without a zone
 * becomes local time, and any offset is folded into UTC. Writing keeps local times as they are and
 * turns every other time into UTC with a trailing "Z".
 */
#include "core/models/iso8601.h"

#include <QRegularExpression>

namespace {

QString pad(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

QString formatYear(int year) {
    // Years up to four digits are padded to four, and larger years get a sign and six digits.
    // Examples: 2024 gives "2024", -44 gives "-0044", 12345 gives "+012345".
    const qint64 a = year < 0 ? -qint64(year) : year;
    if (a <= 9999) return (year < 0 ? QStringLiteral("-") : QString()) + pad(a, 4);
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(a, 6);
}

}  // namespace

std::optional<IsoDateTime> parseIso8601(const QString &text) {
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;

    // Groups that are absent read as 0, so "2024-05-01" is midnight local time.
    auto field = [&](int group) { return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt(); };
    const QDate date(field(1), field(2), field(3));
    const int hour = field(4), minute = field(5), second = field(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    // Fraction: the first six digits as microseconds, further digits dropped.
    int micros = 0;
    const QString fraction = m.captured(7);
    // The fraction is padded or cut to six digits. Example: ".1234567" gives 123456, which splits
    // into 123 ms and 456 µs below.
    for (int i = 0; i < 6; ++i) micros = micros * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);

    const QTime time(hour, minute, second, micros / 1000);
    IsoDateTime out;
    out.microsecond = micros % 1000;
    if (m.captured(8).isEmpty()) {
        out.dateTime = QDateTime(date, time, Qt::LocalTime);
    } else {
        const int offsetHours = field(10), offsetMinutes = field(11);
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        // The offset is subtracted to reach UTC. Example: 12:00+02:00 gives sign 1 and
        // addSecs(-7200), which is 10:00 UTC.
        out.dateTime = QDateTime(date, time, Qt::UTC).addSecs(-sign * (offsetHours * 3600 + offsetMinutes * 60));
    }
    if (!out.dateTime.isValid()) return std::nullopt;
    return out;
}

QString formatIso8601(const QDateTime &dateTime, int microsecond) {
    const bool local = dateTime.timeSpec() == Qt::LocalTime;
    const QDateTime dt = local ? dateTime : dateTime.toUTC();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out = formatYear(d.year()) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') + pad(d.day(), 2) +
                  QLatin1Char('T') + pad(t.hour(), 2) + QLatin1Char(':') + pad(t.minute(), 2) + QLatin1Char(':') +
                  pad(t.second(), 2) + QLatin1Char('.') + pad(t.msec(), 3);
    // A microsecond of 0, or one outside 1 to 999, writes milliseconds only.
    if (microsecond > 0 && microsecond < 1000) out += pad(microsecond, 3);
    if (!local) out += QLatin1Char('Z');
    return out;
}
