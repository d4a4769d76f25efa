/*
 * Runs SQLite work requested over a message channel: open yields an integer handle for a
 * connection, and execute, query, batch and close name that handle. registerSqlDatabase installs a
 * handler that filters the method names and forwards each call to SqlDatabaseService. The service
 * posts each call to a dedicated thread, where a lazily built SqlStore owns every connection. Each
 * statement passes through prepareSingle, bindAll and run, where stepping either collects rows
 * through columnValue or reports change counts. Failures travel back as SqlFailure values inside
 * an Outcome and become error answers with a code, message and details.
 */
#include "sql_database.h"

#include "engine/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

#include <sqlite3.h>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcSql, "zentaphor.host.sql")

namespace host {
namespace {

constexpr auto kChannel = "zentaphor/sql_database";

// An error answer: code, message and, for SQLite failures, SQLite's extended result code.
struct SqlFailure {
    QString code;
    QString message;
    engine::Value details;
};

// Reads the connection's latest error, so it must be called before anything else runs on db; a
// context of "Cannot start the batch" turns "database is locked" into "Cannot start the batch:
// database is locked".
SqlFailure sqliteFailure(sqlite3 *db, const QString &context = {}) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    return {QStringLiteral("sql-error"), context.isEmpty() ? message : context + QStringLiteral(": ") + message,
            engine::ValueMap{{QStringLiteral("sqliteCode"), engine::Value(sqlite3_extended_errcode(db))}}};
}

SqlFailure badArgs(const QString &message) { return {QStringLiteral("bad-args"), message, {}}; }

// Lets Statement finalize its statement on every return path, including early error returns, so no
// compiled statement outlives the call.
struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Compiles exactly one statement. Anything after it other than blanks, comments and semicolons is refused,
// so a caller can never smuggle a second statement in through the text.
std::optional<SqlFailure> prepareSingle(sqlite3 *db, const QString &sql, Statement &out) {
    // SQLite would stop at a NUL and silently ignore whatever follows it, so text holding one is
    // refused outright.
    const QByteArray text = sql.toUtf8();
    if (text.contains('\0')) return badArgs(QStringLiteral("The statement contains a NUL character."));
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    // The length counts the terminating NUL that constData provides, marking the text as
    // NUL-terminated; tail is left pointing just past the first statement.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()) + 1, &raw, &tail) != SQLITE_OK)
        return sqliteFailure(db);
    out.reset(raw);
    // A successful prepare with no statement means the text was empty or held only blanks and
    // comments.
    if (!out) return badArgs(QStringLiteral("The text holds no statement."));

    // Each pass compiles the next piece of the remainder: "SELECT 1; SELECT 2" yields a second
    // statement and is refused, while "SELECT 1; -- note" compiles to nothing with next at the
    // end, ending the loop.
    const char *rest = tail;
    while (rest && *rest) {
        sqlite3_stmt *extra = nullptr;
        const char *next = nullptr;
        const int rc = sqlite3_prepare_v2(db, rest, -1, &extra, &next);
        // Preparing only compiles; nothing of the remainder runs.
        if (extra) sqlite3_finalize(extra);
        // A remainder that does not compile at all is refused with the same code as a second
        // statement.
        if (rc != SQLITE_OK || extra)
            return SqlFailure{QStringLiteral("multiple-statements"),
                              QStringLiteral("Only one statement may be run per call."), {}};
        // Stops when SQLite makes no progress through the text, so the loop cannot spin.
        if (!next || next == rest) break;
        rest = next;
    }
    return std::nullopt;
}

std::optional<SqlFailure> bindAll(sqlite3 *db, sqlite3_stmt *stmt, const engine::ValueList &args) {
    // The count is the largest parameter index, so "?1, ?3" expects three arguments; arguments
    // bind by position, the first to index 1.
    const int expected = sqlite3_bind_parameter_count(stmt);
    // Too many arguments are refused as well as too few; two placeholders with [5] give "The
    // statement takes 2 arguments; 1 were given."
    if (args.size() != expected)
        return badArgs(QStringLiteral("The statement takes %1 arguments; %2 were given.").arg(expected).arg(args.size()));
    for (int i = 0; i < expected; ++i) {
        const engine::Value &v = args[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (v.type()) {
        case engine::Value::Type::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case engine::Value::Type::Bool:
            // Booleans are stored as the integers 1 and 0, and a query reads them back as
            // integers, not booleans.
            rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
            break;
        case engine::Value::Type::Int:
            rc = sqlite3_bind_int64(stmt, index, sqlite3_int64(v.toInt()));
            break;
        case engine::Value::Type::Double:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case engine::Value::Type::String: {
            const QByteArray utf8 = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite keep its own copy, which is needed because utf8 is
            // destroyed when this case ends, before the statement steps.
            rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        case engine::Value::Type::Bytes: {
            const QByteArray bytes = v.toBytes();
            // An empty blob stays a blob (a null pointer would bind NULL).
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                                 : sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                                       SQLITE_TRANSIENT);
            break;
        }
        case engine::Value::Type::List:
        case engine::Value::Type::Map:
            return badArgs(QStringLiteral("Argument %1 is a %2; only null, integers, reals, text and bytes bind.")
                               .arg(index)
                               .arg(QString::fromUtf8(engine::Value::typeName(v.type()))));
        }
        // Stops at the first failing bind; the statement is finalized by the caller's Statement.
        if (rc != SQLITE_OK) return sqliteFailure(db);
    }
    return std::nullopt;
}

// Converts by the type each value is stored with, not the column's declared type, so one column
// may yield integers in one row and text in another; NULL becomes a null Value.
engine::Value columnValue(sqlite3_stmt *stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return engine::Value(std::int64_t(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return engine::Value(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form just
        // returned.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return engine::Value(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return engine::Value(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return engine::Value();
    }
}

// A call's result: value is meaningful only when failure is empty.
struct Outcome {
    std::optional<SqlFailure> failure;
    engine::Value value;
};

// The open databases, used only on the worker thread.
class SqlStore {
public:
    // Closes every connection still open when the store is destroyed, which happens on the worker
    // thread through the service's finished handler.
    ~SqlStore() {
        for (sqlite3 *db : std::as_const(m_databases)) sqlite3_close_v2(db);
    }

    // Every method except open needs a valid handle first, so a bad or closed handle fails before
    // any other argument is checked.
    Outcome handle(const engine::MethodCall &call) {
        const QString &m = call.method;
        if (m == QLatin1String("open")) return open(call.arguments);
        sqlite3 *db = nullptr;
        if (auto failure = lookUp(call.arguments, &db)) return {failure, {}};
        if (m == QLatin1String("execute") || m == QLatin1String("query")) {
            const engine::Value sql = call.arguments["sql"];
            const engine::Value args = call.arguments["args"];
            if (!sql.isString()) return {badArgs(QStringLiteral("\"sql\" must be text.")), {}};
            if (!args.isNull() && !args.isList()) return {badArgs(QStringLiteral("\"args\" must be a list.")), {}};
            return run(db, sql.toString(), args.toList(), m == QLatin1String("query"));
        }
        if (m == QLatin1String("batch")) return batch(db, call.arguments);
        // The handler in registerSqlDatabase forwards only the five known names, so what remains
        // here is close.
        return close(call.arguments["handle"].toInt());
    }

private:
    Outcome open(const engine::Value &args) {
        const QString path = args["path"].toString();
        // A relative path is refused, so the file's place never depends on the working directory;
        // a NUL would cut the UTF-8 path SQLite receives.
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(u'\0')))
            return {badArgs(QStringLiteral("\"path\" must be an absolute file path.")), {}};
        const QFileInfo info(path);
        // Missing parent folders are created first, because SQLITE_OPEN_CREATE creates the file
        // but not its folder.
        if (!QDir().mkpath(info.absolutePath()))
            return {SqlFailure{QStringLiteral("io-error"),
                               QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath()), {}},
                    {}};
        sqlite3 *db = nullptr;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a connection even on failure; it then carries the
            // error message and must still be closed, while without one only the result code's
            // text is available.
            SqlFailure failure = db ? sqliteFailure(db) : SqlFailure{QStringLiteral("sql-error"),
                                                                     QString::fromUtf8(sqlite3_errstr(rc)), {}};
            sqlite3_close_v2(db);
            return {failure, {}};
        }
        // Calls on this connection then return extended result codes instead of primary ones.
        sqlite3_extended_result_codes(db, 1);
        // A statement waits up to 5000 ms for a lock held by another connection before failing as
        // busy.
        sqlite3_busy_timeout(db, 5000);
        // Handles start at 1 and only grow, so a closed handle is never reused and later calls
        // with it get unknown-handle.
        const std::int64_t handle = m_nextHandle++;
        m_databases.insert(handle, db);
        return {std::nullopt, engine::Value(handle)};
    }

    std::optional<SqlFailure> lookUp(const engine::Value &args, sqlite3 **db) const {
        const engine::Value handle = args["handle"];
        // The handle must arrive as an integer value; text such as "1" is refused.
        if (!handle.isInt()) return badArgs(QStringLiteral("\"handle\" must be an integer."));
        const auto it = m_databases.constFind(handle.toInt());
        if (it == m_databases.constEnd())
            return SqlFailure{QStringLiteral("unknown-handle"),
                              QStringLiteral("No open database has the handle %1.").arg(handle.toInt()), {}};
        *db = it.value();
        return std::nullopt;
    }

    // One statement: rows as maps (columns in their order) for a query, else the change count and last row id.
    static Outcome run(sqlite3 *db, const QString &sql, const engine::ValueList &args, bool rows) {
        Statement stmt;
        // Preparation and binding failures return before anything runs.
        if (auto failure = prepareSingle(db, sql, stmt)) return {failure, {}};
        if (auto failure = bindAll(db, stmt.get(), args)) return {failure, {}};

        // The connection's total change count, captured before stepping, to tell whether this
        // statement changed any row.
        const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
        engine::ValueList out;
        QList<QString> names;
        if (rows) {
            // Names are taken before stepping; a statement without result columns, run as a query,
            // answers an empty list.
            for (int c = 0, n = sqlite3_column_count(stmt.get()); c < n; ++c)
                names.append(QString::fromUtf8(sqlite3_column_name(stmt.get(), c)));
        }
        for (;;) {
            const int rc = sqlite3_step(stmt.get());
            if (rc == SQLITE_DONE) break;
            // Any other step result, such as busy after the timeout or a constraint failure, ends
            // the call with that error and drops the rows gathered so far.
            if (rc != SQLITE_ROW) return {sqliteFailure(db), {}};
            // Execute still steps a row-returning statement to its end but discards the rows.
            if (!rows) continue;
            engine::ValueMap row;
            for (int c = 0; c < names.size(); ++c) row.insert(names[c], columnValue(stmt.get(), c));
            out.append(engine::Value(row));
        }
        if (rows) return {std::nullopt, engine::Value(out)};

        // sqlite3_changes() keeps the count of the last data change, so a statement that changed nothing
        // (a CREATE, a SELECT) reports 0 rather than an earlier statement's count.
        const bool changed = sqlite3_total_changes64(db) != changesBefore;
        // lastInsertId is the connection's latest successful insert, so after an UPDATE it still
        // shows an earlier insert's row id.
        return {std::nullopt,
                engine::ValueMap{{QStringLiteral("rowsAffected"),
                                  engine::Value(std::int64_t(changed ? sqlite3_changes64(db) : 0))},
                                 {QStringLiteral("lastInsertId"),
                                  engine::Value(std::int64_t(sqlite3_last_insert_rowid(db)))}}};
    }

    // Runs fixed SQL without parameters or results and reports only success.
    static bool execPlain(sqlite3 *db, const char *sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Statements in order. Transactional batches run inside a savepoint (which also nests inside a
    // transaction the caller opened) and leave nothing behind when one statement fails.
    static Outcome batch(sqlite3 *db, const engine::Value &args) {
        const engine::Value statements = args["statements"];
        if (!statements.isList()) return {badArgs(QStringLiteral("\"statements\" must be a list.")), {}};
        // Batches are transactional unless the caller passes false.
        const bool transactional = args["transactional"].toBool(true);
        const engine::ValueList list = statements.toList();
        // Every entry is checked before anything runs, so a malformed entry at index 3 fails the
        // batch before entry 0 touches the database.
        for (qsizetype i = 0; i < list.size(); ++i) {
            const engine::Value &s = list[i];
            if (!s.isMap() || !s["sql"].isString() || (!s["args"].isNull() && !s["args"].isList()))
                return {badArgs(QStringLiteral("Statement %1 must be a map with \"sql\" text and an \"args\" list.")
                                    .arg(i)),
                        {}};
        }

        // Started only after validation, so a refused batch never leaves a savepoint open.
        if (transactional && !execPlain(db, "SAVEPOINT zentaphor_batch"))
            return {sqliteFailure(db, QStringLiteral("Cannot start the batch")), {}};
        engine::ValueList results;
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Entries always run as execute, never as query, so each result is a rowsAffected and
            // lastInsertId map.
            Outcome one = run(db, list[i]["sql"].toString(), list[i]["args"].toList(), false);
            // A non-transactional batch also stops at the first failure but keeps the changes of
            // the statements before it.
            if (one.failure) {
                // ROLLBACK TO undoes the batch's changes but keeps the savepoint, so RELEASE then
                // removes it, returning to the state from before the batch.
                if (transactional && !sqlite3_get_autocommit(db)) {
                    // A failure SQLite already rolled back leaves no savepoint; then there is nothing to undo.
                    execPlain(db, "ROLLBACK TO zentaphor_batch");
                    execPlain(db, "RELEASE zentaphor_batch");
                }
                // Entry 2 failing with "no such table: x" answers "Statement 2: no such table: x",
                // with index 2 added to its details.
                one.failure->message = QStringLiteral("Statement %1: %2").arg(i).arg(one.failure->message);
                engine::ValueMap details = one.failure->details.toMap();
                details.insert(QStringLiteral("index"), engine::Value(std::int64_t(i)));
                one.failure->details = engine::Value(details);
                return one;
            }
            results.append(one.value);
        }
        // Releasing the outermost savepoint commits when the caller had no transaction open; if
        // that fails, the batch's changes are rolled back and the savepoint dropped.
        if (transactional && !execPlain(db, "RELEASE zentaphor_batch")) {
            SqlFailure failure = sqliteFailure(db, QStringLiteral("Cannot commit the batch"));
            if (!sqlite3_get_autocommit(db)) {
                execPlain(db, "ROLLBACK TO zentaphor_batch");
                execPlain(db, "RELEASE zentaphor_batch");
            }
            return {failure, {}};
        }
        return {std::nullopt, engine::Value(results)};
    }

    Outcome close(std::int64_t handle) {
        // lookUp has already confirmed the handle; taking it out of the table makes it unknown to
        // later calls.
        sqlite3 *db = m_databases.take(handle);
        // close_v2 defers the close until no statement is left; ours are all finalised by now.
        if (sqlite3_close_v2(db) != SQLITE_OK) return {sqliteFailure(db), {}};
        return {std::nullopt, {}};
    }

    // Handle to connection; only this store opens and closes the connections.
    QHash<std::int64_t, sqlite3 *> m_databases;
    std::int64_t m_nextHandle = 1;
};

// SQLite blocks on disk access, so the databases live on a worker thread of their own; calls are run there
// in arrival order and answered from there.
class SqlDatabaseService : public QObject {
public:
    // m_worker is a plain object moved to the thread, serving only as the context that makes
    // queued lambdas run in that thread's event loop; it is deleted once the thread finishes.
    explicit SqlDatabaseService(QObject *parent) : QObject(parent), m_worker(new QObject) {
        m_thread.setObjectName(QStringLiteral("zentaphor-sql"));
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        // Runs on the worker thread as it ends, so the databases close on the thread that used them.
        QObject::connect(&m_thread, &QThread::finished, [store = m_store] { store->reset(); });
        m_thread.start();
    }

    // Blocks until the worker thread has ended, which runs the finished handlers that drop the
    // store and its connections before m_thread is destroyed.
    ~SqlDatabaseService() override {
        m_thread.quit();
        m_thread.wait();
    }

    // Returns at once; result is answered later, from the worker thread.
    void dispatch(const engine::MethodCall &call, engine::MethodResultPtr result) {
        QMetaObject::invokeMethod(
            m_worker,
            [store = m_store, call, result] {
                // The store is built on first use inside the worker, so it is created on the
                // thread that uses it.
                if (!*store) *store = std::make_unique<SqlStore>();
                const Outcome outcome = (*store)->handle(call);
                if (!outcome.failure) {
                    result->success(outcome.value);
                } else {
                    qCDebug(lcSql) << "[SqlDatabase]" << call.method << "failed:" << outcome.failure->message;
                    result->error(outcome.failure->code, outcome.failure->message, outcome.failure->details);
                }
            },
            Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    QObject *m_worker;
    // Shared by the posted calls and the finished handler, so both reach the same store; each
    // posted call holds its own copy of the outer pointer.
    std::shared_ptr<std::unique_ptr<SqlStore>> m_store = std::make_shared<std::unique_ptr<SqlStore>>();
};

}  // namespace

// Does nothing without a registrar and messenger; the service is parented to the registrar, and
// the QPointer lets the handler notice its destruction and answer unavailable.
void registerSqlDatabase(engine::Registrar *registrar) {
    if (!registrar || !registrar->messenger()) return;
    QPointer<SqlDatabaseService> service = new SqlDatabaseService(registrar);
    registrar->messenger()->setMethodHandler(
        QString::fromLatin1(kChannel), [service](const engine::MethodCall &call, engine::MethodResultPtr result) {
            static const QStringList methods = {QStringLiteral("open"), QStringLiteral("execute"),
                                                QStringLiteral("query"), QStringLiteral("batch"),
                                                QStringLiteral("close")};
            // Unknown methods are answered here, before any work reaches the thread.
            if (!methods.contains(call.method)) {
                result->notImplemented();
                return;
            }
            if (!service) {
                result->error(QStringLiteral("unavailable"), QStringLiteral("The SQL database service is gone."));
                return;
            }
            service->dispatch(call, std::move(result));
        });
}

}  // namespace host
