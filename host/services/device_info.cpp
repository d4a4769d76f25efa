#include "device_info.h"

#include "engine/registry.h"

namespace host {

void registerDeviceInfo(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
