#include "share.h"

#include "engine/registry.h"

namespace host {

void registerShare(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
