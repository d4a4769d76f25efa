/*
 * A single process-wide router that turns navigation calls into signals for the router view. Each
 * push or go resolves the location into a RouteScope against the current shared table, emits the
 * request, then deletes the scope if no page took it over. publish records what the view reports
 * as shown.
 */
#include "core/router/app_router.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

AppRouter::AppRouter(QObject *parent) : QObject(parent) {}

AppRouter *AppRouter::instance() {
    // Made on the first call and never deleted, so it outlives any QML engine that create hands it
    // to.
    static AppRouter *router = new AppRouter();
    return router;
}

AppRouter *AppRouter::create(QQmlEngine *, QJSEngine *) {
    AppRouter *router = instance();
    // C++ ownership keeps the QML engine from deleting the shared router.
    QJSEngine::setObjectOwnership(router, QJSEngine::CppOwnership);
    return router;
}

void AppRouter::setRoutes(RouteTable table) {
    m_routes = std::make_shared<const RouteTable>(std::move(table));
    Q_EMIT routesChanged();
}

RouteHolderFactory AppRouter::replaceHolder(const QString &pattern, RouteHolderFactory factory) {
    // Open scopes hold the table they were resolved in: change a copy.
    RouteTable table = *m_routes;
    RouteHolderFactory previous = table.replaceHolder(pattern, std::move(factory));
    m_routes = std::make_shared<const RouteTable>(std::move(table));
    return previous;
}

RouteScope *AppRouter::open(const QString &location, const QVariant &extra) {
    // The scope shares the table it was resolved in, so later setRoutes or replaceHolder calls
    // leave it unchanged. The router stays its parent until a page adopts it.
    auto *scope = new RouteScope(m_routes->resolve(location, extra), m_routes, this);
    QJSEngine::setObjectOwnership(scope, QJSEngine::CppOwnership);
    return scope;
}

void AppRouter::dropUnadopted(RouteScope *scope) {
    // A page adopts a scope by reparenting it; one still parented to the router was not taken.
    // Null is ignored.
    if (scope && scope->parent() == this) delete scope;
}

void AppRouter::push(const QString &location, const QVariant &extra) {
    // The QPointer becomes null if a handler deletes the scope during the signal, so dropUnadopted
    // then gets null instead of a dangling pointer.
    QPointer<RouteScope> scope = open(location, extra);
    Q_EMIT pushRequested(scope);
    dropUnadopted(scope);
}

bool AppRouter::pushNamed(const QString &name, const QVariantMap &parameters, const QVariant &extra) {
    QMap<QString, QString> texts;
    // Values are reduced to text with toString, so the number 42 becomes "42".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) texts.insert(it.key(), it.value().toString());
    const auto location = m_routes->locationOf(name, texts);
    if (!location) {
        qCDebug(lcRouter).noquote() << "[Router] No route named" << name << "with these parameters";
        return false;
    }
    push(*location, extra);
    return true;
}

void AppRouter::go(const QString &location, const QVariant &extra) {
    QPointer<RouteScope> scope = open(location, extra);
    Q_EMIT goRequested(scope);
    dropUnadopted(scope);
}

void AppRouter::pop() { Q_EMIT popRequested(); }

void AppRouter::selectBranch(int index) {
    // An index outside the branch list is ignored and emits nothing.
    if (index < 0 || index >= branchLocations().size()) return;
    Q_EMIT branchRequested(index);
}

void AppRouter::publish(const QString &location, int branch) {
    // Each property signals only on a real change.
    if (branch != m_currentBranch) {
        m_currentBranch = branch;
        Q_EMIT currentBranchChanged();
    }
    if (location != m_currentLocation) {
        m_currentLocation = location;
        Q_EMIT currentLocationChanged();
    }
}
