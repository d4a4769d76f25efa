#include "features/ad_manager/presentation/ad_window_opener.h"

#include "core/platform/engine_host.h"
#include "core/platform/web_engine_library.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcAdWindow, "zentaphor.ad_manager.window")

namespace {

const QString kQmlFolder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/ad_manager/presentation/");

QPointer<QQuickWindow> g_window;
QPointer<QObject> g_profile;

QObject *create(QQmlEngine *engine, const QString &file, const QVariantMap &properties) {
    QQmlComponent component(engine, QUrl(kQmlFolder + file));
    // Creating from a component in error ends the process on Qt 6.4 (a missing web engine module makes one).
    QObject *object = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (!object)
        qCDebug(lcAdWindow).noquote() << "[AdWindowOpener]" << file << "failed to load:" << component.errorString();
    return object;
}

// The profile lives as long as its engine.
QObject *profileFor(QQmlEngine *engine) {
    if (g_profile && g_profile->parent() == engine) return g_profile;
    QObject *profile = create(engine, QStringLiteral("AdProfile.qml"), {});
    if (!profile) return nullptr;
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    // Without the request rule the profile is not used at all.
    if (!WebEngineLibrary::installRequestInterceptor(profile)) {
        qCDebug(lcAdWindow) << "[AdWindowOpener] The request rule could not be installed";
        delete profile;
        return nullptr;
    }
    profile->setParent(engine);
    g_profile = profile;
    return profile;
}

}  // namespace

bool AdWindowOpener::open(const QUrl &url) { return open(EngineHost::qmlEngine(), url); }

bool AdWindowOpener::open(QQmlEngine *engine, const QUrl &url) {
    if (!engine) {
        qCDebug(lcAdWindow) << "[AdWindowOpener] No QML engine to show the page on";
        return false;
    }
    close();
    QObject *profile = profileFor(engine);
    if (!profile) return false;
    // The address is given once the view answers its page's requests: without that the page is not loaded.
    QObject *object =
        create(engine, QStringLiteral("AdWindow.qml"), {{QStringLiteral("adProfile"), QVariant::fromValue(profile)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    QObject *view = window ? window->findChild<QObject *>(QStringLiteral("webView")) : nullptr;
    if (!window || !WebEngineLibrary::guardView(view)) {
        delete object;
        return false;
    }
    window->setProperty("pageUrl", url);
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Parented to the engine (not a child window): it goes at the latest with the engine.
    static_cast<QObject *>(window)->setParent(engine);
    g_window = window;
    // Closed by the user or the window system: the window and its page go away.
    QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible) window->deleteLater();
    });
    if (QQuickWindow *main = EngineHost::window()) {
        QObject::connect(main, &QWindow::visibleChanged, window, [](bool visible) {
            if (!visible) AdWindowOpener::close();
        });
    }
    window->show();
    window->requestActivate();
    return true;
}

QQuickWindow *AdWindowOpener::currentWindow() { return g_window.data(); }

void AdWindowOpener::close() {
    if (QQuickWindow *window = g_window.data()) {
        g_window.clear();
        window->close();
        window->deleteLater();
    }
}
