/*
 * Wraps each window operation as one named method on kChannel, sent through platform::callService
 * with its arguments packed in a map. Query methods check the answer with platform::requireBool or
 * platform::requireNumber before returning it. The helpers in the anonymous namespace build those
 * maps and calls, and no state is kept between calls. Window events arrive on the separate
 * kEventChannel through platform::listenService, and subscribe turns them into WindowEvent values.
 */
#include "core/platform/window_manager_client.h"

#include "service_call.h"

using engine::Value;
using engine::ValueMap;

namespace {

// Arguments are built before the await: g++ 12 mishandles braced initialisers inside co_await expressions.
QCoro::Task<Value> call(const char *method, Value arguments = {}) {
    // This is not a coroutine. The method name is copied into a QString before the task is
    // returned, so the char pointer need not outlive this call.
    return platform::callService(QString::fromLatin1(WindowManagerClient::kChannel), QString::fromLatin1(method),
                                 std::move(arguments));
}

QCoro::Task<bool> callBool(const char *method, Value arguments = {}) {
    const Value answer = co_await call(method, std::move(arguments));
    co_return platform::requireBool(answer);
}

// Builds the width and height keys from a size, e.g. 800×600 gives width 800 and height 600.
// setBounds and setMinimumSize add their own keys to this map.
ValueMap sizeArgs(const QSizeF &size) {
    return ValueMap{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

// A one-key map; each flag setter passes the key name the host expects, e.g. "isFullScreen".
ValueMap flagArgs(const char *key, bool on) { return ValueMap{{QString::fromLatin1(key), on}}; }

}  // namespace

QString WindowManagerClient::edgeName(ResizeEdge edge) {
    switch (edge) {
    case ResizeEdge::Top: return QStringLiteral("top");
    case ResizeEdge::Bottom: return QStringLiteral("bottom");
    case ResizeEdge::Left: return QStringLiteral("left");
    case ResizeEdge::Right: return QStringLiteral("right");
    case ResizeEdge::TopLeft: return QStringLiteral("topLeft");
    case ResizeEdge::TopRight: return QStringLiteral("topRight");
    case ResizeEdge::BottomLeft: return QStringLiteral("bottomLeft");
    case ResizeEdge::BottomRight: return QStringLiteral("bottomRight");
    }
    // Reached only for a value outside the enum, e.g. one made by a cast; the host then gets an
    // empty edge name.
    return {};
}

QCoro::Task<void> WindowManagerClient::ensureInitialized() { co_await call("ensureInitialized"); }

QCoro::Task<void> WindowManagerClient::waitUntilReadyToShow() { co_await call("waitUntilReadyToShow"); }

QCoro::Task<void> WindowManagerClient::setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility) {
    ValueMap args = flagArgs("windowButtonVisibility", windowButtonVisibility);
    // Any style but Hidden goes as "normal".
    args.insert(QStringLiteral("titleBarStyle"),
                style == TitleBarStyle::Hidden ? QStringLiteral("hidden") : QStringLiteral("normal"));
    co_await call("setTitleBarStyle", args);
}

QCoro::Task<QSizeF> WindowManagerClient::getSize() {
    const Value answer = co_await call("getSize");
    // Both fields are read from the one answer map, e.g. width 1280 and height 720 give
    // QSizeF(1280, 720).
    co_return QSizeF(platform::requireNumber(answer, "width"), platform::requireNumber(answer, "height"));
}

QCoro::Task<void> WindowManagerClient::setSize(QSizeF size) { co_await call("setSize", sizeArgs(size)); }

QCoro::Task<QRectF> WindowManagerClient::getBounds() {
    const Value answer = co_await call("getBounds");
    co_return QRectF(platform::requireNumber(answer, "x"), platform::requireNumber(answer, "y"),
                     platform::requireNumber(answer, "width"), platform::requireNumber(answer, "height"));
}

QCoro::Task<void> WindowManagerClient::setBounds(QRectF bounds) {
    // A rectangle at (10, 20) of 800×600 is sent as width 800, height 600, x 10, y 20.
    ValueMap args = sizeArgs(bounds.size());
    args.insert(QStringLiteral("x"), bounds.x());
    args.insert(QStringLiteral("y"), bounds.y());
    co_await call("setBounds", args);
}

QCoro::Task<void> WindowManagerClient::setMinimumSize(QSizeF size, double devicePixelRatio) {
    ValueMap args = sizeArgs(size);
    args.insert(QStringLiteral("devicePixelRatio"), devicePixelRatio);
    co_await call("setMinimumSize", args);
}

QCoro::Task<void> WindowManagerClient::center() { co_await call("center"); }

QCoro::Task<void> WindowManagerClient::setBackgroundColor(QColor color) {
    ValueMap args;
    // QColor::rgba() is unsigned 32-bit, and widening it to 64 bits keeps large values positive.
    // For example, opaque red 0xFFFF0000 is sent as 4294901760.
    args.insert(QStringLiteral("color"), std::int64_t(color.rgba()));  // 0xAARRGGBB
    co_await call("setBackgroundColor", args);
}

QCoro::Task<void> WindowManagerClient::setSkipTaskbar(bool skip) {
    co_await call("setSkipTaskbar", flagArgs("isSkipTaskbar", skip));
}

QCoro::Task<void> WindowManagerClient::show(bool inactive) { co_await call("show", flagArgs("inactive", inactive)); }

QCoro::Task<void> WindowManagerClient::hide() { co_await call("hide"); }

QCoro::Task<void> WindowManagerClient::focus() { co_await call("focus"); }

// Hands callBool's task back as it is. The string literal lasts for the whole program, so the
// pointer the task keeps stays valid.
QCoro::Task<bool> WindowManagerClient::isFocused() { return callBool("isFocused"); }

QCoro::Task<bool> WindowManagerClient::isVisible() { return callBool("isVisible"); }

QCoro::Task<void> WindowManagerClient::setFullScreen(bool fullScreen) {
    co_await call("setFullScreen", flagArgs("isFullScreen", fullScreen));
}

QCoro::Task<bool> WindowManagerClient::isFullScreen() { return callBool("isFullScreen"); }

QCoro::Task<void> WindowManagerClient::setAlwaysOnTop(bool alwaysOnTop) {
    co_await call("setAlwaysOnTop", flagArgs("isAlwaysOnTop", alwaysOnTop));
}

QCoro::Task<bool> WindowManagerClient::isAlwaysOnTop() { return callBool("isAlwaysOnTop"); }

QCoro::Task<bool> WindowManagerClient::isMaximized() { return callBool("isMaximized"); }

QCoro::Task<void> WindowManagerClient::maximize() { co_await call("maximize"); }

QCoro::Task<void> WindowManagerClient::unmaximize() { co_await call("unmaximize"); }

QCoro::Task<bool> WindowManagerClient::isMinimized() { return callBool("isMinimized"); }

QCoro::Task<void> WindowManagerClient::minimize() { co_await call("minimize"); }

QCoro::Task<void> WindowManagerClient::restore() { co_await call("restore"); }

QCoro::Task<bool> WindowManagerClient::startDragging() { return callBool("startDragging"); }

QCoro::Task<bool> WindowManagerClient::startResizing(ResizeEdge edge) {
    ValueMap args;
    // The enum becomes its host name through edgeName, e.g. TopLeft is sent as "topLeft".
    args.insert(QStringLiteral("resizeEdge"), edgeName(edge));
    // args becomes callBool's own Value parameter, so the local map may go away once this returns.
    return callBool("startResizing", args);
}

QCoro::Task<void> WindowManagerClient::close() { co_await call("close"); }

engine::Subscription WindowManagerClient::subscribe(std::function<void(const WindowEvent &)> onEvent,
                                                    std::function<void(const PlatformError &)> onError) {
    return platform::listenService(
        QString::fromLatin1(kEventChannel),
        [onEvent = std::move(onEvent)](const Value &data) {
            const Value name = data["event"];
            // An event whose name is not a string is dropped without notice, and so is any event
            // when no event callback was given.
            if (!name.isString() || !onEvent) return;
            WindowEvent event;
            event.name = name.toString();
            // Size and position are filled from the same map for every event, whatever its name.
            event.size = QSizeF(data["width"].toDouble(), data["height"].toDouble());
            event.position = QPointF(data["x"].toDouble(), data["y"].toDouble());
            onEvent(event);
        },
        std::move(onError));
}
