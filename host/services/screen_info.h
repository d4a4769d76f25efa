#pragma once

namespace engine {
class Registrar;
}

namespace host {
// The screens with their whole and visible areas, the primary screen and the mouse pointer's position.
void registerScreenInfo(engine::Registrar *registrar);
}
