#include "core/widgets/shell_tabs.h"

#include <QVariantMap>

ShellTabs::ShellTabs(QObject *parent) : QObject(parent) {}

QVariantList ShellTabs::tabs() {
    auto tab = [](const char *label, const char *route, const char *icon) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("route"), QString::fromLatin1(route)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)}};
    };
    return {tab("Home", "/", "home"), tab("Search", "/search", "search"),
            tab("Watchlist", "/library/watchlist", "bookmark"), tab("Library", "/library", "video_library")};
}
