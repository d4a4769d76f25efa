#include "output_volume.h"

#include "engine/registry.h"

namespace host {

void registerOutputVolume(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
