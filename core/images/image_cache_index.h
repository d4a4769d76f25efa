#pragma once

#include <QList>
#include <QString>

#include <optional>

struct sqlite3;

// One cached picture: its address, the name of its file in the cache folder, until when it counts as valid and
// when it was last used (milliseconds since the epoch), and its size in bytes.
struct ImageCacheEntry {
    QString address;
    QString file;
    qint64 validUntil = 0;
    qint64 lastUsed = 0;
    qint64 size = 0;
};

// The SQLite index of the network-image cache. Every statement binds its values; nothing is spliced into SQL.
// Raises std::runtime_error when the database cannot be opened or a statement fails.
class ImageCacheIndex {
public:
    explicit ImageCacheIndex(const QString &databasePath);
    ~ImageCacheIndex();
    ImageCacheIndex(const ImageCacheIndex &) = delete;
    ImageCacheIndex &operator=(const ImageCacheIndex &) = delete;

    std::optional<ImageCacheEntry> find(const QString &address) const;
    void put(const ImageCacheEntry &entry);
    void touch(const QString &address, qint64 lastUsed);
    void remove(const QString &address);
    void clear();
    int count() const;
    qint64 totalSize() const;
    // Least recently used first.
    QList<ImageCacheEntry> leastRecentlyUsed(int limit) const;

private:
    sqlite3 *m_db = nullptr;
};
