#include "package_info.h"

#include "engine/registry.h"

namespace host {

void registerPackageInfo(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
