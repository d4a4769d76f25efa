#include "screen_brightness.h"

#include "engine/registry.h"

namespace host {

void registerScreenBrightness(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
