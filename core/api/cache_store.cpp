/*
 * Converts cache entries to and from the record form kept in a box, and provides an in-memory
 * store backed by a hash map. fromValue rejects any record whose fields have the wrong kind, so a
 * damaged record reads as no entry.
 */
#include "core/api/cache_store.h"

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Headers become an ordered list of [name, value] pairs of Latin-1 strings; a missing end of
// keeping is written as a null value rather than left out.
Value CacheEntry::toValue() const {
    ValueList headerList;
    for (const auto &f : headers.fields())
        headerList.append(Value(ValueList{QString::fromLatin1(f.first), QString::fromLatin1(f.second)}));
    ValueMap m;
    m.insert(QStringLiteral("key"), key);
    m.insert(QStringLiteral("status"), statusCode);
    m.insert(QStringLiteral("headers"), headerList);
    m.insert(QStringLiteral("body"), body);
    m.insert(QStringLiteral("storedAt"), storedAtMs);
    m.insert(QStringLiteral("keepUntil"), keepUntilMs ? Value(*keepUntilMs) : Value());
    return m;
}

std::optional<CacheEntry> CacheEntry::fromValue(const Value &value) {
    if (!value.isMap()) return std::nullopt;
    const Value key = value["key"], status = value["status"], headerList = value["headers"], body = value["body"],
                storedAt = value["storedAt"], keepUntil = value["keepUntil"];
    // keepUntil must be present as an int or a null; any other kind here, or any other field of
    // the wrong kind, rejects the whole record.
    if (!key.isString() || !status.isInt() || !headerList.isList() || !body.isBytes() || !storedAt.isInt() ||
        !(keepUntil.isInt() || keepUntil.isNull()))
        return std::nullopt;
    CacheEntry e;
    e.key = key.toString();
    e.statusCode = int(status.toInt());
    for (const Value &field : headerList.toList()) {
        // Each header field must be a pair of two strings; one malformed pair discards the entire
        // entry rather than keeping the other headers.
        if (!field.isList() || field.toList().size() != 2 || !field.at(0).isString() || !field.at(1).isString())
            return std::nullopt;
        e.headers.set(field.at(0).toString().toLatin1(), field.at(1).toString().toLatin1());
    }
    e.body = body.toBytes();
    e.storedAtMs = storedAt.toInt();
    if (keepUntil.isInt()) e.keepUntilMs = keepUntil.toInt();
    return e;
}

std::optional<CacheEntry> MemoryCacheStore::get(const QString &key) {
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) return std::nullopt;
    return *it;
}

// Inserting replaces any entry already held under the same key.
void MemoryCacheStore::put(const CacheEntry &entry) { m_entries.insert(entry.key, entry); }

void MemoryCacheStore::remove(const QString &key) { m_entries.remove(key); }

void MemoryCacheStore::clear() { m_entries.clear(); }
