/*
 * Declares registerSqlDatabase, which installs the SQL channel handler on a registrar.
 */
#pragma once

namespace engine {
class Registrar;
}

namespace host {
void registerSqlDatabase(engine::Registrar *registrar);
}
