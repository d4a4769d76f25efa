#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerScreenBrightness(engine::Registrar *registrar);
}
