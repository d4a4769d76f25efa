#pragma once

#include "core/api/cache_store.h"

#include <functional>
#include <memory>

class Box;

// The response cache kept in a plain box (one map record per entry, under the SHA-256 of its address, since
// box keys are limited to 255 bytes). The box is opened at first use, in the directory that `directory`
// answers then; when it cannot be opened (no directory yet, a damaged or locked file) the entries are kept in
// memory for the life of the process. A failed write leaves the cache without that entry.
class BoxCacheStore : public CacheStore {
public:
    static constexpr const char *kBoxName = "dio_cache";

    explicit BoxCacheStore(std::function<QString()> directory, QString boxName = QString::fromLatin1(kBoxName));
    ~BoxCacheStore() override;

    std::optional<CacheEntry> get(const QString &key) override;
    void put(const CacheEntry &entry) override;
    void remove(const QString &key) override;
    void clear() override;

    // Whether the entries go to the box (false when it fell back to memory).
    bool isPersistent();

    static QString boxKeyOf(const QString &key);

private:
    void ensureOpen();

    std::function<QString()> m_directory;
    QString m_boxName;
    bool m_tried = false;
    std::shared_ptr<Box> m_box;
    MemoryCacheStore m_memory;
};
