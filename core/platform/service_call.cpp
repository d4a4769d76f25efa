/*
 * Holds the shared plumbing of the platform clients. callService and listenService reach the
 * engine's messenger and turn its answers and events into values and PlatformError. requireNumber
 * and requireBool check single fields of an answer. Both channel functions need EngineHost to
 * provide a messenger and otherwise raise code "missing".
 */
#include "core/platform/service_call.h"

#include "engine_host.h"

namespace platform {

namespace {

PlatformError missingEngine() {
    return PlatformError(QStringLiteral("App runs without the engine's channels."), QStringLiteral("missing"));
}

}  // namespace

QCoro::Task<engine::Value> callService(QString channel, QString method, engine::Value arguments) {
    engine::Messenger *messenger = EngineHost::messenger();
    if (!messenger) throw missingEngine();
    const engine::MethodResponse response = co_await messenger->call(channel, method, arguments);
    switch (response.kind) {
    case engine::MethodResponse::Kind::Success:
        co_return response.result;
    case engine::MethodResponse::Kind::Error:
        // An error answer with an empty code is reported as "error", the same default that
        // PlatformError uses.
        throw PlatformError(response.message, response.code.isEmpty() ? QStringLiteral("error") : response.code);
    case engine::MethodResponse::Kind::NotImplemented:
        // Breaks out so the not-implemented error below is raised; a kind outside the listed cases
        // also ends there.
        break;
    }
    throw PlatformError(QStringLiteral("%1 on %2 is not implemented by the host.").arg(method, channel),
                        QStringLiteral("not-implemented"));
}

engine::Subscription listenService(const QString &channel, std::function<void(const engine::Value &)> onEvent,
                                   std::function<void(const PlatformError &)> onError) {
    engine::Messenger *messenger = EngineHost::messenger();
    if (!messenger) throw missingEngine();
    // The callbacks are moved into the listener. An empty onEvent or onError is skipped, and Done
    // events are ignored.
    return messenger->listen(channel, {}, [onEvent = std::move(onEvent), onError = std::move(onError)](
                                              const engine::StreamEvent &event) {
        switch (event.kind) {
        case engine::StreamEvent::Kind::Data:
            if (onEvent) onEvent(event.data);
            break;
        case engine::StreamEvent::Kind::Error:
            if (onError) onError(PlatformError(event.message, event.code));
            break;
        case engine::StreamEvent::Kind::Done:
            break;
        }
    });
}

double requireNumber(const engine::Value &map, const char *key) {
    // Only the field must be a number; `map` itself is not checked to be a map.
    const engine::Value v = map[key];
    if (!v.isNumber())
        throw PlatformError(QStringLiteral("The answer has no number \"%1\".").arg(QLatin1String(key)),
                            QStringLiteral("bad-answer"));
    return v.toDouble();
}

bool requireBool(const engine::Value &value) {
    if (!value.isBool()) throw PlatformError(QStringLiteral("The answer is not a boolean."), QStringLiteral("bad-answer"));
    return value.toBool();
}

}  // namespace platform
