#include "core/router/route_holders.h"

QUrl RoutePages::placeholderPage() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/core/router/RoutePlaceholderPage.qml"));
}

QUrl RoutePages::errorPage() { return QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/core/router/RouteErrorPage.qml")); }
