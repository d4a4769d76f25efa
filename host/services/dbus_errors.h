#pragma once

#include "engine/channels.h"

#include <QDBusError>
#include <QString>

namespace host {

// Whether the error means the peer service is not there (not running, gone, or not answering).
inline bool dbusServiceGone(const QDBusError &e) {
    switch (e.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

// The channel answer for a failed D-Bus call to `what`: "unavailable" when the service is gone, else "failed".
inline engine::MethodResponse dbusFailure(const QDBusError &e, const QString &what) {
    if (dbusServiceGone(e))
        return engine::MethodResponse::error(QStringLiteral("unavailable"), what + QStringLiteral(" is unavailable: ") +
                                                                                e.message());
    return engine::MethodResponse::error(QStringLiteral("failed"), what + QStringLiteral(" failed: ") + e.message());
}

}  // namespace host
