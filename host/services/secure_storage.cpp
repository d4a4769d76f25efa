#include "secure_storage.h"

#include "engine/registry.h"

namespace host {

void registerSecureStorage(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
