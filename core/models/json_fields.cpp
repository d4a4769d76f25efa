#include "core/models/json_fields.h"

#include "core/models/model_read_error.h"

#include <limits>

namespace jsonfield {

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
    const std::int64_t n = v.toInt();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ModelReadError(ModelReadError::Kind::BadFormat,
                             QStringLiteral("[%1] \"%2\" is out of range").arg(QLatin1String(model), key));
    return int(n);
}

}  // namespace jsonfield
