#pragma once

namespace engine {
class Registrar;
}

namespace host {
// Registered for App's sake; a desktop has no screen brightness of ours to read or set, so every call answers
// not-implemented.
void registerScreenBrightness(engine::Registrar *registrar);
}
