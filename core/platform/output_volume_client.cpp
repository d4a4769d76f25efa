/*
 * Forwards volume reads and writes to the host's output-volume channel through callService.
 * getVolume refuses a non-numeric answer with "bad-answer", and setVolume sends the value under
 * "volume".
 */
#include "core/platform/output_volume_client.h"

#include "service_call.h"

QCoro::Task<double> OutputVolumeClient::getVolume() {
    const engine::Value v = co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("getVolume"));
    if (!v.isNumber()) throw PlatformError(QStringLiteral("The volume is not a number."), QStringLiteral("bad-answer"));
    co_return v.toDouble();
}

QCoro::Task<void> OutputVolumeClient::setVolume(double volume) {
    engine::ValueMap args;
    args.insert(QStringLiteral("volume"), volume);
    co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("setVolume"), args);
}
