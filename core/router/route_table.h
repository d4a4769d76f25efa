#pragma once

#include "core/models/media_list_model.h"
#include "core/router/route_path.h"

#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// How a page comes and goes.
enum class PageKind {
    Sliding,  // slides in from the right and out the same way; a swipe from the left edge dismisses it
    Default,  // the theme's default page transition
    Fade,     // fades in (300 ms, ease-out cubic) and out (250 ms, ease-in cubic) on an opaque black ground
};

// "slide", "default" or "fade", as the QML stacks name the kinds.
QString transitionName(PageKind kind);

// A page that cannot be built from its location and extra: an opener passed what the route does not take.
class RouteBuildError : public std::runtime_error {
public:
    explicit RouteBuildError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct RouteDefinition {
    // Decodes the path parameters and the extra into the values the page receives; raises RouteBuildError.
    using Builder = std::function<QVariantMap(const QMap<QString, QString> &parameters, const QVariant &extra)>;

    RoutePattern pattern;
    QString name;        // "" for a route without a name
    PageKind kind = PageKind::Default;
    int branch = -1;     // the shell's tab branch, -1 for a page on the root navigator above the shell
    bool branchRoot = false;
    QString screen;      // the screen the route shows ("HomeScreen")
    QString holder;      // the state holder the page gets ("MediaDetailsBloc"), "" when none
    Builder build;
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

// The application's one route table: the tabbed shell's four branches (with "Active Search" under /search)
// and the top-level pages, each with its path, name, page kind, screen and state holder, and the decoding of
// its parameters and extra.
class RouteTable {
public:
    // The table of the process, made at the first call.
    static const RouteTable &router();

    static QString initialLocation() { return QStringLiteral("/"); }
    // The first route of each of the four branches, in tab order.
    static const QStringList &branchLocations();
    // The embed host's address followed by "/embed/movie/1368337".
    static QString defaultEmbedPage();
    // The model of a title page opened without a MediaListModel: id and type from the path, title "Loading...".
    static MediaListModel placeholderMedia(qint64 id, const QString &type);

    const std::vector<RouteDefinition> &routes() const { return routes_; }
    const RouteDefinition *named(const QString &name) const;
    const RouteDefinition *withPattern(const QString &pattern) const;

    // The first route whose pattern matches, with its page values; NotFound when none matches, BuildFailed
    // when the parameters or the extra do not fit the route.
    RouteResolution resolve(const QString &location, const QVariant &extra = {}) const;

    // The location of the named route with these parameters (percent-encoded); nothing for an unknown name
    // or a missing parameter.
    std::optional<QString> locationOf(const QString &name, const QMap<QString, QString> &parameters = {}) const;

    RouteTable();

private:
    std::vector<RouteDefinition> routes_;
};
