/*
 * Searches a vector of route rows in their stored order. Lookups by name, by pattern text or by
 * matching location return pointers into m_routes, which stay valid only while the table is
 * unchanged. resolve() stops at the first matching row and runs its decoder. branchLocations() and
 * tabs() pick one root row per branch and order them by branch number through a std::map.
 * replaceHolder() is the only call that changes a row, swapping its factory in place.
 */
#include "core/router/route_table.h"

#include <QLoggingCategory>

#include <map>

Q_LOGGING_CATEGORY(lcRouter, "zentaphor.router")

QString transitionName(PageKind kind) {
    // Default breaks out to share the fallback return, which also covers any value outside the
    // listed enumerators.
    switch (kind) {
    case PageKind::Sliding: return QStringLiteral("slide");
    case PageKind::Fade: return QStringLiteral("fade");
    case PageKind::Default: break;
    }
    return QStringLiteral("default");
}

QStringList RouteTable::branchLocations() const {
    std::map<int, QString> roots;
    for (const RouteDefinition &definition : m_routes)
        if (definition.branch >= 0 && definition.branchRoot && !roots.count(definition.branch))
            roots[definition.branch] = definition.pattern.pattern();
    QStringList locations;
    for (const auto &[branch, location] : roots) locations.append(location);
    return locations;
}

const RouteDefinition *RouteTable::named(const QString &name) const {
    // An empty name never matches, even though unnamed routes store "" as their name.
    if (name.isEmpty()) return nullptr;
    for (const RouteDefinition &definition : m_routes)
        if (definition.name == name) return &definition;
    return nullptr;
}

const RouteDefinition *RouteTable::withPattern(const QString &pattern) const {
    for (const RouteDefinition &definition : m_routes)
        if (definition.pattern.pattern() == pattern) return &definition;
    return nullptr;
}

const RouteDefinition *RouteTable::matching(const QString &location) const {
    const QString lower = location.toLower();
    for (const RouteDefinition &definition : m_routes)
        if (definition.pattern.match(lower)) return &definition;
    return nullptr;
}

RouteChrome RouteTable::chromeOf(const QString &location) const {
    const RouteDefinition *definition = matching(location);
    return definition ? definition->chrome : RouteChrome{};
}

std::vector<std::pair<QString, RouteChrome>> RouteTable::tabs() const {
    std::map<int, const RouteDefinition *> roots;
    for (const RouteDefinition &definition : m_routes)
        if (definition.branch >= 0 && definition.branchRoot && !definition.chrome.tabLabel.isEmpty())
            roots.try_emplace(definition.branch, &definition);
    std::vector<std::pair<QString, RouteChrome>> tabs;
    for (const auto &[branch, definition] : roots) tabs.emplace_back(definition->pattern.pattern(), definition->chrome);
    return tabs;
}

RouteResolution RouteTable::resolve(const QString &location, const QVariant &extra) const {
    RouteResolution resolution;
    resolution.location = locationPath(location);
    resolution.extra = RouteExtras::plain(extra);
    // Only the first matching row is tried: a decoder failure ends the search with BuildFailed
    // rather than falling through to later rows. The route pointer is kept, so the failed scope
    // can still give its path and name.
    for (const RouteDefinition &definition : m_routes) {
        auto parameters = definition.pattern.match(location);
        if (!parameters) continue;
        resolution.route = &definition;
        resolution.parameters = *parameters;
        try {
            if (definition.decode) resolution.values = definition.decode(*parameters, resolution.extra);
            resolution.outcome = RouteResolution::Outcome::Page;
        } catch (const RouteBuildError &error) {
            resolution.outcome = RouteResolution::Outcome::BuildFailed;
            resolution.error = QString::fromStdString(error.what());
            qCDebug(lcRouter).noquote() << "[Router] The page could not be built:" << resolution.error;
        }
        return resolution;
    }
    resolution.outcome = RouteResolution::Outcome::NotFound;
    resolution.error = QStringLiteral("No route matches %1").arg(resolution.location);
    qCDebug(lcRouter).noquote() << "[Router]" << resolution.error;
    return resolution;
}

std::optional<QString> RouteTable::locationOf(const QString &name, const QMap<QString, QString> &parameters) const {
    const RouteDefinition *definition = named(name);
    if (!definition) return std::nullopt;
    return definition->pattern.compose(parameters);
}

RouteHolderFactory RouteTable::replaceHolder(const QString &pattern, RouteHolderFactory factory) {
    for (RouteDefinition &definition : m_routes) {
        if (definition.pattern.pattern() != pattern) continue;
        // After the swap, factory holds the previous one, which is returned. An unknown pattern
        // returns an empty factory, and the given one is dropped.
        std::swap(definition.holder, factory);
        return factory;
    }
    return {};
}
