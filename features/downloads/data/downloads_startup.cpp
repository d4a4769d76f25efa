/*
 * Runs the downloads' start-up steps in order: it first clears the unfinished files an earlier run
 * left in the media folder, logging how many were removed, and then subscribes to the notification
 * actions.
 */
#include "features/downloads/data/downloads_startup.h"

#include "core/downloads/background_download_manager.h"
#include "core/services/media_folder.h"
#include "features/downloads/data/download_notification_service.h"

#include <QLoggingCategory>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcDownloadNotifications)

void startDownloadServices() {
    // Any std::exception here is swallowed, so the subscription below always runs.
    try {
        const int removed = BackgroundDownloadManager::removeLeftovers(MediaFolder::path());
        if (removed > 0)
            qCDebug(lcDownloadNotifications).noquote()
                << "[DirectDownloader] Removed" << removed << "unfinished files of an earlier run";
    } catch (const std::exception &) {
        // No media folder yet: nothing was left.
    }
    subscribeDownloadNotificationActions();
}
