#include "window_manager.h"

#include "engine/registry.h"

namespace host {

void registerWindowManager(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
