#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerPackageInfo(engine::Registrar *registrar);
}
