#include "application.h"

#include "app_delegate.h"
#include "main_window.h"
#include "services/video_output.h"
#include "services/web_view.h"

#include "engine/view_controller.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace host {

int applicationMain(int argc, char **argv) {
    prepareVideoOutputProcess();
    prepareWebViewProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Zentaphor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zentaphor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zentaphor"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ZENTAPHOR_VERSION));

    AppDelegate delegate;
    MainWindow window;
    window.awakeFromNib();
    delegate.watchMainWindow(window.contentViewController()->window());
    return QGuiApplication::exec();
}

}  // namespace host
