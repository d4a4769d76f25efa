// Package information, device information and screen brightness, through App's clients.
#include "service_rig.h"

#include "core/platform/device_info_client.h"
#include "core/platform/package_info_client.h"
#include "core/platform/screen_brightness_client.h"
#include "host/services/device_info.h"
#include "host/services/package_info.h"
#include "host/services/screen_brightness.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSysInfo>

using testsupport::ServiceRig;
using testsupport::settle;

namespace {

TEST(PackageInfo, AnswersTheProjectVersionAndBuildNumber) {
    ServiceRig rig(host::registerPackageInfo, QStringLiteral("package_info"));
    const PackageInfo info = ZEN_AWAIT_OK(PackageInfoClient::getAll());
    // The version must equal the build-time TEST_PROJECT_VERSION and also have exactly three
    // dotted numbers, such as "1.4.2"; a fourth part or any suffix fails.
    EXPECT_EQ(info.version, QStringLiteral(TEST_PROJECT_VERSION));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(info.version).hasMatch());
    EXPECT_EQ(info.buildNumber, QStringLiteral(TEST_BUILD_NUMBER));
    EXPECT_EQ(info.appName, QStringLiteral("Zentaphor"));
    EXPECT_FALSE(info.packageName.isEmpty());
}

// Every client call settles with a "not-implemented" error, and so does any method name sent
// straight to the channel.
TEST(ScreenBrightness, EveryCallIsNotImplemented) {
    ServiceRig rig(host::registerScreenBrightness, QStringLiteral("screen_brightness"));
    const auto current = settle(ScreenBrightnessClient::current());
    const auto set = settle(ScreenBrightnessClient::setBrightness(0.5));
    const auto reset = settle(ScreenBrightnessClient::resetBrightness());
    // Looping over pointers to the three error optionals lets one pair of checks cover all three
    // calls.
    for (const auto *error : {&current.error, &set.error, &reset.error}) {
        ASSERT_TRUE(error->has_value());
        EXPECT_EQ((*error)->code(), QStringLiteral("not-implemented"));
    }
    EXPECT_TRUE(rig.invoke(ScreenBrightnessClient::kChannel, "anything").isNotImplemented());
}

TEST(DeviceInfo, AnswersSystemFactsAndNoMachineIdentifiers) {
    ServiceRig rig(host::registerDeviceInfo, QStringLiteral("device_info"));
    const DeviceInfo info = ZEN_AWAIT_OK(DeviceInfoClient::getInfo());
    // The kernel name is expected in lower case, exactly "linux".
    EXPECT_EQ(info.kernelName, QStringLiteral("linux"));
    EXPECT_FALSE(info.kernelVersion.isEmpty());
    EXPECT_FALSE(info.architecture.isEmpty());

    // The raw invoke bypasses the client, so the full JSON answer is searched, including fields
    // the client would not read.
    const auto raw = rig.invoke(DeviceInfoClient::kChannel, "getInfo");
    ASSERT_TRUE(raw.ok());
    const QByteArray answer = raw.result.toJsonText();
    for (const QByteArray &id : {QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()}) {
        // An empty identifier would match any text, so it is skipped rather than reported as
        // exposed.
        if (!id.isEmpty()) {
            EXPECT_FALSE(answer.contains(id)) << "identifier exposed: " << id.constData();
        }
    }
    // There is no method that hands out a machine identifier.
    EXPECT_TRUE(rig.invoke(DeviceInfoClient::kChannel, "getMachineId").isNotImplemented());
}

}  // namespace
