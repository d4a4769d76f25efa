// The floor of the web player benchmark: a bare QML WebEngineView in a window of the same size loading the same
// page. Prints "bare-page-loaded ms=N" (from creating the view to its load finishing), then stays open for
// HOLD_MS (default 3000) so the caller can measure its memory.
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
                      "  property alias view: web\n"
                      "  WebEngineView { id: web; anchors.fill: parent } }",
                      QUrl());
    QElapsedTimer clock;
    clock.start();
    QObject *window = component.create();
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QObject *view = window->property("view").value<QObject *>();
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
    poll->start(5);
    view->setProperty("url", QUrl(QString::fromLocal8Bit(argv[1])));
    return QGuiApplication::exec();
}
