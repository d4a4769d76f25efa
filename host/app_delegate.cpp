#include "app_delegate.h"

#include "termination_signals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace host {

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {
    // Other top-level windows (an in-application web view) must not keep the process alive, nor end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void AppDelegate::watchMainWindow(QWindow *window) {
    if (m_main) m_main->removeEventFilter(this);
    m_main = window;
    if (window) window->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_main && event->type() == QEvent::Close && applicationShouldTerminateAfterLastWindowClosed()) {
        // Quit once the close has gone through.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { requestQuit(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace host
