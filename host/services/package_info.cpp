/*
 * Answers getAll on the package_info channel with a fixed map of names plus the build-time version
 * and build number macros; any other method answers not-implemented.
 */
#include "package_info.h"

#include "engine/registry.h"

namespace host {

void registerPackageInfo(engine::Registrar *registrar) {
    registrar->messenger()->setMethodHandler(
        QStringLiteral("zentaphor/package_info"), [](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (call.method != QLatin1String("getAll")) return result->notImplemented();
            result->success(engine::ValueMap{{"appName", "Zentaphor"},
                                             {"packageName", "zentaphor"},
                                             {"version", ZENTAPHOR_VERSION},
                                             {"buildNumber", ZENTAPHOR_BUILD_NUMBER}});
        });
}

}  // namespace host
