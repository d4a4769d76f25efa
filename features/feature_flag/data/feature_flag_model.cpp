/*
 * Reads feature flags from decoded JSON values, keeping the id, key and enabled flag. Each field
 * goes through the jsonfield helpers, which raise, naming this model, when a value has the wrong
 * kind. A list is read item by item, and any item that is not a map stops the whole read.
 */
#include "features/feature_flag/data/feature_flag_model.h"

#include "core/models/json_fields.h"

namespace {

using engine::Value;

constexpr const char *kModel = "FeatureFlagModel";

// Never returns; it passes the model name so the error names FeatureFlagModel.
[[noreturn]] void wrongKind(const QString &key, const char *expected, const Value &v) {
    jsonfield::wrongKind(kModel, key, expected, v);
}

QString text(const engine::ValueMap &json, const QString &key) { return jsonfield::text(json, key, kModel); }
bool flag(const engine::ValueMap &json, const QString &key, bool fallback) {
    return jsonfield::flag(json, key, kModel, fallback);
}

}  // namespace

FeatureFlagModel FeatureFlagModel::fromJson(const engine::ValueMap &json) {
    FeatureFlagModel model;
    model.id = text(json, QStringLiteral("_id"));
    model.key = text(json, QStringLiteral("key"));
    // Name and description are read only to check their kind; the results are dropped.
    text(json, QStringLiteral("name"));
    text(json, QStringLiteral("description"));
    // A missing enabled field counts as off.
    model.enabled = flag(json, QStringLiteral("enabled"), false);
    return model;
}

QList<FeatureFlagModel> FeatureFlagModel::listFromJson(const engine::Value &list) {
    // Null passes this check; any other value that is not a list raises.
    if (!list.isNull() && !list.isList()) wrongKind(QStringLiteral("features"), "a list", list);
    QList<FeatureFlagModel> flags;
    for (const Value &item : list.toList()) {
        if (!item.isMap()) wrongKind(QStringLiteral("features[]"), "an object", item);
        flags.append(fromJson(item.toMap()));
    }
    return flags;
}
