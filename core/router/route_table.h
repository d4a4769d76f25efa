#pragma once

#include "core/router/route_extras.h"
#include "core/router/route_holders.h"
#include "core/router/route_path.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// How a page comes and goes.
enum class PageKind {
    Sliding,  // slides in from the right and out the same way; a swipe from the left edge dismisses it
    Default,  // the theme's default page transition
    Fade,     // fades in (300 ms, ease-out cubic) and out (250 ms, ease-in cubic) on an opaque black ground
};

// "slide", "default" or "fade", as the QML stacks name the kinds.
QString transitionName(PageKind kind);

// How the shell around a page looks: the connectivity pill and, for a branch root, its tab.
struct RouteChrome {
    bool hidesOfflinePill = false;  // no pill over this page (the players, the downloads, the settings)
    bool tabPage = false;           // the pill sits clear of the tab bar
    QString tabLabel;               // a branch root's tab: its label and "Material Icons" ligature ("" for none)
    QString tabIcon;
};

// One route: everything about it in one row.
struct RouteDefinition {
    // Decodes the path parameters and the extra into the values the page receives; raises RouteBuildError.
    using Decoder = std::function<QVariantMap(const QMap<QString, QString> &parameters, const QVariant &extra)>;

    RoutePattern pattern;
    QString name;        // "" for a route without a name
    PageKind kind = PageKind::Default;
    int branch = -1;     // the shell's tab branch, -1 for a page on the root navigator above the shell
    bool branchRoot = false;
    QString screen;      // the screen the route shows ("HomeScreen"), named by the placeholder page
    QUrl page;           // the QML page; empty: the placeholder page naming the route
    RouteHolderFactory holder;  // makes the page's state holder; empty: the page has none
    Decoder decode;      // empty: the page gets no values
    RouteChrome chrome;
};

// What a location and an extra come to.
struct RouteResolution {
    enum class Outcome { Page, NotFound, BuildFailed };

    Outcome outcome = Outcome::NotFound;
    const RouteDefinition *route = nullptr;  // the matched route (also when its page failed to build)
    QString location;                        // the location's path
    QMap<QString, QString> parameters;       // decoded path parameters
    QVariantMap values;                      // what the page gets
    QVariant extra;
    QString error;                           // why no page is shown

    bool ok() const { return outcome == Outcome::Page; }
};

// A table of routes, searched in row order: the application hands its rows to AppRouter.
class RouteTable {
public:
    RouteTable() = default;
    explicit RouteTable(std::vector<RouteDefinition> routes) : m_routes(std::move(routes)) {}

    static QString initialLocation() { return QStringLiteral("/"); }

    const std::vector<RouteDefinition> &routes() const { return m_routes; }
    // The first route of each branch, in branch order.
    QStringList branchLocations() const;
    const RouteDefinition *named(const QString &name) const;
    const RouteDefinition *withPattern(const QString &pattern) const;
    // The first route whose pattern matches the location, case aside; null when none does.
    const RouteDefinition *matching(const QString &location) const;
    // The shell's look over a location: that of its route, the default one when no route matches.
    RouteChrome chromeOf(const QString &location) const;
    // The tabs of the branch roots that name one, in branch order.
    std::vector<std::pair<QString, RouteChrome>> tabs() const;

    // The first route whose pattern matches, with its page values; NotFound when none matches, BuildFailed
    // when the parameters or the extra do not fit the route.
    RouteResolution resolve(const QString &location, const QVariant &extra = {}) const;

    // The location of the named route with these parameters (percent-encoded); nothing for an unknown name
    // or a missing parameter.
    std::optional<QString> locationOf(const QString &name, const QMap<QString, QString> &parameters = {}) const;

    // Gives the route with this pattern another holder factory; answers the one it had.
    RouteHolderFactory replaceHolder(const QString &pattern, RouteHolderFactory factory);

private:
    std::vector<RouteDefinition> m_routes;
};
