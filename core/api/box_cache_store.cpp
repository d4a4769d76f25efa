#include "box_cache_store.h"

#include "core/api/api_log.h"
#include "core/services/box.h"

#include <QCryptographicHash>

namespace {

// The box completes its operations on the calling loop without suspending; the task is still awaited so a
// failure is caught here instead of being lost with the task.
struct Completion {
    bool done = false;
    QString error;
};

QCoro::Task<void> runGuarded(QCoro::Task<void> task, std::shared_ptr<Completion> completion) {
    try {
        co_await task;
    } catch (const std::exception &e) {
        completion->error = QString::fromUtf8(e.what());
    }
    completion->done = true;
}

QCoro::Task<void> openInto(QString name, BoxOpenOptions options, std::shared_ptr<std::shared_ptr<Box>> out) {
    *out = co_await Boxes::open(std::move(name), std::move(options));
}

void logFailure(const char *what, const std::shared_ptr<Completion> &c) {
    if (!c->error.isEmpty()) qCDebug(lcApi) << "[BoxCacheStore]" << what << "failed:" << c->error;
}

}  // namespace

BoxCacheStore::BoxCacheStore(std::function<QString()> directory, QString boxName)
    : m_directory(std::move(directory)), m_boxName(std::move(boxName)) {}

BoxCacheStore::~BoxCacheStore() = default;

QString BoxCacheStore::boxKeyOf(const QString &key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void BoxCacheStore::ensureOpen() {
    if (m_tried) return;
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
    if (completion->done && completion->error.isEmpty() && *box) {
        m_box = *box;
    } else {
        logFailure("Opening the cache box", completion);
        qCDebug(lcApi) << "[BoxCacheStore] Answers are cached in memory";
    }
}

bool BoxCacheStore::isPersistent() {
    ensureOpen();
    return m_box && m_box->isOpen();
}

std::optional<CacheEntry> BoxCacheStore::get(const QString &key) {
    if (!isPersistent()) return m_memory.get(key);
    std::optional<CacheEntry> entry = CacheEntry::fromValue(m_box->get(boxKeyOf(key)));
    if (entry && entry->key != key) return std::nullopt;
    return entry;
}

void BoxCacheStore::put(const CacheEntry &entry) {
    if (!isPersistent()) return m_memory.put(entry);
    auto completion = std::make_shared<Completion>();
    runGuarded(m_box->put(boxKeyOf(entry.key), entry.toValue()), completion);
    logFailure("Storing an answer", completion);
}

void BoxCacheStore::remove(const QString &key) {
    if (!isPersistent()) return m_memory.remove(key);
    auto completion = std::make_shared<Completion>();
    runGuarded(m_box->remove(boxKeyOf(key)), completion);
    logFailure("Removing an answer", completion);
}

void BoxCacheStore::clear() {
    if (!isPersistent()) return m_memory.clear();
    auto completion = std::make_shared<Completion>();
    auto run = [](std::shared_ptr<Box> box) -> QCoro::Task<void> { co_await box->clear(); };
    runGuarded(run(m_box), completion);
    logFailure("Clearing the cache", completion);
}
