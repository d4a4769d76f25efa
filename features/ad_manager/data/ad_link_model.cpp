#include "features/ad_manager/data/ad_link_model.h"

#include "core/models/model_read_error.h"

#include <limits>

namespace {

using engine::Value;

[[noreturn]] void wrongKind(const QString &key, const char *expected, const Value &v) {
    throw ModelReadError(ModelReadError::Kind::WrongKind,
                         QStringLiteral("[AdLinkModel] \"%1\" must be %2, not %3")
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

int integer(const engine::ValueMap &json, const QString &key, int fallback) {
    const Value v = json.value(key);
    if (v.isNull()) return fallback;
    if (!v.isInt()) wrongKind(key, "an integer", v);
    const std::int64_t n = v.toInt();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ModelReadError(ModelReadError::Kind::BadFormat,
                             QStringLiteral("[AdLinkModel] \"%1\" is out of range").arg(key));
    return int(n);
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
    json.insert(QStringLiteral("_id"), id);
    json.insert(QStringLiteral("provider"), provider);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("url"), url);
    json.insert(QStringLiteral("enabled"), enabled);
    json.insert(QStringLiteral("priority"), priority);
    json.insert(QStringLiteral("weight"), weight);
    return json;
}
