#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerOutputVolume(engine::Registrar *registrar);
}
