/*
 * All three calls go through callWakeLock, which needs a running engine messenger and sends the
 * method on kChannel. It turns an error answer or a not-implemented answer into PlatformError, so
 * callers see a single exception type. isEnabled also requires a boolean answer.
 */
#include "core/platform/wake_lock_client.h"

#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "engine/channels.h"

namespace {

QCoro::Task<engine::Value> callWakeLock(QString method) {
    engine::Messenger *messenger = EngineHost::messenger();
    // Without a messenger nothing is sent, and the code "unavailable" tells this apart from a
    // host-side error, whose own message and code are passed on unchanged.
    if (!messenger) throw PlatformError(QString::fromLatin1("The engine is not running."), QString::fromLatin1("unavailable"));
    const engine::MethodResponse r = co_await messenger->call(QString::fromLatin1(WakeLockClient::kChannel), method);
    if (r.isError()) throw PlatformError(r.message, r.code);
    if (r.isNotImplemented())
        throw PlatformError(QString::fromLatin1("The wake lock does not offer \"%1\".").arg(method),
                            QString::fromLatin1("not-implemented"));
    co_return r.result;
}

}  // namespace

QCoro::Task<void> WakeLockClient::enable() { co_await callWakeLock(QString::fromLatin1("enable")); }

QCoro::Task<void> WakeLockClient::disable() { co_await callWakeLock(QString::fromLatin1("disable")); }

QCoro::Task<bool> WakeLockClient::isEnabled() {
    const engine::Value value = co_await callWakeLock(QString::fromLatin1("isEnabled"));
    if (!value.isBool())
        throw PlatformError(QString::fromLatin1("The wake lock answered something other than a flag."), QString::fromLatin1("failed"));
    co_return value.toBool();
}
