#include "web_view.h"

#include "engine/registry.h"

#include <QCoreApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace host {

void prepareWebViewProcess() {
    // Web views and the video surface share OpenGL contexts; both must be set before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
}

void registerWebView(engine::Registrar *registrar) { Q_UNUSED(registrar); }

}  // namespace host
