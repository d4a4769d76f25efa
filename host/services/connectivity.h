#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerConnectivity(engine::Registrar *registrar);
}
