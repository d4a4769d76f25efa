/*
 * Turns the host window manager's events into a fullScreen property and a minimum-size guard. The
 * watcher subscribes once and keeps the subscription for its whole life. Enter and leave events
 * set the flag, emitting only on a real change. Each resize starts a coroutine that reads the
 * window's size and, if either side is below the minimum, sets the clamped size. The event
 * callback and the coroutine hold a QPointer, so a watcher destroyed while a request is pending is
 * never touched.
 */
#include "core/widgets/window_watcher.h"

#include "core/platform/window_manager_client.h"

#include <QLoggingCategory>
#include <QPointer>

#include <QCoroTask>

Q_LOGGING_CATEGORY(lcWindowWatcher, "zentaphor.widgets.window")

namespace {

QCoro::Task<> correctSizeTask(QPointer<WindowWatcher> watcher) {
    try {
        const QSizeF size = co_await WindowManagerClient::getSize();
        // The watcher may have been destroyed while the size request was pending.
        if (!watcher) co_return;
        if (const auto corrected = WindowWatcher::clampedSize(size))
            co_await WindowManagerClient::setSize(*corrected);
    } catch (const std::exception &e) {
        qCDebug(lcWindowWatcher).noquote() << "[WindowWatcher] size check failed:" << e.what();
    }
}

}  // namespace

WindowWatcher::WindowWatcher(QObject *parent) : QObject(parent) {
    QPointer<WindowWatcher> self(this);
    try {
        m_subscription = WindowManagerClient::subscribe(
            [self](const WindowEvent &event) {
                if (self) self->handleEvent(event.name);
            },
            [](const PlatformError &error) {
                qCDebug(lcWindowWatcher).noquote() << "[WindowWatcher] window events failed:" << error.what();
            });
    } catch (const std::exception &e) {
        // No host (a view under test): the window is never in full screen and never corrected.
        qCDebug(lcWindowWatcher).noquote() << "[WindowWatcher] window events unavailable:" << e.what();
    }
}

WindowWatcher::~WindowWatcher() { m_subscription.cancel(); }

std::optional<QSizeF> WindowWatcher::clampedSize(QSizeF size) {
    // Example: 900×700 clamps to 1060×700, and 1200×600 clamps to 1200×640. 1200×700 gives
    // nothing, since both sides already meet the minimum.
    if (size.width() >= kMinimumWidth && size.height() >= kMinimumHeight) return std::nullopt;
    return QSizeF(std::max(size.width(), kMinimumWidth), std::max(size.height(), kMinimumHeight));
}

void WindowWatcher::handleEvent(const QString &name) {
    if (name == QLatin1String("enter-full-screen") || name == QLatin1String("leave-full-screen")) {
        const bool full = name == QLatin1String("enter-full-screen");
        if (full != m_fullScreen) {
            m_fullScreen = full;
            Q_EMIT fullScreenChanged();
        }
    } else if (name == QLatin1String("resize")) {
        correctSize();
    }
}

void WindowWatcher::correctSize() { correctSizeTask(QPointer<WindowWatcher>(this)); }
