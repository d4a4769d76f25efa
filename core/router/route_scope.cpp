#include "core/router/route_scope.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

RouteScope::RouteScope(RouteResolution resolution, QObject *parent)
    : QObject(parent), resolution_(std::move(resolution)) {}

RouteScope::~RouteScope() {
    // The face first: it may hold a binding that closes the holder too.
    delete face_.data();
    close();
}

QString RouteScope::path() const { return resolution_.route ? resolution_.route->pattern.pattern() : QString(); }

QString RouteScope::name() const { return resolution_.route ? resolution_.route->name : QString(); }

QString RouteScope::screen() const { return resolution_.route ? resolution_.route->screen : QString(); }

QString RouteScope::transition() const {
    return resolution_.ok() ? transitionName(resolution_.route->kind) : transitionName(PageKind::Default);
}

int RouteScope::branch() const { return resolution_.ok() ? resolution_.route->branch : -1; }

bool RouteScope::branchRoot() const { return resolution_.ok() && resolution_.route->branchRoot; }

QUrl RouteScope::page() const {
    return resolution_.ok() ? RoutePages::pageFor(resolution_.route->screen) : RoutePages::errorPage();
}

bool RouteScope::hasHolder() const {
    return resolution_.ok() && bool(RouteHolders::factoryFor(resolution_.route->pattern.pattern()));
}

void RouteScope::make() const {
    if (made_) return;
    made_ = true;
    if (!hasHolder()) return;
    const RouteHolderFactory factory = RouteHolders::factoryFor(resolution_.route->pattern.pattern());
    RouteHolder made;
    try {
        made = factory(RouteArguments{path(), resolution_.location, resolution_.values});
    } catch (const std::exception &error) {
        qCDebug(lcRouter).noquote() << "[Router] The state holder of" << path() << "could not be made:" << error.what();
        return;
    }
    holder_ = std::move(made.holder);
    if (made.face) {
        made.face->setParent(const_cast<RouteScope *>(this));
        face_ = made.face;
    }
}

QObject *RouteScope::holder() const {
    make();
    return face_.data();
}

std::shared_ptr<StateHolderBase> RouteScope::stateHolder() const {
    make();
    return holder_;
}

void RouteScope::adopt(QObject *page) {
    if (page) setParent(page);
}

void RouteScope::close() {
    if (holder_) holder_->close();
}
