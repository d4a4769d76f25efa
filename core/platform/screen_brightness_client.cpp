/*
 * Sends the three brightness requests through a local helper that fills in the channel. current
 * requires a numeric answer, setBrightness passes the value under "brightness", and
 * resetBrightness sends no arguments.
 */
#include "core/platform/screen_brightness_client.h"

#include "service_call.h"

namespace {

// Returns callService's task directly instead of awaiting it, so this helper is not itself a
// coroutine.
QCoro::Task<engine::Value> call(const char *method, engine::Value arguments = {}) {
    return platform::callService(QString::fromLatin1(ScreenBrightnessClient::kChannel), QString::fromLatin1(method),
                                 std::move(arguments));
}

}  // namespace

QCoro::Task<double> ScreenBrightnessClient::current() {
    const engine::Value v = co_await call("current");
    if (!v.isNumber()) throw PlatformError(QStringLiteral("The brightness is not a number."), QStringLiteral("bad-answer"));
    co_return v.toDouble();
}

QCoro::Task<void> ScreenBrightnessClient::setBrightness(double brightness) {
    engine::ValueMap args;
    args.insert(QStringLiteral("brightness"), brightness);
    co_await call("setBrightness", args);
}

QCoro::Task<void> ScreenBrightnessClient::resetBrightness() { co_await call("resetBrightness"); }
