/*
 * Exposes title-bar actions to QML and runs each one as a WindowManagerClient coroutine that is
 * started but never awaited. detach launches the coroutine at once and logs any std::exception it
 * throws. The caller returns before the call completes, so two quick calls may overlap. Edge names
 * coming from QML are mapped to resize edges before anything is sent.
 */
#include "core/widgets/desktop_window.h"

#include "core/platform/platform_error.h"
#include "core/platform/window_manager_client.h"

#include <QLoggingCategory>

#include <QCoroTask>

#include <optional>

Q_LOGGING_CATEGORY(lcDesktopWindow, "zentaphor.widgets.window")

namespace {

using Edge = WindowManagerClient::ResizeEdge;

std::optional<Edge> edgeFromName(const QString &name) {
    static const std::pair<const char *, Edge> table[] = {
        {"top", Edge::Top},           {"bottom", Edge::Bottom},       {"left", Edge::Left},
        {"right", Edge::Right},       {"top-left", Edge::TopLeft},    {"top-right", Edge::TopRight},
        {"bottom-left", Edge::BottomLeft}, {"bottom-right", Edge::BottomRight},
    };
    for (const auto &[key, edge] : table)
        if (name == QLatin1String(key)) return edge;
    return std::nullopt;
}

// Runs one window-manager call on its own; the title bar never waits for it.
template<typename Make>
void detach(const char *what, Make make) {
    // An immediately invoked coroutine lambda takes what and make as by-value parameters, so they
    // live in the coroutine frame after detach returns.
    [](const char *what, Make make) -> QCoro::Task<> {
        try {
            co_await make();
        } catch (const std::exception &e) {
            qCWarning(lcDesktopWindow).noquote() << "[DesktopWindow]" << what << "failed:" << e.what();
        }
    }(what, std::move(make));
}

QCoro::Task<> toggleMaximizedTask() {
    // The answer is taken into a variable first: g++ 12 miscompiles a co_await inside an if condition.
    const bool maximized = co_await WindowManagerClient::isMaximized();
    if (maximized)
        co_await WindowManagerClient::unmaximize();
    else
        co_await WindowManagerClient::maximize();
}

}  // namespace

DesktopWindow::DesktopWindow(QObject *parent) : QObject(parent) {}

void DesktopWindow::startDragging() {
    detach("drag", []() -> QCoro::Task<> { co_await WindowManagerClient::startDragging(); });
}

void DesktopWindow::startResizing(const QString &edge) {
    const std::optional<Edge> parsed = edgeFromName(edge);
    if (!parsed) {
        qCWarning(lcDesktopWindow).noquote() << "[DesktopWindow] unknown edge" << edge;
        return;
    }
    // The parsed edge is captured by value, so the QString argument need not outlive the call.
    detach("resize", [e = *parsed]() -> QCoro::Task<> { co_await WindowManagerClient::startResizing(e); });
}

void DesktopWindow::toggleMaximized() { detach("maximize", [] { return toggleMaximizedTask(); }); }

void DesktopWindow::minimize() {
    detach("minimize", []() -> QCoro::Task<> { co_await WindowManagerClient::minimize(); });
}

void DesktopWindow::close() {
    detach("close", []() -> QCoro::Task<> { co_await WindowManagerClient::close(); });
}
