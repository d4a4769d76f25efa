#include "application.h"

#include "app_delegate.h"
#include "display_end.h"
#include "main_window.h"
#include "services/video_output.h"
#include "services/web_view.h"
#include "termination_signals.h"

#include "engine/view_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>

namespace host {

namespace {

constexpr auto kAppId = "app.zentaphor.Zentaphor";

// The theme's icon of an installed program, else the icon file of the prefix the program runs from (a prefix
// outside the theme's search path), else none (a build tree).
QIcon applicationIcon() {
    const QString id = QString::fromLatin1(kAppId);
    if (QIcon::hasThemeIcon(id)) return QIcon::fromTheme(id);
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(ZENTAPHOR_ICON_FROM_PROGRAM));
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

}  // namespace

int applicationMain(int argc, char **argv) {
    prepareVideoOutputProcess();
    prepareWebViewProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Zentaphor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zentaphor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zentaphor"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ZENTAPHOR_VERSION));
    // The window, the task bar and notifications are matched to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    QGuiApplication::setWindowIcon(applicationIcon());

    quitOnTerminationSignals();
    endWithTheDisplay();
    AppDelegate delegate;
    MainWindow window;
    window.awakeFromNib();
    delegate.watchMainWindow(window.contentViewController()->window());
    const int status = QGuiApplication::exec();
    closingWritesDone();
    return status;
}

}  // namespace host
