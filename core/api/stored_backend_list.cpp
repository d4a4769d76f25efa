/*
 * Implements the non-template helpers of StoredBackendList. They check an answer's envelope, fetch
 * through the client with the list's own cache options, read the stored copy back, and write a new
 * copy in the background. The write runs as a detached coroutine, so a failed write is only logged
 * and never reaches the caller.
 */
#include "core/api/stored_backend_list.h"

#include "core/services/box.h"
#include "engine/json.h"

namespace {

// Arguments are taken by value so the coroutine owns its own copies after keep has returned.
QCoro::Task<void> store(QString boxName, QString cacheKey, engine::Value list, const QLoggingCategory &category,
                        QString owner) {
    std::exception_ptr failure;
    try {
        const std::shared_ptr<Box> box = Boxes::box(boxName);
        co_await box->put(BoxKey(cacheKey), std::move(list));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCDebug(category).noquote() << QStringLiteral("[%1] Error saving to Hive:").arg(owner) << describeFailure(failure);
}

}  // namespace

std::optional<engine::Value> StoredBackendList::listOf(const engine::Value &answer, const QString &field) {
    // Only an answer whose success compares equal to true passes; a missing or null list then
    // becomes an empty list, while any other value is returned whatever its kind.
    if (!answer.isMap() || answer["success"] != engine::Value(true)) return std::nullopt;
    const engine::Value list = answer[field];
    return list.isNull() ? engine::Value(engine::ValueList()) : list;
}

QCoro::Task<std::optional<engine::Value>> StoredBackendList::fetchList(ApiClient &client) const {
    ApiRequestOptions options;
    options.cache = cache;
    const ApiResponse response = co_await client.get(endpoint, QueryParameters(), options);
    std::optional<engine::Value> list = listOf(response.data, field);
    if (!list)
        qCDebug(category).noquote() << QStringLiteral("[%1] The answer is not marked successful; using the stored %2")
                                           .arg(QLatin1String(owner), QLatin1String(what));
    co_return list;
}

std::optional<engine::Value> StoredBackendList::storedList() const {
    const engine::Value stored = Boxes::box(boxName)->get(BoxKey(cacheKey));
    // A null value from the box means nothing is stored.
    if (stored.isNull()) return std::nullopt;
    // Plain JSON data, as any other answer.
    return engine::json::parse(engine::json::serialize(stored));
}

void StoredBackendList::keep(engine::Value list) const {
    // The returned task is discarded, so the caller does not wait for the write.
    static_cast<void>(store(boxName, cacheKey, std::move(list), category, QLatin1String(owner)));
}

void StoredBackendList::logFailure(const char *doing, std::exception_ptr error) const {
    // The line reads "[owner] doing what:" followed by the failure, e.g. "Error fetching" plus the
    // list's name.
    qCDebug(category).noquote() << QStringLiteral("[%1] %2 %3:").arg(QLatin1String(owner), QLatin1String(doing),
                                                                    QLatin1String(what))
                                << describeFailure(error);
}
