#pragma once

// App side of the host service; filled in with the service.
class SqlDatabaseClient {
public:
    static constexpr const char *kChannel = "zentaphor/sql_database";
};
