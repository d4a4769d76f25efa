#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerWindowManager(engine::Registrar *registrar);
}
