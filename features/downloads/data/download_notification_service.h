#pragma once

#include "core/platform/local_notifications_client.h"

#include <QSet>
#include <QString>

#include <QCoroTask>

// The local notifications of downloads: one progress notification per running download (low importance, a bar
// and a "Cancel" action carrying the download key), replaced in place, and one completion or failure notice in
// the slot beside it. One per process. Failures of the notification service are logged and swallowed.
class DownloadNotificationService {
public:
    static constexpr const char *kCancelAction = "cancel_download";

    static DownloadNotificationService &instance();

    // FNV-1a (32 bits) of the key's UTF-8, lowest 31 bits: the same in every process.
    static int getSafeNotificationId(const QString &key);
    // The slot of the completion or failure notice: the id plus 1, lowest 31 bits.
    static int completionNotificationId(const QString &key);

    QCoro::Task<void> showProgress(QString key, int percent, QString label);
    QCoro::Task<void> showCompleted(QString key, QString label);
    // Removes the progress notification and tells in the completion slot why the download failed.
    QCoro::Task<void> showFailed(QString key, QString label, QString reason);
    QCoro::Task<void> cancel(QString key);
    // Closes every notification this process has shown and shows none after (at exit).
    QCoro::Task<void> closeAll();

    // The notifications shown, as the service would build them (for tests and diagnostics).
    static LocalNotification progressNotification(const QString &key, int percent, const QString &label);
    static LocalNotification completedNotification(const QString &key, const QString &label);
    static LocalNotification failedNotification(const QString &key, const QString &label, const QString &reason);

private:
    DownloadNotificationService() = default;

    QSet<int> m_shown;
    bool m_closed = false;
};

// Answers the "Cancel" action of a progress notification: cancels the payload's task group and removes the
// notification. Anything else, or an empty payload, does nothing.
QCoro::Task<void> notificationTapBackground(NotificationActionEvent response);

// Routes the notification actions to notificationTapBackground for the life of the process, and closes the
// downloads' notifications when the application quits, before the quit goes on. Called once at start-up.
void subscribeDownloadNotificationActions();
