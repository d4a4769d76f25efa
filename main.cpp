// Entry point of the App library: the engine calls app_main on its event loop once the library is loaded.
#include "app/startup.h"

#include "engine/view_controller.h"

extern "C" Q_DECL_EXPORT void app_main(engine::AppContext *context) {
    // Runs on at its waits; a failure is logged and shown in the window.
    QCoro::Task<bool> startup = Startup::run(StartupOptions::forContext(context));
    Q_UNUSED(startup);
}
