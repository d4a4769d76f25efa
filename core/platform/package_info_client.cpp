/*
 * Fetches the host's package information in one call and copies its four text fields into a
 * PackageInfo.
 */
#include "core/platform/package_info_client.h"

#include "service_call.h"

QCoro::Task<PackageInfo> PackageInfoClient::getAll() {
    const engine::Value v = co_await platform::callService(QString::fromLatin1(kChannel), QStringLiteral("getAll"));
    // Only version is checked; the other three fields are copied without a check.
    if (!v["version"].isString())
        throw PlatformError(QStringLiteral("The package information has no version."), QStringLiteral("bad-answer"));
    PackageInfo info;
    info.appName = v["appName"].toString();
    info.packageName = v["packageName"].toString();
    info.version = v["version"].toString();
    info.buildNumber = v["buildNumber"].toString();
    co_return info;
}
