#pragma once

#include "core/api/api_types.h"

#include <QHash>
#include <QString>

#include <optional>

// One stored answer of the response cache.
struct CacheEntry {
    QString key;           // the request's full address
    int statusCode = 200;
    HttpHeaders headers;   // the caching headers of the answer and its content type
    QByteArray body;
    qint64 storedAtMs = 0;               // when it was stored or last revalidated (client clock)
    std::optional<qint64> keepUntilMs;   // end of keeping; none: kept until replaced

    // The record form kept in a box; fromValue answers nullopt for a record that is not an entry.
    engine::Value toValue() const;
    static std::optional<CacheEntry> fromValue(const engine::Value &value);

    bool operator==(const CacheEntry &other) const = default;
};

// Where the response cache keeps its entries, by key.
class CacheStore {
public:
    virtual ~CacheStore() = default;
    virtual std::optional<CacheEntry> get(const QString &key) = 0;
    virtual void put(const CacheEntry &entry) = 0;
    virtual void remove(const QString &key) = 0;
    virtual void clear() = 0;
};

// Entries in memory, for tests and as the store of last resort.
class MemoryCacheStore : public CacheStore {
public:
    std::optional<CacheEntry> get(const QString &key) override;
    void put(const CacheEntry &entry) override;
    void remove(const QString &key) override;
    void clear() override;
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, CacheEntry> m_entries;
};
