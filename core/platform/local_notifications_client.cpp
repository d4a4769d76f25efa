/*
 * Sends show and cancel requests to the host's notification service and listens for action
 * presses. Every request goes through callNotifications. It turns a missing engine, an error
 * answer or an unimplemented method into PlatformError, and otherwise yields the result. Argument
 * maps are built by plain functions outside the coroutines, so the coroutines only build names
 * with fromLatin1 and await.
 */
#include "core/platform/local_notifications_client.h"

#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"

#include <limits>

// Coroutine bodies here avoid QStringLiteral and braced lists: g++ 12 miscompiles both inside coroutines
// ("array used as initializer"). Arguments are built by the plain functions below.
namespace {

QCoro::Task<engine::Value> callNotifications(QString method, engine::Value args) {
    engine::Messenger *messenger = EngineHost::messenger();
    // Checked on each call, so a request made before the engine is set fails with the code
    // "unavailable".
    if (!messenger) throw PlatformError(QString::fromLatin1("The engine is not running."), QString::fromLatin1("unavailable"));
    const engine::MethodResponse r = co_await messenger->call(QString::fromLatin1(NotificationsClient::kChannel), method, args);
    // An error answer keeps the host's message and code. It is tested before not-implemented.
    if (r.isError()) throw PlatformError(r.message, r.code);
    if (r.isNotImplemented())
        throw PlatformError(QString::fromLatin1("Notifications do not offer \"%1\".").arg(method),
                            QString::fromLatin1("not-implemented"));
    co_return r.result;
}

engine::Value showArguments(const LocalNotification &n) {
    engine::ValueMap args{{QStringLiteral("id"), n.id},
                          {QStringLiteral("title"), n.title},
                          {QStringLiteral("body"), n.body},
                          {QStringLiteral("payload"), n.payload}};
    // Any importance other than Low or High sends no "importance" key.
    if (n.importance == NotificationImportance::Low) args.insert(QStringLiteral("importance"), QStringLiteral("low"));
    if (n.importance == NotificationImportance::High) args.insert(QStringLiteral("importance"), QStringLiteral("high"));
    // progress and action are sent only when set, so their absence reaches the host as a missing
    // key.
    if (n.progress) args.insert(QStringLiteral("progress"), *n.progress);
    if (n.action)
        args.insert(QStringLiteral("action"),
                    engine::ValueMap{{QStringLiteral("key"), n.action->key}, {QStringLiteral("label"), n.action->label}});
    return args;
}

engine::Value idArgument(int id) { return engine::ValueMap{{QStringLiteral("id"), id}}; }

}  // namespace

QCoro::Task<void> NotificationsClient::show(LocalNotification notification) {
    // The service's result is awaited for its errors and then discarded.
    co_await callNotifications(QString::fromLatin1("show"), showArguments(notification));
}

QCoro::Task<void> NotificationsClient::cancel(int id) {
    co_await callNotifications(QString::fromLatin1("cancel"), idArgument(id));
}

QCoro::Task<void> NotificationsClient::cancelAll() {
    // cancelAll sends a null Value as its arguments.
    co_await callNotifications(QString::fromLatin1("cancelAll"), engine::Value());
}

engine::Subscription NotificationsClient::onAction(std::function<void(const NotificationActionEvent &)> handler) {
    engine::Messenger *messenger = EngineHost::messenger();
    // Without an engine or a handler, nothing is listened to and an empty Subscription is
    // returned.
    if (!messenger || !handler) return {};
    return messenger->listen(QString::fromLatin1(kEventChannel), {}, [handler = std::move(handler)](const engine::StreamEvent &e) {
        if (e.kind != engine::StreamEvent::Kind::Data) return;
        const engine::Value id = e.data["id"];
        // Non-data events, and events whose id is not an integer within int's range, are dropped,
        // so the narrowing cast below cannot wrap.
        if (!id.isInt() || id.toInt() < std::numeric_limits<int>::min() || id.toInt() > std::numeric_limits<int>::max())
            return;
        handler(NotificationActionEvent{int(id.toInt()), e.data["actionKey"].toString(), e.data["payload"].toString()});
    });
}
