// Qt Quick Test runner for the downloads screen: App's QML module plus the downloads fixture.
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
        AppRoutes::install();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(downloads_screen, Setup)

#include "downloads_qml_main.moc"
