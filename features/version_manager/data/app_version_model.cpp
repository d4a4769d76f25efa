/*
 * Reads one published version from backend JSON: the value must be an object, and each key's kind
 * is checked through the shared field readers.
 */
#include "features/version_manager/data/app_version_model.h"

#include "core/models/json_fields.h"

#include <stdexcept>

namespace {

constexpr const char *kModel = "AppVersionModel";

}  // namespace

AppVersionModel AppVersionModel::fromJson(const engine::Value &json) {
    // A non-object entry raises before any key is read; chooseVersion lets this propagate.
    if (!json.isMap()) throw std::runtime_error("version entry is not an object");
    const engine::ValueMap map = json.toMap();
    AppVersionModel model;
    model.id = jsonfield::text(map, QStringLiteral("_id"), kModel);
    // Passing model.version as the default keeps "1.0.0" when the key is missing.
    model.version = jsonfield::text(map, QStringLiteral("version"), kModel, model.version);
    // Read only to check its kind and then discarded, as "updateUrl" is below.
    jsonfield::flag(map, QStringLiteral("minimumSupported"), kModel, false);
    model.latest = jsonfield::flag(map, QStringLiteral("latest"), kModel, false);
    model.forceUpdate = jsonfield::flag(map, QStringLiteral("forceUpdate"), kModel, false);
    jsonfield::text(map, QStringLiteral("updateUrl"), kModel);
    model.releaseNotes = jsonfield::text(map, QStringLiteral("releaseNotes"), kModel);
    return model;
}
