/*
 * Keeps one row per picture address in the images table of a SQLite database file. Each public
 * method prepares a fresh Statement, binds its values by position, steps it and lets the Statement
 * finalise when it leaves scope. Any SQLite error becomes a std::runtime_error through
 * Statement::fail. Rows that are read come back through entryOf, whose column positions follow
 * kColumns.
 */
#include "core/images/image_cache_index.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace {

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // Copying is refused so that two objects never finalise the same statement.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is destroyed
        // when bind returns.
        if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK) fail();
        return *this;
    }
    Statement &bind(int index, qint64 number) {
        if (sqlite3_bind_int64(m_stmt, index, number) != SQLITE_OK) fail();
        return *this;
    }
    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Any other result code throws, and because fail is noreturn no value is needed after it.
        fail();
    }
    QString text(int column) const {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // A NULL column gives a null pointer and maps to an empty QString; the byte count is read
        // after the text, so it matches that UTF-8 result.
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    qint64 number(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    [[noreturn]] void fail() const {
        throw std::runtime_error(std::string("image cache index: ") + sqlite3_errmsg(m_db));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

ImageCacheEntry entryOf(const Statement &row) {
    // Positions 0 to 4 follow kColumns: address, file, valid_until, last_used, size.
    return {row.text(0), row.text(1), row.number(2), row.number(3), row.number(4)};
}

constexpr const char *kColumns = "address, file, valid_until, last_used, size";

}  // namespace

ImageCacheIndex::ImageCacheIndex(const QString &databasePath) {
    const QByteArray path = databasePath.toUtf8();
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite returns a handle even on most open failures, so the message comes from it and it
        // must still be closed; a null handle means the allocation itself failed.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("image cache index: " + message);
    }
    // Every picture stored writes a row: with a write-ahead log and normal synchronisation a write is one append,
    // not three flushes to disk. The index stays consistent after a crash; at worst it
    // forgets the last pictures stored, which are fetched again.
    Statement(m_db, "PRAGMA journal_mode=WAL").step();
    Statement(m_db, "PRAGMA synchronous=NORMAL").step();
    // address is the primary key, so each address has at most one row.
    Statement(m_db,
              "CREATE TABLE IF NOT EXISTS images (address TEXT PRIMARY KEY, file TEXT NOT NULL, "
              "valid_until INTEGER NOT NULL, last_used INTEGER NOT NULL, size INTEGER NOT NULL)")
        .step();
}

ImageCacheIndex::~ImageCacheIndex() { sqlite3_close(m_db); }

std::optional<ImageCacheEntry> ImageCacheIndex::find(const QString &address) const {
    Statement s(m_db, (std::string("SELECT ") + kColumns + " FROM images WHERE address = ?1").c_str());
    s.bind(1, address);
    if (!s.step()) return std::nullopt;
    return entryOf(s);
}

void ImageCacheIndex::put(const ImageCacheEntry &e) {
    // INSERT OR REPLACE overwrites the row with the same address, so storing a picture again
    // resets its validity, last use and size.
    Statement s(m_db, (std::string("INSERT OR REPLACE INTO images (") + kColumns + ") VALUES (?1, ?2, ?3, ?4, ?5)").c_str());
    s.bind(1, e.address).bind(2, e.file).bind(3, e.validUntil).bind(4, e.lastUsed).bind(5, e.size).step();
}

void ImageCacheIndex::touch(const QString &address, qint64 lastUsed) {
    Statement s(m_db, "UPDATE images SET last_used = ?1 WHERE address = ?2");
    // An address with no row changes nothing and raises no error.
    s.bind(1, lastUsed).bind(2, address).step();
}

void ImageCacheIndex::remove(const QString &address) {
    Statement s(m_db, "DELETE FROM images WHERE address = ?1");
    s.bind(1, address).step();
}

void ImageCacheIndex::clear() { Statement(m_db, "DELETE FROM images").step(); }

int ImageCacheIndex::count() const {
    Statement s(m_db, "SELECT COUNT(*) FROM images");
    return s.step() ? int(s.number(0)) : 0;
}

qint64 ImageCacheIndex::totalSize() const {
    // COALESCE turns the NULL that SUM gives on an empty table into 0.
    Statement s(m_db, "SELECT COALESCE(SUM(size), 0) FROM images");
    return s.step() ? s.number(0) : 0;
}

QList<ImageCacheEntry> ImageCacheIndex::leastRecentlyUsed(int limit) const {
    Statement s(m_db, (std::string("SELECT ") + kColumns + " FROM images ORDER BY last_used ASC LIMIT ?1").c_str());
    // SQLite treats a negative LIMIT as no limit, so a negative value returns every row.
    s.bind(1, qint64(limit));
    QList<ImageCacheEntry> entries;
    while (s.step()) entries.append(entryOf(s));
    return entries;
}
