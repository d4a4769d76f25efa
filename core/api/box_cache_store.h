#pragma once

#include "core/api/cache_store.h"

#include <QHash>

#include <functional>
#include <memory>

class Box;

// How far the response cache may grow.
struct CacheLimits {
    int maxEntries = 2000;
    qint64 maxBodyBytes = 32LL * 1024 * 1024;
    // Entries whose end of keeping has passed are swept when the store opens and then at most this often.
    qint64 sweepIntervalMs = 24LL * 3600 * 1000;
};

// The response cache kept in a plain box (one map record per entry, under the SHA-256 of its address, since
// box keys are limited to 255 bytes). The box is opened at first use, in the directory that `directory`
// answers then; when it cannot be opened (no directory yet, a damaged or locked file) the entries are kept in
// memory for the life of the process. A failed write leaves the cache without that entry.
//
// The store stays bounded: at opening and then at most once per sweep interval it removes every entry whose
// end of keeping has passed (and records that are not entries), then compacts the box; after each store it
// removes the entries used longest ago until both limits hold. An entry's use is its storing and every read
// of it; reads are remembered in memory only, so after a restart the last storing counts.
class BoxCacheStore : public CacheStore {
public:
    static constexpr const char *kBoxName = "dio_cache";

    explicit BoxCacheStore(std::function<QString()> directory, QString boxName = QString::fromLatin1(kBoxName),
                           ApiClock clock = {}, CacheLimits limits = {});
    ~BoxCacheStore() override;

    std::optional<CacheEntry> get(const QString &key) override;
    void put(const CacheEntry &entry) override;
    void remove(const QString &key) override;
    void clear() override;

    // Whether the entries go to the box (false when it fell back to memory).
    bool isPersistent();
    // The number of entries and the bytes of their bodies.
    int entryCount();
    qint64 bodyBytes();
    // Removes the entries whose end of keeping has passed now, and compacts the box when any went.
    void sweep();

    static QString boxKeyOf(const QString &key);

private:
    struct Use {
        qint64 lastUseMs = 0;
        qint64 bodyBytes = 0;
        std::optional<qint64> keepUntilMs;
    };

    void ensureOpen();
    void loadUses();
    void sweepIfDue(qint64 now);
    void note(const CacheEntry &entry, qint64 usedAt);
    void forget(const QString &key);
    void evictOverLimits();
    void removeKeys(const QList<QString> &keys);
    void compactBox();

    std::function<QString()> m_directory;
    QString m_boxName;
    ApiClock m_clock;
    CacheLimits m_limits;
    bool m_tried = false;
    std::shared_ptr<Box> m_box;
    MemoryCacheStore m_memory;
    QHash<QString, Use> m_uses;  // by address
    qint64 m_bodyBytes = 0;
    qint64 m_lastSweepMs = 0;
};
