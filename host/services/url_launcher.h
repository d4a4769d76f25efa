/*
 * Declares one registration hook that takes an engine registrar.
 */
#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerUrlLauncher(engine::Registrar *registrar);
}
