#include "url_launcher.h"

#include "engine/registry.h"

namespace host {

void registerUrlLauncher(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
