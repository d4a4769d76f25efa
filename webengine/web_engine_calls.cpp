#include "webengine/web_engine_calls.h"

#include "features/player/presentation/web_player_defences.h"
#include "webengine/web_player_request_interceptor.h"

#include <QMetaObject>
#include <QVariant>
#include <QString>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#define ZEN_WEB_EXPORT __attribute__((visibility("default")))

extern "C" ZEN_WEB_EXPORT bool zen_web_install_request_interceptor(QObject *object) {
    auto *profile = qobject_cast<QQuickWebEngineProfile *>(object);
    if (!profile) return false;
    profile->setUrlRequestInterceptor(new WebPlayerRequestInterceptor(WebPlayerDefences::adDomains(), profile));
    return true;
}

extern "C" ZEN_WEB_EXPORT bool zen_web_add_user_script(QObject *webView, const QString &name, const QString &source,
                                                       int world) {
    if (world < 0) return false;
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(quint32(world));
    script.setRunsOnSubFrames(true);
    // The view's script collection has no public C++ type: reached through its property and invokable insert.
    QObject *scripts = webView ? webView->property("userScripts").value<QObject *>() : nullptr;
    return scripts && QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script));
}
