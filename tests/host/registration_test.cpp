// The host registers its services in the fixed order, on exactly the channels App's clients use.
#include "engine/registry.h"
#include "generated_plugin_registrant.h"

#include "core/platform/connectivity_client.h"
#include "core/platform/device_info_client.h"
#include "core/platform/local_notifications_client.h"
#include "core/platform/output_volume_client.h"
#include "core/platform/package_info_client.h"
#include "core/platform/screen_brightness_client.h"
#include "core/platform/screen_info_client.h"
#include "core/platform/secure_storage_client.h"
#include "core/platform/share_client.h"
#include "core/platform/sql_database_client.h"
#include "core/platform/url_launcher_client.h"
#include "core/platform/wake_lock_client.h"
#include "core/platform/window_manager_client.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>

// Registers every generated plugin against a real messenger, QML engine and window, then compares
// channelsByPlugin with this table. Plugin names must appear in exactly this order, while each
// plugin's channels are compared regardless of order.
TEST(HostRegistration, ServicesRegisterInOrderOnTheChannelsAppUses) {
    // Entries with an empty list (web_view, media_libraries, video_output) open no channel at all,
    // so only their place in the order is checked. Connectivity, local_notifications and
    // window_manager each open an event channel beside their method channel.
    const QList<QPair<QString, QStringList>> expected = {
        {"connectivity", {ConnectivityClient::kChannel, ConnectivityClient::kEventChannel}},
        {"device_info", {DeviceInfoClient::kChannel}},
        {"web_view", {}},
        {"local_notifications", {NotificationsClient::kChannel, NotificationsClient::kEventChannel}},
        {"secure_storage", {SecureStorageClient::kChannel}},
        {"output_volume", {OutputVolumeClient::kChannel}},
        {"media_libraries", {}},
        {"video_output", {}},
        {"package_info", {PackageInfoClient::kChannel}},
        {"screen_brightness", {ScreenBrightnessClient::kChannel}},
        {"screen_info", {ScreenInfoClient::kChannel}},
        {"share", {ShareClient::kChannel}},
        {"sql_database", {SqlDatabaseClient::kChannel}},
        {"url_launcher", {UrlLauncherClient::kChannel}},
        {"wake_lock", {WakeLockClient::kChannel}},
        {"window_manager", {WindowManagerClient::kChannel, WindowManagerClient::kEventChannel}},
    };

    // The registry is given the messenger, QML engine and window that plugins register on; all
    // four live only for this test.
    engine::Messenger messenger;
    QQmlEngine qml;
    QQuickWindow window;
    engine::ServiceRegistry registry(&messenger, &qml, &window);
    RegisterGeneratedPlugins(&registry);

    const auto actual = registry.channelsByPlugin();
    // The size check aborts first, so the indexed loop below never reads past the end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A name mismatch reports its position, so one service out of place shows where the order
        // broke.
        EXPECT_EQ(actual[i].first, expected[i].first) << "position " << i;
        QStringList actualChannels = actual[i].second;
        QStringList expectedChannels = expected[i].second;
        // Sorting both lists makes the comparison ignore the order in which a service opens its
        // channels.
        actualChannels.sort();
        expectedChannels.sort();
        EXPECT_EQ(actualChannels, expectedChannels) << qPrintable(expected[i].first);
    }
}
