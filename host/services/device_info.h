#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerDeviceInfo(engine::Registrar *registrar);
}
