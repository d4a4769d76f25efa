/*
 * Wraps one route resolution as an object QML can read. The constant properties read straight from
 * the resolved RouteDefinition and are guarded against a missing route. face and stateHolder both
 * go through make(), which calls the route's holder factory once, at the first read. A factory
 * that throws records m_holderError, which turns failed(), error() and page() over to the error
 * page, and failedChanged is posted to the event loop. The scope owns the face as a QObject child
 * and shares the holder.
 */
#include "core/router/route_scope.h"

#include <QLoggingCategory>
#include <QMetaObject>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

RouteScope::RouteScope(RouteResolution resolution, std::shared_ptr<const RouteTable> table, QObject *parent)
    : QObject(parent), m_table(std::move(table)), m_resolution(std::move(resolution)) {}

// Deleting the face in the destructor body runs it before close(); QObject's own deletion of
// children would only come after this body has finished. A face already destroyed leaves the
// QPointer null, and the delete does nothing.
RouteScope::~RouteScope() {
    // The face first: it may hold a binding that closes the holder too.
    delete m_face.data();
    close();
}

QString RouteScope::path() const { return m_resolution.route ? m_resolution.route->pattern.pattern() : QString(); }

QString RouteScope::name() const { return m_resolution.route ? m_resolution.route->name : QString(); }

QString RouteScope::screen() const { return m_resolution.route ? m_resolution.route->screen : QString(); }

QString RouteScope::transition() const {
    // ok() is checked rather than the route pointer, so a BuildFailed resolution that still names
    // its route gets "default" like the error page.
    return m_resolution.ok() ? transitionName(m_resolution.route->kind) : transitionName(PageKind::Default);
}

int RouteScope::branch() const { return m_resolution.ok() ? m_resolution.route->branch : -1; }

bool RouteScope::branchRoot() const { return m_resolution.ok() && m_resolution.route->branchRoot; }

QUrl RouteScope::page() const {
    if (failed()) return RoutePages::errorPage();
    return m_resolution.route->page.isEmpty() ? RoutePages::placeholderPage() : m_resolution.route->page;
}

bool RouteScope::hasHolder() const { return m_resolution.ok() && bool(m_resolution.route->holder); }

void RouteScope::make() const {
    // m_made is set before the factory runs, so a throwing factory is never called again, and
    // later reads see the recorded error.
    if (m_made) return;
    m_made = true;
    if (!hasHolder()) return;
    RouteHolder made;
    try {
        made = m_resolution.route->holder(RouteArguments{path(), m_resolution.location, m_resolution.values});
    } catch (const std::exception &error) {
        m_holderError = QStringLiteral("The page of %1 could not be made: %2")
                            .arg(path(), QString::fromUtf8(error.what()));
        qCWarning(lcRouter).noquote() << "[Router]" << m_holderError;
        // Told after the read that failed has returned: the page is being built from it right now.
        QMetaObject::invokeMethod(const_cast<RouteScope *>(this), &RouteScope::failedChanged, Qt::QueuedConnection);
        return;
    }
    m_holder = std::move(made.holder);
    if (made.face) {
        made.face->setParent(const_cast<RouteScope *>(this));
        m_face = made.face;
    }
}

QObject *RouteScope::face() const {
    make();
    return m_face.data();
}

std::shared_ptr<StateHolderBase> RouteScope::stateHolder() const {
    make();
    return m_holder;
}

void RouteScope::adopt(QObject *page) {
    if (page) setParent(page);
}

void RouteScope::close() {
    if (m_holder) m_holder->close();
}
