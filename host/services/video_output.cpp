#include "video_output.h"

#include "engine/registry.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <clocale>

namespace host {

void prepareVideoOutputProcess() {
    // The video item renders through OpenGL framebuffers.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void registerVideoOutput(engine::Registrar *registrar) {
    Q_UNUSED(registrar);
    // libmpv refuses to start under a locale whose decimal point is not '.'; the application object sets one.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace host
