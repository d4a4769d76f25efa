/*
 * Installs a recording messenger on the host's notification channel for as long as the object
 * lives. Each method call on the channel is appended to `calls` with its arguments and answered
 * with success. shown and cancelled filter `calls` by method name, in call order: shown gives the
 * arguments of each "show" and cancelled gives the "id" of each "cancel".
 */
#pragma once
// The host's notification channel as a recording fake, for tests of the downloads' notifications.

#include "core/platform/engine_host.h"
#include "core/platform/local_notifications_client.h"
#include "engine/channels.h"

#include <QList>
#include <QPair>
#include <QString>

// The notification channel as a recording fake: every call with its arguments.
class NotificationChannel {
public:
    NotificationChannel() {
        m_messenger.setMethodHandler(QString::fromLatin1(NotificationsClient::kChannel),
                                     [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                         calls.append({call.method, call.arguments});
                                         result->success();
                                     });
        EngineHost::setMessengerForTesting(&m_messenger);
    }
    // Unplugging the messenger here keeps later code from sending calls into a destroyed member.
    ~NotificationChannel() { EngineHost::setMessengerForTesting(nullptr); }

    QList<engine::Value> shown() const {
        QList<engine::Value> out;
        for (const auto &[method, args] : calls)
            if (method == QLatin1String("show")) out.append(args);
        return out;
    }
    QList<qint64> cancelled() const {
        QList<qint64> out;
        for (const auto &[method, args] : calls)
            if (method == QLatin1String("cancel")) out.append(args["id"].toInt());
        return out;
    }

    QList<QPair<QString, engine::Value>> calls;

private:
    engine::Messenger m_messenger;
};
