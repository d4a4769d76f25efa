/*
 * Keeps the window's frame by itself until an engine view controller is installed, and from then
 * on reads and writes the frame through that controller's window. awakeFromNib must be the call
 * that creates the controller: it carries the stored frame over, shows the window, registers the
 * services and starts the engine.
 */
#include "main_window.h"

#include "generated_plugin_registrant.h"

#include "engine/view_controller.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace host {

QRect MainWindow::defaultFrame() {
    // An 800 by 600 frame centred on the primary screen's available area; with no primary screen
    // it stays at the origin.
    QRect frame(0, 0, 800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    return frame;
}

MainWindow::MainWindow(QObject *parent) : QObject(parent), m_frame(defaultFrame()) {}

MainWindow::~MainWindow() = default;

QRect MainWindow::frame() const {
    if (m_controller) return m_controller->window()->geometry();
    return m_frame;
}

void MainWindow::setFrame(const QRect &frame, bool display) {
    m_frame = frame;
    if (!m_controller) return;
    QQuickWindow *window = m_controller->window();
    window->setGeometry(frame);
    if (display) window->show();
}

void MainWindow::setContentViewController(engine::ViewController *controller) {
    m_controller.reset(controller);
    QQuickWindow *window = controller->window();
    window->setTitle(QStringLiteral("Zentaphor"));
}

void MainWindow::awakeFromNib() {
    auto *controller = new engine::ViewController();
    // The frame is read before installing the controller, because afterwards frame() returns the
    // new window's geometry instead of the stored one.
    const QRect frame = this->frame();
    setContentViewController(controller);
    setFrame(frame, true);
    RegisterGeneratedPlugins(controller->registry());
    controller->run();
}

}  // namespace host
