// The SQL database service: one statement per call with bound values only, transactional batches, and the
// App-side client over the same channel.
#include "service_harness.h"

#include "core/platform/sql_database_client.h"
#include "services/sql_database.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using engine::Value;
using engine::ValueList;
using engine::ValueMap;
using misctest::runClient;

namespace {

// Taken from the client's constant, so the fixture's raw calls and the client tests use one
// channel.
const QString kChannel = QString::fromLatin1(SqlDatabaseClient::kChannel);

// Every test works on a database opened in a fresh temporary folder. The helpers pass the
// fixture's `handle` to the service's statement methods.
class SqlDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The `db/` folder does not exist yet, so this open only succeeds if the service creates
        // the folders.
        const auto opened = harness.call(kChannel, "open", ValueMap{{"path", dir.filePath("db/index.sqlite")}});
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.message);
        handle = opened.result;
        // An integer handle; the client tests reuse it through `handle.toInt()`.
        ASSERT_TRUE(handle.isInt());
    }

    engine::MethodResponse execute(const QString &sql, const ValueList &args = {}) {
        return harness.call(kChannel, "execute", ValueMap{{"handle", handle}, {"sql", sql}, {"args", args}});
    }
    engine::MethodResponse query(const QString &sql, const ValueList &args = {}) {
        return harness.call(kChannel, "query", ValueMap{{"handle", handle}, {"sql", sql}, {"args", args}});
    }
    // Batches are transactional unless told otherwise. Each entry is a map built by `statement`.
    engine::MethodResponse batch(const ValueList &statements, bool transactional = true) {
        return harness.call(kChannel, "batch",
                            ValueMap{{"handle", handle}, {"statements", statements}, {"transactional", transactional}});
    }
    // One batch entry: the SQL text with its bound values.
    static Value statement(const QString &sql, const ValueList &args = {}) { return ValueMap{{"sql", sql}, {"args", args}}; }

    std::int64_t count(const QString &table) {
        // The count is aliased `n` so it can be read back by that column name.
        const auto r = query(QStringLiteral("SELECT count(*) AS n FROM ") + table);
        EXPECT_TRUE(r.ok()) << qPrintable(r.message);
        return r.result.at(0)["n"].toInt(-1);
    }

    // `dir` is declared before `harness`, so the harness and its services are destroyed before the
    // temporary folder is removed.
    QTemporaryDir dir;
    misctest::ServiceHarness harness{QStringLiteral("sql_database"), &host::registerSqlDatabase};
    // Set in `SetUp`; `DataOutlivesCloseAndReopen` replaces it with the reopened handle.
    Value handle;
};

// ---- bound values never become SQL ----

TEST_F(SqlDatabaseTest, ValueWithQuotesAndSemicolonsStaysAValue) {
    ASSERT_TRUE(execute("CREATE TABLE t (v TEXT)").ok());
    // A quote, a closing parenthesis, a semicolon and a comment marker: spliced into the SQL text,
    // this would end the literal and drop the table.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    const auto inserted = execute("INSERT INTO t (v) VALUES (?)", {hostile});
    ASSERT_TRUE(inserted.ok()) << qPrintable(inserted.message);

    const auto rows = query("SELECT v FROM t WHERE v = ?", {hostile});
    ASSERT_TRUE(rows.ok()) << qPrintable(rows.message);
    ASSERT_EQ(rows.result.toList().size(), 1);
    EXPECT_EQ(rows.result.at(0)["v"], Value(hostile));
    EXPECT_EQ(count("t"), 1);
    // Only `t` exists afterwards, so no part of the value ran as SQL.
    const auto tables = query("SELECT name FROM sqlite_master WHERE type = 'table'");
    EXPECT_EQ(tables.result, Value(ValueList{ValueMap{{"name", "t"}}}));
}

TEST_F(SqlDatabaseTest, OnlyOneStatementRunsPerCall) {
    ASSERT_TRUE(execute("CREATE TABLE t (v TEXT)").ok());
    struct Case {
        const char *sql;
        bool refused;
    };
    // The first four each hold a second real statement. A trailing semicolon, a trailing comment,
    // and a semicolon inside a string literal are not second statements, so those three run.
    const Case cases[] = {
        {"INSERT INTO t VALUES ('a'); DROP TABLE t", true},
        {"INSERT INTO t VALUES ('a');DELETE FROM t", true},
        {"INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b')", true},
        {"INSERT INTO t VALUES ('a'); SELECT * FROM no_such_table", true},
        {"INSERT INTO t VALUES ('a');", false},
        {"INSERT INTO t VALUES ('a'); -- a note", false},
        {"INSERT INTO t VALUES ('a; DROP TABLE t')", false},
    };
    // Each accepted case inserts exactly one row; refused cases add none.
    std::int64_t expectedRows = 0;
    for (const Case &c : cases) {
        const auto r = execute(QString::fromUtf8(c.sql));
        if (c.refused) {
            // Even the case whose second statement would fail by itself is refused as
            // `multiple-statements`, before anything runs.
            EXPECT_TRUE(r.isError()) << c.sql;
            EXPECT_EQ(r.code, "multiple-statements") << c.sql;
        } else {
            EXPECT_TRUE(r.ok()) << c.sql << ": " << qPrintable(r.message);
            ++expectedRows;
        }
        // A refused text runs nothing, not even its first statement.
        EXPECT_EQ(count("t"), expectedRows) << c.sql;
    }
    // `query` applies the same one-statement rule as `execute`.
    const auto viaQuery = query("SELECT 1; DROP TABLE t");
    EXPECT_EQ(viaQuery.code, "multiple-statements");
    EXPECT_EQ(count("t"), expectedRows);
}

TEST_F(SqlDatabaseTest, ArgumentsMustMatchThePlaceholdersAndBeScalars) {
    ASSERT_TRUE(execute("CREATE TABLE t (a, b)").ok());
    struct Case {
        const char *label;
        ValueList args;
    };
    // With two placeholders, one or three values is the wrong count, and a list or a map is not a
    // scalar.
    const Case cases[] = {
        {"too few", {1}},
        {"too many", {1, 2, 3}},
        {"a list", {1, Value(ValueList{1, 2})}},
        {"a map", {Value(ValueMap{{"k", 1}}), 2}},
    };
    for (const Case &c : cases) {
        const auto r = execute("INSERT INTO t VALUES (?, ?)", c.args);
        EXPECT_EQ(r.code, "bad-args") << c.label;
    }
    // No case inserted anything, so the argument checks run before any row is written.
    EXPECT_EQ(count("t"), 0);
}

// ---- values and rows ----

TEST_F(SqlDatabaseTest, ValuesRoundTripWithTheirTypes) {
    ASSERT_TRUE(execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)").ok());
    // Seven bytes, including a zero byte, high bytes, quotes and a semicolon. The explicit length
    // keeps bytes that a plain C-string constructor would cut off at the zero.
    const QByteArray binary("\x00\x01\xff\xfe'\";", 7);
    // Each entry must come back with the same type and value: null, both ends of the 64-bit range,
    // a fraction exact in binary, empty and non-ASCII text, and empty and non-empty binary.
    const ValueList values = {
        Value(),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(-0.125),
        Value(QStringLiteral("plain")),
        Value(QStringLiteral("")),
        Value(QStringLiteral("Zentaphor 🍿 ünïcödé")),
        Value(binary),
        Value(QByteArray()),
    };
    for (const Value &v : values) ASSERT_TRUE(execute("INSERT INTO t (v) VALUES (?)", {v}).ok()) << v;

    const auto rows = query("SELECT v FROM t ORDER BY id");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.result.toList().size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Value got = rows.result.at(i)["v"];
        // The type is checked separately, so null, empty text and empty binary cannot pass for one
        // another.
        EXPECT_EQ(got.type(), values[i].type()) << "row " << i << ": " << got;
        EXPECT_EQ(got, values[i]) << "row " << i;
    }
    // Null and empty text stay apart in the data too.
    EXPECT_EQ(query("SELECT count(*) AS n FROM t WHERE v IS NULL").result.at(0)["n"], Value(1));
}

TEST_F(SqlDatabaseTest, RowsKeepTheColumnsInOrder) {
    ASSERT_TRUE(execute("CREATE TABLE t (zeta, alpha, mid)").ok());
    ASSERT_TRUE(execute("INSERT INTO t VALUES (?, ?, ?)", {1, 2, 3}).ok());

    const auto all = query("SELECT * FROM t");
    ASSERT_TRUE(all.ok());
    // Keys keep the SELECT order rather than being sorted; sorted, they would be alpha, mid, zeta.
    EXPECT_EQ(all.result.at(0).toMap().keys(), QList<QString>({"zeta", "alpha", "mid"}));
    const auto chosen = query("SELECT mid, zeta AS z, alpha FROM t");
    EXPECT_EQ(chosen.result.at(0).toMap().keys(), QList<QString>({"mid", "z", "alpha"}));
    EXPECT_EQ(chosen.result.at(0), Value(ValueMap{{"mid", 3}, {"z", 1}, {"alpha", 2}}));
    // A query that matches no rows answers an empty list.
    EXPECT_EQ(query("SELECT * FROM t WHERE zeta = ?", {99}).result, Value(ValueList{}));
}

TEST_F(SqlDatabaseTest, ExecuteReportsChangesAndTheLastRowId) {
    ASSERT_TRUE(execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)").ok());
    const auto first = execute("INSERT INTO t (v) VALUES (?)", {"a"});
    // The first row gets id 1.
    EXPECT_EQ(first.result, Value(ValueMap{{"rowsAffected", 1}, {"lastInsertId", 1}}));
    const auto second = execute("INSERT INTO t (v) VALUES (?), (?)", {"b", "c"});
    // Two rows from one statement: `rowsAffected` is 2, and `lastInsertId` is the id of the last
    // row, 3.
    EXPECT_EQ(second.result["rowsAffected"], Value(2));
    EXPECT_EQ(second.result["lastInsertId"], Value(3));
    // `id > 1` matches rows 2 and 3, so 2 rows change.
    EXPECT_EQ(execute("UPDATE t SET v = ? WHERE id > ?", {"z", 1}).result["rowsAffected"], Value(2));
    // A statement that changes no rows does not repeat an earlier count.
    EXPECT_EQ(execute("CREATE INDEX t_v ON t (v)").result["rowsAffected"], Value(0));
    EXPECT_EQ(execute("DELETE FROM t WHERE id = ?", {42}).result["rowsAffected"], Value(0));
}

// ---- errors ----

TEST_F(SqlDatabaseTest, SqlErrorsCarrySQLitesMessage) {
    ASSERT_TRUE(execute("CREATE TABLE t (k TEXT PRIMARY KEY)").ok());
    ASSERT_TRUE(execute("INSERT INTO t VALUES (?)", {"one"}).ok());
    struct Case {
        const char *sql;
        ValueList args;
        const char *message;
    };
    // The check uses `contains`, so SQLite may put more words around these messages.
    const Case cases[] = {
        {"SELECT * FROM missing", {}, "no such table: missing"},
        {"INSERT INTO t VALUES (?)", {"one"}, "UNIQUE constraint failed: t.k"},
        {"SELEC 1", {}, "syntax error"},
    };
    for (const Case &c : cases) {
        const auto r = execute(QString::fromUtf8(c.sql), c.args);
        EXPECT_EQ(r.code, "sql-error") << c.sql;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << c.sql << ": " << qPrintable(r.message);
    }
}

TEST_F(SqlDatabaseTest, UnknownOrClosedHandlesAreErrors) {
    // A handle number that was never opened in this test.
    const Value unknown(std::int64_t(987654));
    for (const char *method : {"execute", "query", "batch", "close"}) {
        // `sql` and `statements` are supplied so that only the handle is wrong.
        const auto r = harness.call(kChannel, method,
                                    ValueMap{{"handle", unknown}, {"sql", "SELECT 1"}, {"statements", ValueList{}}});
        EXPECT_EQ(r.code, "unknown-handle") << method;
    }
    ASSERT_TRUE(harness.call(kChannel, "close", ValueMap{{"handle", handle}}).ok());
    EXPECT_EQ(query("SELECT 1").code, "unknown-handle");
    // Once closed, the handle is unknown; closing it a second time is an error too.
    EXPECT_EQ(harness.call(kChannel, "close", ValueMap{{"handle", handle}}).code, "unknown-handle");
    EXPECT_TRUE(harness.call(kChannel, "vacuum", ValueMap{{"handle", handle}}).isNotImplemented());
}

// ---- batches ----

TEST_F(SqlDatabaseTest, TransactionalBatchRollsBackWhenAStatementFails) {
    ASSERT_TRUE(execute("CREATE TABLE t (v)").ok());
    ASSERT_TRUE(execute("INSERT INTO t VALUES (?)", {"kept"}).ok());
    // The second entry would delete `kept`, and the third fails on a missing table. The rollback
    // therefore leaves only `kept`. `index` is the zero-based position of the failing entry.
    const auto r = batch({statement("INSERT INTO t VALUES (?)", {"a"}), statement("DELETE FROM t"),
                          statement("INSERT INTO missing VALUES (?)", {"c"})});
    ASSERT_TRUE(r.isError());
    EXPECT_EQ(r.code, "sql-error");
    EXPECT_TRUE(r.message.contains("no such table: missing")) << qPrintable(r.message);
    EXPECT_EQ(r.details["index"], Value(2));
    const auto rows = query("SELECT v FROM t");
    EXPECT_EQ(rows.result, Value(ValueList{ValueMap{{"v", "kept"}}}));

    // A second statement smuggled into one entry fails the batch the same way.
    const auto smuggled = batch({statement("INSERT INTO t VALUES (?)", {"b"}), statement("DELETE FROM t; DROP TABLE t")});
    EXPECT_EQ(smuggled.code, "multiple-statements");
    // Still one row: the batch's first insert was undone along with the refused entry.
    EXPECT_EQ(count("t"), 1);
}

TEST_F(SqlDatabaseTest, BatchesAnswerOneResultPerStatement) {
    ASSERT_TRUE(execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)").ok());
    const auto r = batch({statement("INSERT INTO t (v) VALUES (?)", {"a"}), statement("INSERT INTO t (v) VALUES (?)", {"b"}),
                          statement("UPDATE t SET v = ?", {"c"})});
    ASSERT_TRUE(r.ok()) << qPrintable(r.message);
    // The inserts get ids 1 and 2. The UPDATE changes both rows, and `lastInsertId` stays 2
    // because it inserted nothing.
    EXPECT_EQ(r.result, Value(ValueList{ValueMap{{"rowsAffected", 1}, {"lastInsertId", 1}},
                                        ValueMap{{"rowsAffected", 1}, {"lastInsertId", 2}},
                                        ValueMap{{"rowsAffected", 2}, {"lastInsertId", 2}}}));
    EXPECT_EQ(count("t"), 2);
}

TEST_F(SqlDatabaseTest, BatchInsideAnOpenTransactionUndoesOnlyItself) {
    ASSERT_TRUE(execute("CREATE TABLE t (v)").ok());
    // A transaction opened by hand around the batch; the failing batch must undo only its own
    // statements and leave this one open.
    ASSERT_TRUE(execute("BEGIN").ok());
    ASSERT_TRUE(execute("INSERT INTO t VALUES (?)", {"before"}).ok());
    EXPECT_TRUE(batch({statement("INSERT INTO t VALUES (?)", {"x"}), statement("INSERT INTO nope VALUES (1)")}).isError());
    // COMMIT succeeds, so the failed batch left the outer transaction open, and `before` survives.
    ASSERT_TRUE(execute("COMMIT").ok());
    EXPECT_EQ(query("SELECT v FROM t").result, Value(ValueList{ValueMap{{"v", "before"}}}));
}

TEST_F(SqlDatabaseTest, NonTransactionalBatchStopsAtTheFailureAndKeepsEarlierStatements) {
    ASSERT_TRUE(execute("CREATE TABLE t (v)").ok());
    // With `false` there is no rollback. The first insert stays, and the third never runs because
    // the batch stops at the failure.
    const auto r = batch({statement("INSERT INTO t VALUES (?)", {"a"}), statement("INSERT INTO missing VALUES (1)"),
                          statement("INSERT INTO t VALUES (?)", {"c"})},
                         false);
    EXPECT_EQ(r.code, "sql-error");
    EXPECT_EQ(query("SELECT v FROM t").result, Value(ValueList{ValueMap{{"v", "a"}}}));
}

// ---- opening ----

TEST_F(SqlDatabaseTest, OpenNeedsAnAbsolutePathAndCreatesTheFolders) {
    // `SetUp`'s open created both the folder and the file.
    EXPECT_TRUE(QFileInfo(dir.filePath("db/index.sqlite")).isFile());
    // A relative path, an empty path and a dot-relative path are all refused.
    for (const char *path : {"relative/index.sqlite", "", "./x.sqlite"}) {
        const auto r = harness.call(kChannel, "open", ValueMap{{"path", path}});
        EXPECT_EQ(r.code, "bad-args") << path;
    }
    const auto nested = harness.call(kChannel, "open", ValueMap{{"path", dir.filePath("a/b/c/deep.sqlite")}});
    ASSERT_TRUE(nested.ok()) << qPrintable(nested.message);
    // A second open database gets a handle distinct from the first.
    EXPECT_NE(nested.result, handle);
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c/deep.sqlite")).isFile());
}

TEST_F(SqlDatabaseTest, DataOutlivesCloseAndReopen) {
    ASSERT_TRUE(execute("CREATE TABLE t (v)").ok());
    ASSERT_TRUE(execute("INSERT INTO t VALUES (?)", {"persisted"}).ok());
    ASSERT_TRUE(harness.call(kChannel, "close", ValueMap{{"handle", handle}}).ok());
    const auto reopened = harness.call(kChannel, "open", ValueMap{{"path", dir.filePath("db/index.sqlite")}});
    ASSERT_TRUE(reopened.ok());
    // The fixture helpers use the new handle from here on.
    handle = reopened.result;
    EXPECT_EQ(query("SELECT v FROM t").result, Value(ValueList{ValueMap{{"v", "persisted"}}}));
}

// ---- App side ----

TEST_F(SqlDatabaseTest, ClientRunsStatementsThroughTheService) {
    // The client opens its own file in a folder that does not yet exist.
    const auto opened = runClient(SqlDatabaseClient::open(dir.filePath("client/cache.sqlite")));
    ASSERT_TRUE(opened.value.has_value());
    const SqlDatabaseClient::Handle h = *opened.value;

    ASSERT_TRUE(runClient(SqlDatabaseClient::execute(h, "CREATE TABLE images (url TEXT, file TEXT, size INTEGER)")).value);
    const auto inserted =
        runClient(SqlDatabaseClient::execute(h, "INSERT INTO images VALUES (?, ?, ?)", {"https://x/a'b.png", "a", 10}));
    ASSERT_TRUE(inserted.value);
    EXPECT_EQ(inserted.value->rowsAffected, 1);
    EXPECT_EQ(inserted.value->lastInsertId, 1);

    const auto results = runClient(SqlDatabaseClient::batch(
        h, {{"INSERT INTO images VALUES (?, ?, ?)", {"https://x/b", "b", 20}}, {"DELETE FROM images WHERE size < ?", {15}}}));
    ASSERT_TRUE(results.value) << (results.error ? qPrintable(results.error->message()) : "");
    ASSERT_EQ(results.value->size(), 2);
    EXPECT_EQ((*results.value)[1].rowsAffected, 1);

    const auto rows = runClient(SqlDatabaseClient::query(h, "SELECT file, url FROM images"));
    ASSERT_TRUE(rows.value);
    ASSERT_EQ(rows.value->size(), 1);
    // The row map holds exactly the two selected columns.
    EXPECT_EQ(rows.value->at(0), (ValueMap{{"file", "b"}, {"url", "https://x/b"}}));

    EXPECT_TRUE(runClient(SqlDatabaseClient::close(h)).value);
}

TEST_F(SqlDatabaseTest, ClientRaisesTheServicesErrors) {
    // The service's error code comes through as the `PlatformError` code.
    const auto refused = runClient(SqlDatabaseClient::execute(handle.toInt(), "SELECT 1; SELECT 2"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), "multiple-statements");

    const auto missing = runClient(SqlDatabaseClient::query(handle.toInt(), "SELECT * FROM nowhere"));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code(), "sql-error");
    EXPECT_TRUE(missing.error->message().contains("no such table: nowhere"));

    // Never returned by any open in this test.
    const auto unknown = runClient(SqlDatabaseClient::close(424242));
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->code(), "unknown-handle");
}

}  // namespace
