#include "features/feature_flag/data/feature_flag_model.h"

#include "core/models/model_read_error.h"

namespace {

using engine::Value;

[[noreturn]] void wrongKind(const QString &key, const char *expected, const Value &v) {
    throw ModelReadError(ModelReadError::Kind::WrongKind,
                         QStringLiteral("[FeatureFlagModel] \"%1\" must be %2, not %3")
                             .arg(key, QLatin1String(expected), QLatin1String(Value::typeName(v.type()))));
}

QString text(const engine::ValueMap &json, const QString &key) {
    const Value v = json.value(key);
    if (v.isNull()) return {};
    if (!v.isString()) wrongKind(key, "text", v);
    return v.toString();
}

bool flag(const engine::ValueMap &json, const QString &key, bool fallback) {
    const Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isBool()) wrongKind(key, "a boolean", v);
    return v.toBool();
}

}  // namespace

FeatureFlagModel FeatureFlagModel::fromJson(const engine::ValueMap &json) {
    FeatureFlagModel model;
    model.id = text(json, QStringLiteral("_id"));
    model.key = text(json, QStringLiteral("key"));
    text(json, QStringLiteral("name"));
    text(json, QStringLiteral("description"));
    model.enabled = flag(json, QStringLiteral("enabled"), false);
    return model;
}

QList<FeatureFlagModel> FeatureFlagModel::listFromJson(const engine::Value &list) {
    if (!list.isNull() && !list.isList()) wrongKind(QStringLiteral("features"), "a list", list);
    QList<FeatureFlagModel> flags;
    for (const Value &item : list.toList()) {
        if (!item.isMap()) wrongKind(QStringLiteral("features[]"), "an object", item);
        flags.append(fromJson(item.toMap()));
    }
    return flags;
}
