#pragma once

#include "engine/channels.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The one action a notification may offer.
struct NotificationAction {
    QString key;
    QString label;
};

// How insistently a notification presents itself: low for a running transfer, high for a finished one.
enum class NotificationImportance { Default, Low, High };

// A notification as the application shows it; showing the same id again replaces it.
struct LocalNotification {
    int id = 0;
    QString title;
    QString body;  // plain text
    std::optional<int> progress;  // 0..100
    std::optional<NotificationAction> action;
    QString payload;  // handed back with a chosen action
    NotificationImportance importance = NotificationImportance::Default;
};

// A chosen action, with the notification's id and payload.
struct NotificationActionEvent {
    int id = 0;
    QString actionKey;
    QString payload;
};

// App side of the host's local notifications. Failures raise PlatformError.
class NotificationsClient {
public:
    static constexpr const char *kChannel = "zentaphor/local_notifications";
    static constexpr const char *kEventChannel = "zentaphor/local_notifications/actions";

    static QCoro::Task<void> show(LocalNotification notification);
    static QCoro::Task<void> cancel(int id);
    static QCoro::Task<void> cancelAll();

    // Calls `handler` for every action the user picks while the subscription lives. Without an engine the
    // subscription is inactive.
    static engine::Subscription onAction(std::function<void(const NotificationActionEvent &)> handler);
};
