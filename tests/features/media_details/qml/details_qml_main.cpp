// Qt Quick Test runner for the title page's views: App's QML module plus the details fixture.
#include "app/app_routes.h"
#include "core/images/network_image_provider.h"
#include "core/platform/engine_host.h"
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
    }
};

QUICK_TEST_MAIN_WITH_SETUP(media_details_views, Setup)

#include "details_qml_main.moc"
