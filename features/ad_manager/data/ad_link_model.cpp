/*
 * Converts ad link records between engine maps and AdLinkModel. Each field is read through
 * jsonfield helpers tagged with the model name. A missing enabled defaults to true, priority to 0
 * and weight to 1. A wrongly kinded list or item is reported through wrongKind, which never
 * returns.
 */
#include "features/ad_manager/data/ad_link_model.h"

#include "core/models/json_fields.h"

namespace {

using engine::Value;

constexpr const char *kModel = "AdLinkModel";

// Marked noreturn, so callers need no code path after a failed kind check.
[[noreturn]] void wrongKind(const QString &key, const char *expected, const Value &v) {
    jsonfield::wrongKind(kModel, key, expected, v);
}

QString text(const engine::ValueMap &json, const QString &key) { return jsonfield::text(json, key, kModel); }
bool flag(const engine::ValueMap &json, const QString &key, bool fallback) {
    return jsonfield::flag(json, key, kModel, fallback);
}
int integer(const engine::ValueMap &json, const QString &key, int fallback) {
    return jsonfield::integer(json, key, kModel, fallback);
}

}  // namespace

AdLinkModel AdLinkModel::fromJson(const engine::ValueMap &json) {
    AdLinkModel model;
    model.id = text(json, QStringLiteral("_id"));
    model.provider = text(json, QStringLiteral("provider"));
    model.name = text(json, QStringLiteral("name"));
    model.url = text(json, QStringLiteral("url"));
    model.enabled = flag(json, QStringLiteral("enabled"), true);
    model.priority = integer(json, QStringLiteral("priority"), 0);
    model.weight = integer(json, QStringLiteral("weight"), 1);
    return model;
}

QList<AdLinkModel> AdLinkModel::listFromJson(const engine::Value &list) {
    // A null list is accepted and yields an empty result; any other non-list stops here through
    // wrongKind.
    if (!list.isNull() && !list.isList()) wrongKind(QStringLiteral("ads"), "a list", list);
    QList<AdLinkModel> links;
    for (const Value &item : list.toList()) {
        if (!item.isMap()) wrongKind(QStringLiteral("ads[]"), "an object", item);
        links.append(fromJson(item.toMap()));
    }
    return links;
}

engine::ValueMap AdLinkModel::toJson() const {
    engine::ValueMap json;
    // Writes the same keys that fromJson reads, in a fixed order, so a parsed record written back
    // keeps these fields.
    json.insert(QStringLiteral("_id"), id);
    json.insert(QStringLiteral("provider"), provider);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("url"), url);
    json.insert(QStringLiteral("enabled"), enabled);
    json.insert(QStringLiteral("priority"), priority);
    json.insert(QStringLiteral("weight"), weight);
    return json;
}
