#pragma once

#include "engine/value.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <cstdint>

// App side of the host's SQLite service. Values travel as bound parameters only (null, integer, real, text,
// bytes); one call runs one statement.
class SqlDatabaseClient {
public:
    static constexpr const char *kChannel = "zentaphor/sql_database";

    using Handle = std::int64_t;

    struct ExecuteResult {
        std::int64_t rowsAffected = 0;
        std::int64_t lastInsertId = 0;
    };

    struct Statement {
        QString sql;
        engine::ValueList args;
    };

    // Opens (creating it and its folder when missing) the database file at an absolute path.
    static QCoro::Task<Handle> open(QString path);
    static QCoro::Task<ExecuteResult> execute(Handle handle, QString sql, engine::ValueList args = {});
    // Rows as maps whose keys are the result's columns, in order.
    static QCoro::Task<QList<engine::ValueMap>> query(Handle handle, QString sql, engine::ValueList args = {});
    // Runs the statements in order; a transactional batch leaves nothing behind when one of them fails.
    static QCoro::Task<QList<ExecuteResult>> batch(Handle handle, QList<Statement> statements,
                                                   bool transactional = true);
    static QCoro::Task<void> close(Handle handle);
};
