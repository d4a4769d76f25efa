#include "secure_storage_client.h"

#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "engine/channels.h"

// Coroutine bodies here avoid QStringLiteral and braced lists: g++ 12 miscompiles both inside coroutines
// ("array used as initializer"). Arguments are built by the plain functions below.
namespace {

QCoro::Task<engine::Value> callKeyStore(QString method, engine::Value args) {
    engine::Messenger *messenger = EngineHost::messenger();
    if (!messenger) throw PlatformError(QString::fromLatin1("The engine is not running."), QString::fromLatin1("unavailable"));
    const engine::MethodResponse r = co_await messenger->call(QString::fromLatin1(SecureStorageClient::kChannel), method, args);
    if (r.isError()) throw PlatformError(r.message, r.code);
    if (r.isNotImplemented())
        throw PlatformError(QString::fromLatin1("The key store does not offer \"%1\".").arg(method),
                            QString::fromLatin1("not-implemented"));
    co_return r.result;
}

engine::Value keyArgument(const QString &key) { return engine::ValueMap{{QStringLiteral("key"), key}}; }

engine::Value writeArguments(const QString &key, const QString &value) {
    return engine::ValueMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

}  // namespace

QCoro::Task<std::optional<QString>> SecureStorageClient::read(const QString &key) {
    const engine::Value value = co_await callKeyStore(QString::fromLatin1("read"), keyArgument(key));
    if (value.isNull()) co_return std::nullopt;
    // Anything but text or null is a fault of the store, never "no value".
    if (!value.isString())
        throw PlatformError(QString::fromLatin1("The key store answered something other than text."),
                            QString::fromLatin1("failed"));
    co_return value.toString();
}

QCoro::Task<void> SecureStorageClient::write(const QString &key, const QString &value) {
    co_await callKeyStore(QString::fromLatin1("write"), writeArguments(key, value));
}

QCoro::Task<void> SecureStorageClient::remove(const QString &key) {
    co_await callKeyStore(QString::fromLatin1("delete"), keyArgument(key));
}
