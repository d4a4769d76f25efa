/*
 * Turns service values into feed records. liveTextOf gives the text form every live-sports reader
 * uses: null is none, texts stay as they are, and numbers and booleans are written out. Lists and
 * maps become their JSON text. LiveStreamModel::fromJson checks `viewers` and reads the remaining
 * fields through it.
 */
#include "features/live_sports/data/models/live_stream_model.h"

#include "core/models/model_read_error.h"

#include <QLocale>

#include <cmath>

LiveStreamType LiveStreamTypes::fromString(const QString &text) {
    const QString lower = text.toLower();
    if (lower == QLatin1String("hls")) return LiveStreamType::hls;
    if (lower == QLatin1String("mp4")) return LiveStreamType::mp4;
    return LiveStreamType::embed;
}

// Doubles: 3.0 gives "3.0" and 2.5 gives "2.5". Whole values of 1e21 or more, and non-finite ones,
// take the shortest 'g' form.
std::optional<QString> liveTextOf(const engine::Value &value) {
    switch (value.type()) {
    case engine::Value::Type::Null: return std::nullopt;
    case engine::Value::Type::String: return value.toString();
    case engine::Value::Type::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case engine::Value::Type::Int: return QString::number(value.toInt());
    case engine::Value::Type::Double: {
        const double d = value.toDouble();
        // Whole numbers keep their ".0", as the service's own text form writes them.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e21) return QString::number(d, 'f', 1);
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Any other kind, such as lists and maps, is written as JSON text.
    default: return QString::fromUtf8(value.toJsonText());
    }
}

LiveStreamModel LiveStreamModel::fromJson(const engine::ValueMap &json) {
    const engine::Value viewers = json.value(QStringLiteral("viewers"));
    // `viewers` is only checked for its kind and is not kept in the record.
    if (!viewers.isNull() && !viewers.isNumber())
        throw ModelReadError(ModelReadError::Kind::WrongKind,
                             QStringLiteral("[LiveStreamModel] \"viewers\" must be a number"));
    LiveStreamModel stream;
    stream.id = liveTextOf(json.value(QStringLiteral("id"))).value_or(QString());
    stream.provider = liveTextOf(json.value(QStringLiteral("provider"))).value_or(QString());
    // A missing url reads as empty text, which readStreams uses to drop the feed.
    stream.url = liveTextOf(json.value(QStringLiteral("url"))).value_or(QString());
    stream.label = liveTextOf(json.value(QStringLiteral("label")));
    stream.quality = liveTextOf(json.value(QStringLiteral("quality")));
    stream.language = liveTextOf(json.value(QStringLiteral("language")));
    return stream;
}
