/*
 * Implements the box-backed response cache with an in-memory index (m_uses) holding each address's
 * last use, body size and end of keeping, so sweeping and eviction never read records. Every
 * public method first goes through isPersistent, which opens the box once; if that fails, entries
 * go to a MemoryCacheStore instead. Box operations run through runGuarded and their Completion is
 * checked right after the call, which relies on the box finishing without suspending. Each put
 * ends with eviction, and sweeps run from get and put when the interval has passed.
 */
#include "core/api/box_cache_store.h"

#include "core/api/api_log.h"
#include "core/services/box.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// The box completes its operations on the calling loop without suspending; the task is still awaited so a
// failure is caught here instead of being lost with the task.
struct Completion {
    bool done = false;
    QString error;
};

// Only std::exception failures are caught; done is set after the await, so a task that is still
// suspended leaves it false.
QCoro::Task<void> runGuarded(QCoro::Task<void> task, std::shared_ptr<Completion> completion) {
    try {
        co_await task;
    } catch (const std::exception &e) {
        completion->error = QString::fromUtf8(e.what());
    }
    completion->done = true;
}

// The opened box is written through the shared pointer because the task's own result cannot be
// read without awaiting it.
QCoro::Task<void> openInto(QString name, BoxOpenOptions options, std::shared_ptr<std::shared_ptr<Box>> out) {
    *out = co_await Boxes::open(std::move(name), std::move(options));
}

void logFailure(const char *what, const std::shared_ptr<Completion> &c) {
    if (!c->error.isEmpty()) qCDebug(lcApi) << "[BoxCacheStore]" << what << "failed:" << c->error;
}

// Record field beside the entry's own fields, holding the time of its last storing.
const QString kUsedAt = QStringLiteral("usedAt");

}  // namespace

BoxCacheStore::BoxCacheStore(std::function<QString()> directory, QString boxName, ApiClock clock, CacheLimits limits)
    : m_directory(std::move(directory)), m_boxName(std::move(boxName)),
      m_clock(clock ? std::move(clock) : systemApiClock()), m_limits(limits) {}

BoxCacheStore::~BoxCacheStore() = default;

QString BoxCacheStore::boxKeyOf(const QString &key) {
    // A 64-character hexadecimal name, short enough for a box key whatever the address's length.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void BoxCacheStore::ensureOpen() {
    if (m_tried) return;
    // Set before trying, so a failed opening is never retried and the memory fallback lasts for
    // the process.
    m_tried = true;
    QString directory;
    try {
        directory = m_directory();
    } catch (const std::exception &e) {
        qCDebug(lcApi) << "[BoxCacheStore] No cache directory; answers are cached in memory:" << e.what();
        return;
    }
    BoxOpenOptions options;
    options.directory = directory;
    options.valueType = BoxValueType::Map;
    auto box = std::make_shared<std::shared_ptr<Box>>();
    auto completion = std::make_shared<Completion>();
    runGuarded(openInto(m_boxName, options, box), completion);
    // Opening counts only when it finished, raised nothing and gave a box.
    if (completion->done && completion->error.isEmpty() && *box) {
        m_box = *box;
        // Loading the index first lets the sweep and the eviction see every stored record.
        loadUses();
        sweep();
        evictOverLimits();
    } else {
        logFailure("Opening the cache box", completion);
        qCDebug(lcApi) << "[BoxCacheStore] Answers are cached in memory";
    }
}

void BoxCacheStore::loadUses() {
    m_uses.clear();
    m_bodyBytes = 0;
    const QList<BoxKey> keys = m_box->keys();
    QList<BoxKey> strays;
    for (const BoxKey &boxKey : keys) {
        const engine::Value record = m_box->get(boxKey);
        const std::optional<CacheEntry> entry = CacheEntry::fromValue(record);
        // Records that do not parse, sit under a key other than the hash of their address, or
        // repeat an address already loaded are gathered for removal.
        if (!entry || boxKey != BoxKey(boxKeyOf(entry->key)) || m_uses.contains(entry->key)) {
            strays.append(boxKey);
            continue;
        }
        const engine::Value usedAt = record[kUsedAt];
        // The later of usedAt and storedAtMs counts: stored at 5000 with usedAt 4000 gives 5000; a
        // missing or non-integer usedAt gives 5000.
        note(*entry, usedAt.isInt() ? std::max(qint64(usedAt.toInt()), entry->storedAtMs) : entry->storedAtMs);
    }
    if (strays.isEmpty()) return;
    auto completion = std::make_shared<Completion>();
    runGuarded(m_box->removeAll(strays), completion);
    logFailure("Removing records that are not answers", completion);
}

bool BoxCacheStore::isPersistent() {
    ensureOpen();
    return m_box && m_box->isOpen();
}

int BoxCacheStore::entryCount() {
    ensureOpen();
    return int(m_uses.size());
}

qint64 BoxCacheStore::bodyBytes() {
    ensureOpen();
    return m_bodyBytes;
}

void BoxCacheStore::note(const CacheEntry &entry, qint64 usedAt) {
    // Forgetting first keeps the byte total right on replacement: a 300-byte body replaced by a
    // 500-byte one adds 200 overall.
    forget(entry.key);
    m_uses.insert(entry.key, Use{usedAt, entry.body.size(), entry.keepUntilMs});
    m_bodyBytes += entry.body.size();
}

void BoxCacheStore::forget(const QString &key) {
    const auto it = m_uses.constFind(key);
    if (it == m_uses.constEnd()) return;
    m_bodyBytes -= it->bodyBytes;
    m_uses.erase(it);
}

void BoxCacheStore::sweepIfDue(qint64 now) {
    // A clock that has gone back before the last sweep also triggers one.
    if (now - m_lastSweepMs >= m_limits.sweepIntervalMs || now < m_lastSweepMs) sweep();
}

void BoxCacheStore::sweep() {
    const qint64 now = m_clock();
    m_lastSweepMs = now;
    QList<QString> ended;
    for (auto it = m_uses.constBegin(); it != m_uses.constEnd(); ++it)
        if (it->keepUntilMs && *it->keepUntilMs <= now) ended.append(it.key());
    removeKeys(ended);
    // Compaction also runs when nothing ended but the box reports obsolete frames.
    if (m_box && m_box->isOpen() && (!ended.isEmpty() || m_box->obsoleteFrameCount() > 0)) compactBox();
}

void BoxCacheStore::evictOverLimits() {
    if (m_uses.size() <= m_limits.maxEntries && m_bodyBytes <= m_limits.maxBodyBytes) return;
    QList<std::pair<qint64, QString>> byUse;
    byUse.reserve(m_uses.size());
    for (auto it = m_uses.constBegin(); it != m_uses.constEnd(); ++it) byUse.append({it->lastUseMs, it.key()});
    // Sorted by last use, then address; with a limit of 2 entries and uses at 10, 20 and 30, only
    // the entry used at 10 goes.
    std::sort(byUse.begin(), byUse.end());
    qsizetype count = m_uses.size();
    qint64 bytes = m_bodyBytes;
    QList<QString> evicted;
    for (const auto &[usedAt, key] : byUse) {
        if (count <= m_limits.maxEntries && bytes <= m_limits.maxBodyBytes) break;
        evicted.append(key);
        --count;
        bytes -= m_uses.value(key).bodyBytes;
    }
    removeKeys(evicted);
}

void BoxCacheStore::removeKeys(const QList<QString> &keys) {
    if (keys.isEmpty()) return;
    // The index drops the keys even if the box removal below fails; a record left in the box is
    // indexed again by loadUses at the next opening.
    for (const QString &key : keys) forget(key);
    if (!(m_box && m_box->isOpen())) {
        for (const QString &key : keys) m_memory.remove(key);
        return;
    }
    QList<BoxKey> boxKeys;
    boxKeys.reserve(keys.size());
    for (const QString &key : keys) boxKeys.append(boxKeyOf(key));
    auto completion = std::make_shared<Completion>();
    runGuarded(m_box->removeAll(boxKeys), completion);
    logFailure("Removing answers", completion);
}

void BoxCacheStore::compactBox() {
    auto completion = std::make_shared<Completion>();
    // The box is captured by value, so it stays alive for the whole task.
    auto run = [](std::shared_ptr<Box> box) -> QCoro::Task<void> { co_await box->compact(); };
    runGuarded(run(m_box), completion);
    logFailure("Compacting the cache", completion);
}

std::optional<CacheEntry> BoxCacheStore::get(const QString &key) {
    const bool persistent = isPersistent();
    const qint64 now = m_clock();
    sweepIfDue(now);
    std::optional<CacheEntry> entry;
    if (persistent) {
        entry = CacheEntry::fromValue(m_box->get(boxKeyOf(key)));
        // A record under this hash that belongs to another address counts as a miss.
        if (entry && entry->key != key) entry.reset();
    } else {
        entry = m_memory.get(key);
    }
    const auto use = m_uses.find(key);
    // The max keeps a clock that went back from moving a use earlier.
    if (entry && use != m_uses.end()) use->lastUseMs = std::max(use->lastUseMs, now);
    return entry;
}

void BoxCacheStore::put(const CacheEntry &entry) {
    const bool persistent = isPersistent();
    const qint64 now = m_clock();
    sweepIfDue(now);
    if (!persistent) {
        m_memory.put(entry);
        note(entry, now);
    } else {
        engine::ValueMap record = entry.toValue().toMap();
        // The store time is written with the record, so after a restart loadUses knows this use.
        record.insert(kUsedAt, now);
        auto completion = std::make_shared<Completion>();
        runGuarded(m_box->put(boxKeyOf(entry.key), engine::Value(std::move(record))), completion);
        logFailure("Storing an answer", completion);
        // A failed write keeps the earlier record, if any.
        const std::optional<CacheEntry> kept = CacheEntry::fromValue(m_box->get(boxKeyOf(entry.key)));
        // A failed write keeps the earlier record with its earlier use time; a successful one
        // counts as used now.
        if (kept && kept->key == entry.key) note(*kept, completion->error.isEmpty() ? now : m_uses.value(entry.key).lastUseMs);
        else forget(entry.key);
    }
    // Eviction follows every store, so the entry just stored, being the latest used, is normally
    // the last to go.
    evictOverLimits();
}

void BoxCacheStore::remove(const QString &key) {
    // Called for its side effect: the box must be open before removeKeys chooses between box and
    // memory.
    isPersistent();
    removeKeys({key});
}

void BoxCacheStore::clear() {
    const bool persistent = isPersistent();
    // The index is reset before clearing, whichever storage is in use.
    m_uses.clear();
    m_bodyBytes = 0;
    if (!persistent) return m_memory.clear();
    auto completion = std::make_shared<Completion>();
    auto run = [](std::shared_ptr<Box> box) -> QCoro::Task<void> { co_await box->clear(); };
    runGuarded(run(m_box), completion);
    logFailure("Clearing the cache", completion);
}
