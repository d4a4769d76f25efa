/*
 * Decides each page request in a fixed order: qrc: addresses are blocked first, then a frame's
 * navigation to any scheme but http or https, then whatever the optional extra rule refuses. A
 * request that none of these steps blocks goes on untouched.
 */
#include "webengine/page_request_interceptor.h"

#include <QLoggingCategory>
#include <QtWebEngineCore/QWebEngineUrlRequestInfo>

Q_LOGGING_CATEGORY(lcPageRequests, "zentaphor.web.requests")

namespace {

// Main-frame and sub-frame loads, and their navigation preloads, count as navigations; scripts,
// images and other subresources do not.
bool isNavigation(QWebEngineUrlRequestInfo::ResourceType type) {
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
           type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame ||
           type == QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame ||
           type == QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame;
}

}  // namespace

PageRequestInterceptor::PageRequestInterceptor(std::function<bool(const QUrl &)> alsoBlocked, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_alsoBlocked(std::move(alsoBlocked)) {}

void PageRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info) {
    const QUrl url = info.requestUrl();
    // Lower-cased so that the scheme comparisons below match regardless of case.
    const QString scheme = url.scheme().toLower();
    // The program's own resources are not for pages: a page could run them, read them or find out which files the
    // program carries.
    if (scheme == QLatin1String("qrc")) {
        qCDebug(lcPageRequests).noquote() << "Blocked request for a program resource";
        info.block(true);
        return;
    }
    if (isNavigation(info.resourceType()) && scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qCDebug(lcPageRequests).noquote() << "Blocked navigation to a" << scheme << "address";
        info.block(true);
        return;
    }
    // An empty function is skipped; only the host is logged, not the full address.
    if (m_alsoBlocked && m_alsoBlocked(url)) {
        qCDebug(lcPageRequests).noquote() << "Blocked request to" << url.host();
        info.block(true);
    }
}
