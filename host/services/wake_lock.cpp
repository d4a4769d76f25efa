#include "wake_lock.h"

#include "engine/registry.h"

namespace host {

void registerWakeLock(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
