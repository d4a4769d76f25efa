#pragma once

#include "core/router/route_scope.h"
#include "core/router/route_table.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The navigation of the application: screens (QML or C++) open each other through it, and the router view
// (RouterView.qml, inside the root view) carries the requests out on its stacks and reports back the location
// that is shown. One per process; the application hands it its route table once (setRoutes), before the
// first page opens.
//
//   AppRouter.push("/media/tv/42", item)       // on top of the current stack (top-level routes: above the shell)
//   AppRouter.pushNamed("Active Search")       // by the route's name
//   AppRouter.go("/search")                    // to a location: its branch, reset to that location
//   AppRouter.selectBranch(1)                  // the tab callback: switch, or reset the branch already shown
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The location shown: the top page above the shell, else the top page of the current branch.
    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY currentLocationChanged)
    Q_PROPERTY(int currentBranch READ currentBranch NOTIFY currentBranchChanged)
    Q_PROPERTY(QStringList branchLocations READ branchLocations NOTIFY routesChanged)

public:
    static AppRouter *instance();
    static AppRouter *create(QQmlEngine *, QJSEngine *);

    QString currentLocation() const { return m_currentLocation; }
    int currentBranch() const { return m_currentBranch; }
    QStringList branchLocations() const { return m_routes->branchLocations(); }

    // The table every location is resolved against; an empty one until setRoutes.
    const RouteTable &routes() const { return *m_routes; }
    bool hasRoutes() const { return !m_routes->routes().empty(); }
    void setRoutes(RouteTable table);
    // Gives the route with this pattern another holder factory (tests script holders this way); answers the
    // one it had. Pages already open keep theirs.
    RouteHolderFactory replaceHolder(const QString &pattern, RouteHolderFactory factory);

    Q_INVOKABLE void push(const QString &location, const QVariant &extra = {});
    // False (and nothing opens) for an unknown name or a missing parameter.
    Q_INVOKABLE bool pushNamed(const QString &name, const QVariantMap &parameters = {}, const QVariant &extra = {});
    Q_INVOKABLE void go(const QString &location, const QVariant &extra = {});
    Q_INVOKABLE void pop();
    Q_INVOKABLE void selectBranch(int index);

    // For the router view: the page of a location, owned by this router until a page adopts it.
    Q_INVOKABLE RouteScope *open(const QString &location, const QVariant &extra = {});
    // For the router view: what is shown now.
    Q_INVOKABLE void publish(const QString &location, int branch);

signals:
    void currentLocationChanged();
    void currentBranchChanged();
    void routesChanged();

    // Carried out by the router view.
    void pushRequested(RouteScope *scope);
    void goRequested(RouteScope *scope);
    void popRequested();
    void branchRequested(int index);

private:
    explicit AppRouter(QObject *parent = nullptr);
    // Deletes a scope that no page adopted while the request was handled.
    void dropUnadopted(RouteScope *scope);

    std::shared_ptr<const RouteTable> m_routes = std::make_shared<const RouteTable>();
    QString m_currentLocation = QStringLiteral("/");
    int m_currentBranch = 0;
};
