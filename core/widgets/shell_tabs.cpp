/*
 * Exposes the router's tab table to QML as a list of maps with label, route and icon, and notifies
 * whenever the router's routes change.
 */
#include "core/widgets/shell_tabs.h"

#include "core/router/app_router.h"

#include <QVariantMap>

ShellTabs::ShellTabs(QObject *parent) : QObject(parent) {
    // tabs() rebuilds the list from the router on every read, so relaying the router's signal is
    // all that keeps QML current.
    connect(AppRouter::instance(), &AppRouter::routesChanged, this, &ShellTabs::tabsChanged);
}

QVariantList ShellTabs::tabs() {
    QVariantList tabs;
    for (const auto &[route, chrome] : AppRouter::instance()->routes().tabs())
        tabs.append(QVariantMap{{QStringLiteral("label"), chrome.tabLabel},
                                {QStringLiteral("route"), route},
                                {QStringLiteral("icon"), chrome.tabIcon}});
    return tabs;
}
