#include "sql_database.h"

#include "engine/registry.h"

namespace host {

void registerSqlDatabase(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
