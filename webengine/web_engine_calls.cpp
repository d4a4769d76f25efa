/*
 * Plain C entry points, exported with default visibility so they can be looked up by name in the
 * loaded library. The first two forward to WebViewGuard, and the third builds a user script and
 * inserts it into the view's script collection.
 */
#include "webengine/web_engine_calls.h"

#include "webengine/web_view_guard.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QtWebEngineCore/QWebEngineScript>

#define ZEN_WEB_EXPORT __attribute__((visibility("default")))

extern "C" ZEN_WEB_EXPORT bool zen_web_install_request_interceptor(
    QObject *profile, const std::function<bool(const QUrl &)> &alsoBlocked) {
    return WebViewGuard::installRequestRule(profile, alsoBlocked);
}

extern "C" ZEN_WEB_EXPORT bool zen_web_guard_view(QObject *webView, QString *failure) {
    return WebViewGuard::guardView(webView, failure);
}

extern "C" ZEN_WEB_EXPORT bool zen_web_add_user_script(QObject *webView, const QString &name, const QString &source,
                                                       int world) {
    // A negative world has no quint32 world id, so it is refused before anything is built.
    if (world < 0) return false;
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(quint32(world));
    script.setRunsOnSubFrames(true);
    // The view's script collection has no public C++ type: reached through its property and invokable insert.
    QObject *scripts = webView ? webView->property("userScripts").value<QObject *>() : nullptr;
    // Also false for a null view, a missing property or a failed insert call.
    return scripts && QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script));
}
