#pragma once

#include "platform_error.h"

#include "engine/channels.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <QCoroTask>

#include <functional>

// A change of the main window, as the host reports it.
struct WindowEvent {
    // "enter-full-screen", "leave-full-screen", "resize", "maximize", "unmaximize", "minimize", "restore",
    // "focus", "blur", "move" or "close".
    QString name;
    QSizeF size;        // "resize": the new size, logical pixels
    QPointF position;   // "move": the new position, logical pixels
};

// App side of the host's window manager. Sizes and positions are logical pixels of the window's content area.
class WindowManagerClient {
public:
    static constexpr const char *kChannel = "zentaphor/window_manager";
    static constexpr const char *kEventChannel = "zentaphor/window_manager/events";

    enum class TitleBarStyle { Normal, Hidden };
    enum class ResizeEdge { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

    static QCoro::Task<void> ensureInitialized();
    // Completes once the native window exists and can be shown.
    static QCoro::Task<void> waitUntilReadyToShow();

    // Hidden: the window has no system frame; App draws its own title bar and window buttons.
    static QCoro::Task<void> setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility = true);
    static QCoro::Task<QSizeF> getSize();
    // A size below the minimum size is raised to it.
    static QCoro::Task<void> setSize(QSizeF size);
    static QCoro::Task<QRectF> getBounds();
    static QCoro::Task<void> setBounds(QRectF bounds);
    // The window cannot be made smaller than this from then on. `devicePixelRatio` travels with it for the
    // record; the host works in logical pixels.
    static QCoro::Task<void> setMinimumSize(QSizeF size, double devicePixelRatio = 1.0);
    // Centres the window in the available area of the screen under the mouse pointer.
    static QCoro::Task<void> center();
    static QCoro::Task<void> setBackgroundColor(QColor color);
    static QCoro::Task<void> setSkipTaskbar(bool skip);

    static QCoro::Task<void> show(bool inactive = false);
    static QCoro::Task<void> hide();
    static QCoro::Task<void> focus();
    static QCoro::Task<bool> isFocused();
    static QCoro::Task<bool> isVisible();
    static QCoro::Task<void> setFullScreen(bool fullScreen);
    static QCoro::Task<bool> isFullScreen();
    static QCoro::Task<void> setAlwaysOnTop(bool alwaysOnTop);
    static QCoro::Task<bool> isAlwaysOnTop();
    static QCoro::Task<bool> isMaximized();
    static QCoro::Task<void> maximize();
    static QCoro::Task<void> unmaximize();
    static QCoro::Task<bool> isMinimized();
    static QCoro::Task<void> minimize();
    static QCoro::Task<void> restore();
    // Hand a pointer drag to the window system; answers whether it took it.
    static QCoro::Task<bool> startDragging();
    static QCoro::Task<bool> startResizing(ResizeEdge edge);
    static QCoro::Task<void> close();

    // The window's events; a malformed event is dropped.
    static engine::Subscription subscribe(std::function<void(const WindowEvent &)> onEvent,
                                          std::function<void(const PlatformError &)> onError = {});

    static QString edgeName(ResizeEdge edge);
};
