#include "local_notifications.h"

#include "engine/registry.h"

namespace host {

void registerLocalNotifications(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
