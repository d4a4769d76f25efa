/*
 * Shows, replaces and removes the downloads' local notifications through NotificationsClient, with
 * ids hashed from download keys, and closes what is left when the application quits. Every show or
 * removal goes through showQuietly or cancelQuietly, which log the client's std::exception
 * failures instead of passing them on. The singleton records each id it shows in m_shown, and once
 * closeAll has run, m_closed stops any further show. subscribeDownloadNotificationActions connects
 * the quit hook only when a QCoreApplication already exists; a "Cancel" tap reaches
 * notificationTapBackground, which cancels the task group named in the payload.
 */
#include "features/downloads/data/download_notification_service.h"

#include "core/downloads/background_download_manager.h"

#include "engine/closing_writes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>
#include <vector>

// Defined here and declared again in downloads_startup.cpp, so the start-up lines log under this
// category too.
Q_LOGGING_CATEGORY(lcDownloadNotifications, "zentaphor.downloads.notifications")

// Coroutine bodies here build no QStringLiteral or braced list (g++ 12 miscompiles both inside coroutines).
namespace {

void logLine(const QString &line) { qCDebug(lcDownloadNotifications).noquote() << line; }

// The notification is taken by value, so the coroutine owns its copy across the suspension.
QCoro::Task<void> showQuietly(LocalNotification notification) {
    QString failure;
    try {
        // Any std::exception from the client is caught and logged after the try, so awaiting this
        // task never raises one.
        co_await NotificationsClient::show(notification);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) logLine(QString::fromLatin1("[NotificationService] Could not show: ") + failure);
}

QCoro::Task<void> cancelQuietly(int id) {
    QString failure;
    try {
        co_await NotificationsClient::cancel(id);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) logLine(QString::fromLatin1("[NotificationService] Could not remove: ") + failure);
}

// How long quitting waits for the notification service to take the closes.
constexpr int kCloseAtQuitMs = 3000;

// done is shared with closeAllBeforeExit so the task can report completion even after that
// function has returned. The QPointer becomes null once the loop is destroyed, so a late finish
// never quits a dead loop.
QCoro::Task<void> closeAllThenQuit(std::shared_ptr<bool> done, QPointer<QEventLoop> loop) {
    // Held for the whole close.
    const engine::ClosingWrite write;
    co_await DownloadNotificationService::instance().closeAll();
    *done = true;
    if (loop) loop->quit();
}

// The application's loop has ended: runs one of its own until every close has been answered (or for a short
// while at most), so that no notification outlives the process with a dead "Cancel" button.
void closeAllBeforeExit() {
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    // A QCoro task runs up to its first suspension before this call returns, so the result is
    // discarded and the task resumes on its own.
    static_cast<void>(closeAllThenQuit(done, QPointer<QEventLoop>(&loop)));
    // Everything closed without suspending (for example, nothing was shown): no loop is needed.
    if (*done) return;
    QTimer::singleShot(kCloseAtQuitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

DownloadNotificationService &DownloadNotificationService::instance() {
    // Built at the first call; the private constructor allows no other instance.
    static DownloadNotificationService service;
    return service;
}

int DownloadNotificationService::getSafeNotificationId(const QString &key) {
    quint32 hash = 2166136261u;
    for (const char byte : key.toUtf8()) {
        // The quint8 cast keeps bytes above 0x7f from sign-extending into the hash.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // Dropping the top bit keeps the id a non-negative int.
    return int(hash & 0x7fffffffu);
}

int DownloadNotificationService::completionNotificationId(const QString &key) {
    // The addition is done unsigned and then masked, so the largest id wraps: 0x7fffffff plus 1
    // gives 0.
    return int((quint32(getSafeNotificationId(key)) + 1u) & 0x7fffffffu);
}

LocalNotification DownloadNotificationService::progressNotification(const QString &key, int percent,
                                                                    const QString &label) {
    LocalNotification n;
    n.id = getSafeNotificationId(key);
    n.title = QStringLiteral("Downloading ") + label;
    n.body = QString::number(percent) + QStringLiteral("% completed");
    // Only the bar is clamped; the body shows the percent as given, so 120 reads "120% completed"
    // with a full bar.
    n.progress = qBound(0, percent, 100);
    n.action = NotificationAction{QString::fromLatin1(kCancelAction), QStringLiteral("Cancel")};
    // The key as payload lets notificationTapBackground know which task group to cancel.
    n.payload = key;
    n.importance = NotificationImportance::Low;
    return n;
}

LocalNotification DownloadNotificationService::completedNotification(const QString &key, const QString &label) {
    LocalNotification n;
    n.id = completionNotificationId(key);
    n.title = QStringLiteral("Download Complete");
    n.body = label + QStringLiteral(" is ready for offline playback");
    n.importance = NotificationImportance::High;
    return n;
}

LocalNotification DownloadNotificationService::failedNotification(const QString &key, const QString &label,
                                                                  const QString &reason) {
    LocalNotification n;
    n.id = completionNotificationId(key);
    n.title = QStringLiteral("Download Failed");
    // An empty reason leaves just the label, with no trailing ": ".
    n.body = reason.isEmpty() ? label : label + QStringLiteral(": ") + reason;
    n.importance = NotificationImportance::High;
    return n;
}

QCoro::Task<void> DownloadNotificationService::showProgress(QString key, int percent, QString label) {
    if (m_closed) co_return;
    const LocalNotification n = progressNotification(key, percent, label);
    // The id is recorded before the show is awaited, so a closeAll that starts meanwhile still
    // cancels it.
    m_shown.insert(n.id);
    co_await showQuietly(n);
}

QCoro::Task<void> DownloadNotificationService::showCompleted(QString key, QString label) {
    if (m_closed) co_return;
    const int id = getSafeNotificationId(key);
    // The progress notification is removed before the notice appears in the next slot, so the two
    // are never shown together.
    m_shown.remove(id);
    co_await cancelQuietly(id);
    const LocalNotification n = completedNotification(key, label);
    m_shown.insert(n.id);
    co_await showQuietly(n);
}

QCoro::Task<void> DownloadNotificationService::showFailed(QString key, QString label, QString reason) {
    if (m_closed) co_return;
    const int id = getSafeNotificationId(key);
    m_shown.remove(id);
    co_await cancelQuietly(id);
    const LocalNotification n = failedNotification(key, label, reason);
    m_shown.insert(n.id);
    co_await showQuietly(n);
}

QCoro::Task<void> DownloadNotificationService::cancel(QString key) {
    const int id = getSafeNotificationId(key);
    // Unlike the shows, this runs even after closeAll.
    m_shown.remove(id);
    co_await cancelQuietly(id);
}

QCoro::Task<void> DownloadNotificationService::closeAll() {
    // Set first, so any show that starts after this adds nothing new.
    m_closed = true;
    const QList<int> ids = m_shown.values();
    // The ids are copied and the set is cleared before the first await, so shows that end during
    // the closes cannot change the loop.
    m_shown.clear();
    // All asked for at once: the host takes them in turn.
    std::vector<QCoro::Task<void>> closes;
    for (const int id : ids) closes.push_back(cancelQuietly(id));
    for (QCoro::Task<void> &close : closes) co_await std::move(close);
}

QCoro::Task<void> notificationTapBackground(NotificationActionEvent response) {
    // Any other action, or a "Cancel" with no key, is ignored.
    if (response.actionKey != QLatin1String(DownloadNotificationService::kCancelAction) || response.payload.isEmpty())
        co_return;
    logLine(QString::fromLatin1("[NotificationService] Cancelling group: ") + response.payload);
    co_await BackgroundDownloadManager::instance().cancelTasksWithGroup(response.payload);
    // This goes straight to the client and bypasses the service, so the id stays in m_shown and
    // closeAll cancels it once more at exit.
    co_await cancelQuietly(DownloadNotificationService::getSafeNotificationId(response.payload));
}

void subscribeDownloadNotificationActions() {
    // Static, so the subscription lives for the whole process; a second call assigns over it.
    static engine::Subscription subscription;
    subscription = NotificationsClient::onAction([](const NotificationActionEvent &event) {
        static_cast<void>(notificationTapBackground(event));
    });
    if (auto *app = QCoreApplication::instance()) {
        static QMetaObject::Connection quitting;
        // Drops any connection made by an earlier call, so at most one quit handler is connected.
        QObject::disconnect(quitting);
        quitting = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { closeAllBeforeExit(); });
    }
}
