#include "connectivity.h"

#include "engine/registry.h"

namespace host {

void registerConnectivity(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
