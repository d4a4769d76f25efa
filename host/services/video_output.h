#pragma once

namespace engine {
class Registrar;
}

namespace host {
// Process-wide set-up the video item needs; the first half runs before the application object exists.
void prepareVideoOutputProcess();
void registerVideoOutput(engine::Registrar *registrar);
}
