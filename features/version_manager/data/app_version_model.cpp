#include "features/version_manager/data/app_version_model.h"

#include <stdexcept>

namespace {

std::runtime_error wrongKind(const char *key, const char *expected) {
    return std::runtime_error(std::string("version field \"") + key + "\" is not a " + expected);
}

QString readText(const engine::Value &json, const char *key, const QString &fallback) {
    const engine::Value v = json[key];
    if (v.isNull()) return fallback;
    if (!v.isString()) throw wrongKind(key, "text");
    return v.toString();
}

bool readFlag(const engine::Value &json, const char *key) {
    const engine::Value v = json[key];
    if (v.isNull()) return false;
    if (!v.isBool()) throw wrongKind(key, "boolean");
    return v.toBool();
}

}  // namespace

AppVersionModel AppVersionModel::fromJson(const engine::Value &json) {
    if (!json.isMap()) throw std::runtime_error("version entry is not an object");
    AppVersionModel model;
    model.id = readText(json, "_id", QString());
    model.version = readText(json, "version", model.version);
    readFlag(json, "minimumSupported");
    model.latest = readFlag(json, "latest");
    model.forceUpdate = readFlag(json, "forceUpdate");
    readText(json, "updateUrl", QString());
    model.releaseNotes = readText(json, "releaseNotes", QString());
    return model;
}
