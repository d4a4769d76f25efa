// The floor of the web player benchmark: a bare QML WebEngineView in a window of the same size loading the same
// page. The window comes up without the view and prints "bare-window-shown" at its first frame; VIEW_DELAY_MS
// later (default 0) the view is made and given the page, and "bare-page-loaded ms=N" is printed from making the
// view to its load finishing. The program then stays open for HOLD_MS (default 3000) so the caller can measure
// its memory (before the view and with the page loaded).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_bare_web_view URL\n");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtWebEngine\n"
                      "Window { width: 1280; height: 720; visible: true; color: 'black'\n"
                      "  property alias loader: loader\n"
                      "  Loader { id: loader; anchors.fill: parent; active: false\n"
                      "    sourceComponent: Component { WebEngineView { } } } }",
                      QUrl());
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QObject *loader = window->property("loader").value<QObject *>();
    QElapsedTimer clock;
    QObject *view = nullptr;
    bool reported = false;
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [&] {
        if (reported || view->property("loading").toBool() || view->property("loadProgress").toInt() < 100) return;
        reported = true;
        std::printf("bare-page-loaded ms=%lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        const int hold = qEnvironmentVariableIsSet("HOLD_MS") ? qEnvironmentVariableIntValue("HOLD_MS") : 3000;
        QTimer::singleShot(hold, &app, &QCoreApplication::quit);
    });
    const QUrl page(QString::fromLocal8Bit(argv[1]));
    QMetaObject::Connection shown;
    shown = QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        QObject::disconnect(shown);
        std::printf("bare-window-shown\n");
        std::fflush(stdout);
        QTimer::singleShot(qEnvironmentVariableIntValue("VIEW_DELAY_MS"), &app, [&] {
            clock.start();
            loader->setProperty("active", true);
            view = loader->property("item").value<QObject *>();
            if (!view) {
                std::fprintf(stderr, "the web view was not made\n");
                QCoreApplication::exit(1);
                return;
            }
            view->setProperty("url", page);
            poll->start(5);
        });
    }, Qt::QueuedConnection);
    return QGuiApplication::exec();
}
