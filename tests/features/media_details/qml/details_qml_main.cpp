// Qt Quick Test runner for the title page's views: App's QML module plus the details fixture. A warning
// or error that names one of our QML files (App's module, these tests) fails the run.
#include "app/app_routes.h"
#include "core/images/network_image_provider.h"
#include "core/platform/engine_host.h"
#include "tests/support/qml_warning_watch.h"
#include "fakes/fake_services.h"

#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>
#include <QtQuickTest>

namespace {

// The pictures of the movie database's image server, drawn here as the image fake draws them (colour and
// initials from the path), so the pages show pictures without a fetch.
class GeneratedPictures : public QQuickImageProvider {
public:
    GeneratedPictures() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override {
        const QUrl address(QUrl::fromPercentEncoding(id.toUtf8()));
        QImage picture = fakes::generatedPicture(address.path());
        if (requestedSize.width() > 0 && picture.width() > requestedSize.width())
            picture = picture.scaledToWidth(requestedSize.width(), Qt::SmoothTransformation);
        if (size) *size = picture.size();
        return picture;
    }
};

}  // namespace

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine) {
        // Referencing App keeps the linker from dropping it, which would leave its QML module unregistered.
        (void)EngineHost::context();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QString pictures = QString::fromLatin1(NetworkImageProvider::kProviderId);
        if (engine->imageProvider(pictures)) engine->removeImageProvider(pictures);
        engine->addImageProvider(pictures, new GeneratedPictures);
        // Pushed locations resolve against the application's routes, as under the root view.
        AppRoutes::install();
        // Every message of every file, from here on.
        testsupport::qmlwarnings::start(engine, {QStringLiteral("qrc:/qt/qml/Zentaphor/"), QStringLiteral("qrc:/qt/qml/ZentaphorDetailsTest/"),
                                         QStringLiteral(ZEN_QML_TESTS_DIR)});
    }
};

int main(int argc, char **argv) {
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return testsupport::qmlwarnings::verdict(quick_test_main_with_setup(argc, argv, "media_details_views", nullptr, &setup));
}

#include "details_qml_main.moc"
