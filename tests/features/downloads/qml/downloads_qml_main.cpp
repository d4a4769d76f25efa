// Qt Quick Test runner for the downloads screen: App's QML module plus the downloads fixture. A warning
// or error that names one of our QML files (App's module, these tests) fails the run.
#include "app/app_routes.h"
#include "core/platform/engine_host.h"
#include "tests/support/qml_warning_watch.h"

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
        // Every message of every file, from here on.
        testsupport::qmlwarnings::start(engine, {QStringLiteral("qrc:/qt/qml/Zentaphor/"), QStringLiteral("qrc:/qt/qml/ZentaphorDownloadsTest/"),
                                         QStringLiteral(ZEN_QML_TESTS_DIR)});
    }
};

int main(int argc, char **argv) {
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return testsupport::qmlwarnings::verdict(quick_test_main_with_setup(argc, argv, "downloads_screen", nullptr, &setup));
}

#include "downloads_qml_main.moc"
