/*
 * Turns engine JSON values into text and reads a series answer's season list into a
 * season-to-episode-count map. Numeric fields pass through truncated, which yields an int, or none
 * when the value is not a number or falls outside int's range.
 */
#include "core/playback/wire_values.h"

#include "engine/json.h"

#include <cmath>
#include <limits>

namespace wirevalue {

QString textOf(const engine::Value &value) {
    switch (value.type()) {
    case engine::Value::Type::Null: return {};
    case engine::Value::Type::String: return value.toString();
    case engine::Value::Type::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case engine::Value::Type::Int: return QString::number(value.toInt());
    case engine::Value::Type::Double: {
        const double d = value.toDouble();
        // Whole doubles below 1e15 print as the integer plus ".0", so 5.0 gives "5.0" and -3.0
        // gives "-3.0". Fractional, larger or non-finite values take the 'g' form below.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d)) + QStringLiteral(".0");
        // Sixteen significant digits: 2.5 gives "2.5", 1e20 gives "1e+20".
        return QString::number(d, 'g', 17 - 1);
    }
    default: return QString::fromUtf8(engine::json::serialize(value));
    }
}

namespace {

// A number truncated to an int; none when it is not a number or out of range.
std::optional<int> truncated(const engine::Value &value) {
    if (value.isInt()) {
        const std::int64_t n = value.toInt();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return int(n);
    }
    if (value.isDouble()) {
        // Truncation comes before the range check: 2147483647.9 becomes 2147483647 and is kept,
        // -2.7 becomes -2.
        const double d = std::trunc(value.toDouble());
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(d);
    }
    return std::nullopt;
}

}  // namespace

QMap<int, int> seasonEpisodeCounts(const engine::Value &answer) {
    QMap<int, int> counts;
    const engine::Value seasons = answer[QStringLiteral("seasons")];
    if (!seasons.isList()) return counts;
    for (const engine::Value &item : seasons.toList()) {
        if (!item.isMap()) continue;
        const std::optional<int> season = truncated(item[QStringLiteral("season_number")]);
        const std::optional<int> episodes = truncated(item[QStringLiteral("episode_count")]);
        // Season 0 and counts of zero or less are dropped; insert overwrites, so a repeated season
        // keeps its last count.
        if (!season || !episodes || *season < 1 || *episodes <= 0) continue;
        counts.insert(*season, *episodes);
    }
    return counts;
}

}  // namespace wirevalue
