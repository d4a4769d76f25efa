/*
 * Declares the wake-lock registration hook taking an engine registrar.
 */
#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerWakeLock(engine::Registrar *registrar);
}
