#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerScreenInfo(engine::Registrar *registrar);
}
