/*
 * Declares a registration function that needs only a forward-declared engine::Registrar.
 */
#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerLocalNotifications(engine::Registrar *registrar);
}
