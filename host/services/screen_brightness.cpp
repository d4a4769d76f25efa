/*
 * Registers the screen_brightness channel with a handler that answers every call, whatever its
 * method, with not-implemented.
 */
#include "screen_brightness.h"

#include "engine/registry.h"

namespace host {

void registerScreenBrightness(engine::Registrar *registrar) {
    registrar->messenger()->setMethodHandler(
        QStringLiteral("zentaphor/screen_brightness"),
        [](const engine::MethodCall &, engine::MethodResultPtr result) { result->notImplemented(); });
}

}  // namespace host
