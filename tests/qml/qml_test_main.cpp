// Qt Quick Test runner for App's QML: the App library is linked, so its QML module is registered. Pictures come
// from a loopback image server through a cache of their own. A warning or error that names one of our QML files
// (App's module or these tests) fails the run, after every test has run, unless a test said it expects it
// (ImageFake.expectWarning). A picture that fails to load is outside data, not a fault of our QML: its
// fallback is what the tests check, so Qt's "could not be loaded" line of a NetworkImage does not count.
#include "app/app_routes.h"
#include "core/platform/engine_host.h"
#include "support/image_fake.h"
#include "tests/support/qml_warning_watch.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <QStringList>
#include <QtQuickTest>

namespace {

bool isFailedPicture(const QString &text) {
    return text.contains(QLatin1String("/core/images/NetworkImage.qml")) &&
           text.contains(QLatin1String("The picture could not be loaded."));
}

}  // namespace

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine) {
        // Referencing App keeps the linker from dropping it, which would leave its QML module unregistered.
        (void)EngineHost::context();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The pages open through the application's routes, as under the root view.
        AppRoutes::install();
        ImageFake::installOn(engine);
        // The pointer of a real display rests in a corner, outside the test window, so that it hovers over nothing;
        // the tests move their own pointer.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            QCursor::setPos(screen, screen->geometry().bottomRight());
        // Every message of every file, from here on.
        testsupport::qmlwarnings::start(
            engine, {QStringLiteral("qrc:/qt/qml/Zentaphor/"), QStringLiteral(ZEN_QML_TESTS_DIR)},
            [](const QString &text) { return ImageFake::takeExpected(text) || isFailedPicture(text); });
    }
};

int main(int argc, char **argv) {
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return testsupport::qmlwarnings::verdict(
        quick_test_main_with_setup(argc, argv, "zentaphor_qml", nullptr, &setup));
}

#include "qml_test_main.moc"
