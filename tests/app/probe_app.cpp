// Loaded by the host in place of App; its behaviour is chosen by PROBE_MODE.
#include "engine/view_controller.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

extern "C" Q_DECL_EXPORT void app_main(engine::AppContext *context) {
    const QByteArray mode = qgetenv("PROBE_MODE");
    if (mode == "tv") {
        // RTLD_DEFAULT searches every symbol already loaded in the process, so this reports
        // whether the host exports is_tv; value stays false when the symbol is missing and is only
        // called when found.
        void *sym = dlsym(RTLD_DEFAULT, "is_tv");
        const bool value = sym && reinterpret_cast<bool (*)()>(sym)();
        std::printf("is_tv found=%d value=%d\n", sym != nullptr, int(value));
        std::fflush(stdout);
        QCoreApplication::exit(0);
        return;
    }
    if (mode == "close-with-second-window") {
        // The second window stays open, so the exit status shows whether closing the main window
        // alone ends the program.
        auto *second = new QQuickWindow();
        second->setTitle("second");
        second->resize(200, 200);
        second->show();
        QTimer::singleShot(400, context->window, [context] { context->window->close(); });
        // Had closing the main window not quit, the probe says so.
        QTimer::singleShot(8000, [] { QCoreApplication::exit(3); });
        return;
    }
    if (mode == "frame") {
        // Giving the window as context drops the callback if the window is destroyed first; the
        // 300 ms wait lets it be placed and shown.
        QTimer::singleShot(300, context->window, [context] {
            const QRect g = context->window->geometry();
            std::printf("frame %d %d %d %d visible=%d\n", g.x(), g.y(), g.width(), g.height(),
                        int(context->window->isVisible()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return;
    }
    // Any other PROBE_MODE, unset included, ends the run with status 4.
    QCoreApplication::exit(4);
}
