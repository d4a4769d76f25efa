/*
 * Holds the pill's state, fed by offline flags and the route path, and emits changed on every
 * update so each QML property rereads. A single-shot timer of kBackOnlineMs ends the back-online
 * period through hideBackOnline, and going offline stops that timer first. Visibility, tab
 * placement and offset look up the router's chrome for the current path.
 */
#include "features/network/presentation/network_notice.h"

#include "core/router/app_router.h"

NetworkNotice::NetworkNotice(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kBackOnlineMs);
    connect(&m_timer, &QTimer::timeout, this, &NetworkNotice::hideBackOnline);
}

void NetworkNotice::networkStateChanged(bool offline) {
    // Only an offline-to-online change starts the period; online followed by online leaves the
    // flag and the timer as they were.
    if (m_offline && !offline) {
        m_backOnline = true;
        m_timer.start();
    } else if (offline) {
        m_timer.stop();
        m_backOnline = false;
    }
    m_offline = offline;
    Q_EMIT changed();
}

void NetworkNotice::setRoutePath(const QString &path) {
    // An empty path counts as the root, so setting "" while on "/" changes nothing and emits
    // nothing.
    const QString next = path.isEmpty() ? QStringLiteral("/") : path;
    if (next == m_path) return;
    m_path = next;
    Q_EMIT changed();
}

bool NetworkNotice::pillVisible() const {
    return (m_offline || m_backOnline) && !AppRouter::instance()->routes().chromeOf(m_path).hidesOfflinePill;
}

bool NetworkNotice::onTabPage() const { return AppRouter::instance()->routes().chromeOf(m_path).tabPage; }

QString NetworkNotice::text() const {
    return m_offline ? QStringLiteral("No internet connection") : QStringLiteral("Back online");
}

double NetworkNotice::bottomOffset(double bottomInset) const {
    // e.g. with an inset of 20, a visible pill sits at 116 on a tab page and at 44 elsewhere; -80
    // parks a hidden pill below the edge.
    if (!pillVisible()) return -80;
    return bottomInset + (onTabPage() ? 96 : 24);
}

void NetworkNotice::fireTimerForTesting() {
    if (!m_timer.isActive()) return;
    m_timer.stop();
    hideBackOnline();
}

void NetworkNotice::hideBackOnline() {
    m_backOnline = false;
    Q_EMIT changed();
}
