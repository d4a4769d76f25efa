/*
 * Declares registerShare, which takes a registrar; engine::Registrar is only forward-declared.
 */
#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerShare(engine::Registrar *registrar);
}
