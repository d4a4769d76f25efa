#pragma once

namespace engine {
class Registrar;
}

namespace host {
// Basic facts about the system: operating system, kernel, processor architecture, host name. No machine or
// user identifiers.
void registerDeviceInfo(engine::Registrar *registrar);
}
