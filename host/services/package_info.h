#pragma once

namespace engine {
class Registrar;
}

namespace host {
// The program's name, version and build number, fixed at build time.
void registerPackageInfo(engine::Registrar *registrar);
}
