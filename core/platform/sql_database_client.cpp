/*
 * Wraps the host's SQLite channel. Each method packs its handle, SQL and bound arguments into a
 * map, sends it with callService, and checks the answer's shape before returning it. A handle
 * comes from open and is passed to every later call until close. open, execute, query and batch
 * raise "bad-answer" on an answer of unexpected shape; readExecuteResult does that check for both
 * execute and batch.
 */
#include "core/platform/sql_database_client.h"

#include "platform_error.h"
#include "service_call.h"

namespace {

// Built once from the constant, so every call reuses the same QString.
const QString kChannelName = QString::fromLatin1(SqlDatabaseClient::kChannel);

SqlDatabaseClient::ExecuteResult readExecuteResult(const engine::Value &answer) {
    // Both counts must be integers; an answer lacking either one fails instead of reading as zero.
    if (!answer["rowsAffected"].isInt() || !answer["lastInsertId"].isInt())
        throw PlatformError(QStringLiteral("The database answered no change count."), QStringLiteral("bad-answer"));
    return {answer["rowsAffected"].toInt(), answer["lastInsertId"].toInt()};
}

}  // namespace

QCoro::Task<SqlDatabaseClient::Handle> SqlDatabaseClient::open(QString path) {
    const engine::ValueMap args{{QStringLiteral("path"), path}};
    const engine::Value answer = co_await platform::callService(kChannelName, QStringLiteral("open"), args);
    // An answer that is not an integer is refused here, before any later call could use it as a
    // handle.
    if (!answer.isInt())
        throw PlatformError(QStringLiteral("The database answered no handle."), QStringLiteral("bad-answer"));
    co_return answer.toInt();
}

QCoro::Task<SqlDatabaseClient::ExecuteResult> SqlDatabaseClient::execute(Handle handle, QString sql,
                                                                         engine::ValueList args) {
    const engine::ValueMap call{
        {QStringLiteral("handle"), handle}, {QStringLiteral("sql"), sql}, {QStringLiteral("args"), args}};
    const engine::Value answer = co_await platform::callService(kChannelName, QStringLiteral("execute"), call);
    co_return readExecuteResult(answer);
}

QCoro::Task<QList<engine::ValueMap>> SqlDatabaseClient::query(Handle handle, QString sql, engine::ValueList args) {
    const engine::ValueMap call{
        {QStringLiteral("handle"), handle}, {QStringLiteral("sql"), sql}, {QStringLiteral("args"), args}};
    const engine::Value answer = co_await platform::callService(kChannelName, QStringLiteral("query"), call);
    if (!answer.isList())
        throw PlatformError(QStringLiteral("The database answered no rows."), QStringLiteral("bad-answer"));
    QList<engine::ValueMap> rows;
    // One row that is not a map fails the whole query; the rows keep the host's order.
    for (const engine::Value &row : answer.toList()) {
        if (!row.isMap())
            throw PlatformError(QStringLiteral("The database answered a row that is not a map."),
                                QStringLiteral("bad-answer"));
        rows.append(row.toMap());
    }
    co_return rows;
}

QCoro::Task<QList<SqlDatabaseClient::ExecuteResult>> SqlDatabaseClient::batch(Handle handle,
                                                                              QList<Statement> statements,
                                                                              bool transactional) {
    engine::ValueList list;
    // Each statement becomes a map of its SQL and argument list, kept in the caller's order.
    for (const Statement &s : statements) {
        engine::ValueMap entry;
        entry.insert(QStringLiteral("sql"), s.sql);
        entry.insert(QStringLiteral("args"), s.args);
        list.append(entry);
    }
    const engine::ValueMap call{{QStringLiteral("handle"), handle},
                                {QStringLiteral("statements"), list},
                                {QStringLiteral("transactional"), transactional}};
    const engine::Value answer = co_await platform::callService(kChannelName, QStringLiteral("batch"), call);
    // There must be exactly one result per statement. Three statements answered with two results
    // fail, so the results line up with the statements by index.
    if (!answer.isList() || answer.toList().size() != statements.size())
        throw PlatformError(QStringLiteral("The database answered no result per statement."),
                            QStringLiteral("bad-answer"));
    QList<ExecuteResult> results;
    for (const engine::Value &one : answer.toList()) results.append(readExecuteResult(one));
    co_return results;
}

QCoro::Task<void> SqlDatabaseClient::close(Handle handle) {
    const engine::ValueMap args{{QStringLiteral("handle"), handle}};
    co_await platform::callService(kChannelName, QStringLiteral("close"), args);
}
