/*
 * Implements the field readers. Each one looks up the key and gives the fallback or no value for
 * null. A value of the wrong kind goes to wrongKind, which throws. Readers that truncate numbers
 * share the truncated helper and its range check, and textList writes each element through
 * textForm.
 */
#include "core/models/json_fields.h"

#include "core/models/model_read_error.h"

#include <cmath>
#include <limits>

namespace jsonfield {

// The message reads "[model] "key" must be <expected>, not <type name>", so a failure names both
// the field and the kind that was found.
void wrongKind(const char *model, const QString &key, const char *expected, const engine::Value &value) {
    throw ModelReadError(ModelReadError::Kind::WrongKind,
                         QStringLiteral("[%1] \"%2\" must be %3, not %4")
                             .arg(QLatin1String(model), key, QLatin1String(expected),
                                  QLatin1String(engine::Value::typeName(value.type()))));
}

QString text(const engine::ValueMap &json, const QString &key, const char *model, const QString &fallback) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isString()) wrongKind(model, key, "text", v);
    return v.toString();
}

bool flag(const engine::ValueMap &json, const QString &key, const char *model, bool fallback) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isBool()) wrongKind(model, key, "a boolean", v);
    return v.toBool();
}

int integer(const engine::ValueMap &json, const QString &key, const char *model, int fallback) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isInt()) wrongKind(model, key, "an integer", v);
    // The value is a 64-bit integer, so a number such as 3000000000 passes the kind check but is
    // refused here as BadFormat.
    const std::int64_t n = v.toInt();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ModelReadError(ModelReadError::Kind::BadFormat,
                             QStringLiteral("[%1] \"%2\" is out of range").arg(QLatin1String(model), key));
    return int(n);
}

}  // namespace jsonfield

namespace jsonfield {

double real(const engine::ValueMap &json, const QString &key, const char *model, double fallback) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isNumber()) wrongKind(model, key, "a number", v);
    return v.toDouble();
}

namespace {

qint64 truncated(const engine::Value &v, const QString &key, const char *model) {
    if (v.isInt()) return v.toInt();
    const double d = v.toDouble();
    if (!std::isfinite(d) || d <= double(std::numeric_limits<qint64>::min()) ||
        d >= double(std::numeric_limits<qint64>::max()))
        throw ModelReadError(ModelReadError::Kind::BadFormat,
                             QStringLiteral("[%1] \"%2\" is out of range").arg(QLatin1String(model), key));
    return qint64(std::trunc(d));
}

}  // namespace

qint64 truncatedInteger(const engine::ValueMap &json, const QString &key, const char *model, qint64 fallback) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isNumber()) wrongKind(model, key, "a number", v);
    return truncated(v, key, model);
}

std::optional<qint64> optionalTruncatedInteger(const engine::ValueMap &json, const QString &key, const char *model) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return std::nullopt;
    if (!v.isNumber()) wrongKind(model, key, "a number", v);
    return truncated(v, key, model);
}

std::optional<QString> optionalText(const engine::ValueMap &json, const QString &key, const char *model) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) wrongKind(model, key, "text", v);
    return v.toString();
}

// Lists and maps fall to the default branch and come out as JSON text.
QString textForm(const engine::Value &value) {
    switch (value.type()) {
    case engine::Value::Type::Null: return QString();
    case engine::Value::Type::String: return value.toString();
    case engine::Value::Type::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case engine::Value::Type::Int: return QString::number(value.toInt());
    case engine::Value::Type::Double: {
        const double d = value.toDouble();
        // A whole double below 1e15 is written with ".0", so 3.0 gives "3.0". Other doubles use 17
        // significant digits, so 2.5 gives "2.5" and 0.1 gives "0.10000000000000001".
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15) return QString::number(qint64(d)) + QStringLiteral(".0");
        return QString::number(d, 'g', 17);
    }
    default: return value.toJsonText();
    }
}

// Example: ["a", null, 2] gives ["a", "2"] with dropEmpty and ["a", "", "2"] without it.
QStringList textList(const engine::ValueMap &json, const QString &key, const char *model, bool dropEmpty) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return {};
    if (!v.isList()) wrongKind(model, key, "a list", v);
    QStringList out;
    for (const engine::Value &e : v.toList()) {
        const QString t = textForm(e);
        if (dropEmpty && t.isEmpty()) continue;
        out.append(t);
    }
    return out;
}

QList<qint64> integerList(const engine::ValueMap &json, const QString &key, const char *model) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return {};
    if (!v.isList()) wrongKind(model, key, "a list", v);
    QList<qint64> out;
    for (const engine::Value &e : v.toList()) {
        // A null element is not a number, so it fails here instead of being skipped.
        if (!e.isNumber()) wrongKind(model, key, "a list of numbers", e);
        out.append(truncated(e, key, model));
    }
    return out;
}

QList<engine::ValueMap> objectList(const engine::ValueMap &json, const QString &key, const char *model) {
    const engine::Value v = json.value(key);
    if (v.isNull()) return {};
    if (!v.isList()) wrongKind(model, key, "a list", v);
    QList<engine::ValueMap> out;
    for (const engine::Value &e : v.toList()) {
        // The whole list fails at the first element that is not an object, and the error names the
        // list's key.
        if (!e.isMap()) wrongKind(model, key, "a list of objects", e);
        out.append(e.toMap());
    }
    return out;
}

}  // namespace jsonfield
