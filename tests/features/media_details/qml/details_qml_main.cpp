// Qt Quick Test runner for the title page's views: App's QML module plus the details fixture.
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
        // Pushed locations resolve against the application's routes, as under the root view.
        AppRoutes::install();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(media_details_views, Setup)

#include "details_qml_main.moc"
