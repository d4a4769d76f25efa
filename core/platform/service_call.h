#pragma once

#include "platform_error.h"

#include "engine/channels.h"
#include "engine/value.h"

#include <QString>

#include <QCoroTask>

#include <functional>

namespace platform {

// Calls a method of a host service and answers its result. Raises PlatformError with the service's code and
// message on an error answer, with code "not-implemented" when the service has no such method, and with code
// "missing" when App runs without an engine.
QCoro::Task<engine::Value> callService(QString channel, QString method, engine::Value arguments = {});

// Listens to an event channel of a host service. `onError` (optional) receives the stream's error events.
// Raises PlatformError with code "missing" when App runs without an engine.
engine::Subscription listenService(const QString &channel, std::function<void(const engine::Value &)> onEvent,
                                   std::function<void(const PlatformError &)> onError = {});

// Reads of answers, raising PlatformError with code "bad-answer" when a field is missing or of another type.
double requireNumber(const engine::Value &map, const char *key);
bool requireBool(const engine::Value &value);

}  // namespace platform
