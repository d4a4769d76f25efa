// Qt Quick Test runner for App's QML: the App library is linked, so its QML module is registered.
#include "app/app_routes.h"
#include "core/platform/engine_host.h"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine) {
        // Referencing App keeps the linker from dropping it, which would leave its QML module unregistered.
        (void)EngineHost::context();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The pages open through the application's routes, as under the root view.
        AppRoutes::install();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zentaphor_qml, Setup)

#include "qml_test_main.moc"
