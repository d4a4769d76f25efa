/*
 * Declares the entry point that registers the key-store channel on a registrar.
 */
#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerSecureStorage(engine::Registrar *registrar);
}
