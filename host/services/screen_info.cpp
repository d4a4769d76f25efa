#include "screen_info.h"

#include "engine/registry.h"

namespace host {

void registerScreenInfo(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
