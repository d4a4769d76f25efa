/*
 * Fetches a description of the running system from the host's device information service in a
 * single call.
 */
#include "core/platform/device_info_client.h"

#include "service_call.h"

QCoro::Task<DeviceInfo> DeviceInfoClient::getInfo() {
    const engine::Value v = co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("getInfo"));
    DeviceInfo info;
    // Each of the seven fields is read by key and converted to text; the kinds in the answer are
    // not checked here.
    info.osName = v["osName"].toString();
    info.osVersion = v["osVersion"].toString();
    info.prettyName = v["prettyName"].toString();
    info.kernelName = v["kernelName"].toString();
    info.kernelVersion = v["kernelVersion"].toString();
    info.architecture = v["architecture"].toString();
    info.hostName = v["hostName"].toString();
    co_return info;
}
