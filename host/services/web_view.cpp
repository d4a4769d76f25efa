#include "web_view.h"

#include "engine/registry.h"

#include <QCoreApplication>

namespace host {

void prepareWebViewProcess() {
    // Web views and the video surface share OpenGL contexts: set before the application object, which then makes
    // the shared context. The web engine itself is loaded with the first web view (its QML module finds the
    // shared context there), not by every start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void registerWebView(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
