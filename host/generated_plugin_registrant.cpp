/*
 * Gives each native service its own registrar from the engine's registry, asked for by a fixed
 * name, and lets that service install its channel handlers on it. Registration is a single pass
 * that runs when called and keeps no state of its own.
 */
#include "generated_plugin_registrant.h"

#include "services/connectivity.h"
#include "services/device_info.h"
#include "services/web_view.h"
#include "services/local_notifications.h"
#include "services/secure_storage.h"
#include "services/output_volume.h"
#include "services/video_output.h"
#include "services/package_info.h"
#include "services/screen_brightness.h"
#include "services/screen_info.h"
#include "services/share.h"
#include "services/sql_database.h"
#include "services/url_launcher.h"
#include "services/wake_lock.h"
#include "services/window_manager.h"

#include "engine/registry.h"

// Each name is asked for once. The calls run top to bottom, so services are set up in exactly this
// order; moving a line changes when its registrar is requested relative to the others.
void RegisterGeneratedPlugins(engine::PluginRegistry *registry) {
    host::registerConnectivity(registry->registrarForPlugin(QStringLiteral("connectivity")));
    host::registerDeviceInfo(registry->registrarForPlugin(QStringLiteral("device_info")));
    host::registerWebView(registry->registrarForPlugin(QStringLiteral("web_view")));
    host::registerLocalNotifications(registry->registrarForPlugin(QStringLiteral("local_notifications")));
    host::registerSecureStorage(registry->registrarForPlugin(QStringLiteral("secure_storage")));
    host::registerOutputVolume(registry->registrarForPlugin(QStringLiteral("output_volume")));
    // Its registrar is requested; the media libraries register nothing.
    registry->registrarForPlugin(QStringLiteral("media_libraries"));
    host::registerVideoOutput(registry->registrarForPlugin(QStringLiteral("video_output")));
    host::registerPackageInfo(registry->registrarForPlugin(QStringLiteral("package_info")));
    host::registerScreenBrightness(registry->registrarForPlugin(QStringLiteral("screen_brightness")));
    host::registerScreenInfo(registry->registrarForPlugin(QStringLiteral("screen_info")));
    host::registerShare(registry->registrarForPlugin(QStringLiteral("share")));
    host::registerSqlDatabase(registry->registrarForPlugin(QStringLiteral("sql_database")));
    host::registerUrlLauncher(registry->registrarForPlugin(QStringLiteral("url_launcher")));
    host::registerWakeLock(registry->registrarForPlugin(QStringLiteral("wake_lock")));
    // A service that installs handlers on the same channel name as an earlier one depends on the
    // registry's handling of duplicates, which is not decided here.
    host::registerWindowManager(registry->registrarForPlugin(QStringLiteral("window_manager")));
}
