// Entry point of the App library: the engine calls app_main on its event loop once the library is loaded.
#include "core/platform/engine_host.h"

#include "engine/view_controller.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcMain, "zentaphor.app.main")

extern "C" Q_DECL_EXPORT void app_main(engine::AppContext *context) {
    EngineHost::init(context);
    QQmlComponent component(context->qmlEngine, QUrl(QStringLiteral("qrc:/qt/qml/Zentaphor/Main.qml")));
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        qCCritical(lcMain).noquote() << "[main] The root view could not be created:" << component.errorString();
        return;
    }
    context->setRootItem(root);
}
