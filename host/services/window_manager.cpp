/*
 * Lets the engine drive the host's main QQuickWindow over a method channel and hear its changes
 * over an event stream. registerWindowManager creates one WindowManagerService parented to the
 * registrar and routes both channels to it through a QPointer guard. Method arguments are checked
 * by small parsers and then mapped onto Qt window calls; state changes go through setStates so
 * every gained or lost state is reported. An event filter on the window turns resize, move, close,
 * state and surface events into stream events, defers minimum-size clamping, and releases callers
 * waiting for the window to be ready. Leaving the task bar on X11 is done directly with XCB.
 */
#include "window_manager.h"

#include "engine/registry.h"

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMoveEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <optional>

#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcWindowManager, "zentaphor.host.window_manager")

using engine::MethodCall;
using engine::MethodResultPtr;
using engine::Value;
using engine::ValueMap;

namespace host {

// Traced: one screen with available area (0,0 1920x1040) and an 800x600 frame gives x = 0 + 560
// and y = 0 + 220. A 2000-wide frame gets max(0, -40) = 0, so x is the area's left edge.
QPoint centredFramePosition(const QList<ScreenArea> &screens, qsizetype primary, const QPoint &pointer,
                            const QSize &frameSize, const QPoint &fallback) {
    if (screens.isEmpty()) return fallback;
    // A primary index outside the list, such as -1 from a failed indexOf, falls back to the first
    // screen.
    qsizetype chosen = (primary >= 0 && primary < screens.size()) ? primary : 0;
    // Where screens overlap, the first one in the list that contains the pointer wins.
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].geometry.contains(pointer)) {
            chosen = i;
            break;
        }
    }
    // An invalid available area falls back to the screen's whole geometry.
    const QRect area = screens[chosen].available.isValid() ? screens[chosen].available : screens[chosen].geometry;
    const int x = area.x() + std::max(0, (area.width() - frameSize.width()) / 2);
    const int y = area.y() + std::max(0, (area.height() - frameSize.height()) / 2);
    return {x, y};
}

namespace {

constexpr int kMaxExtent = 16777215;  // QWINDOWSIZE_MAX
// Coordinates beyond a million pixels either way are refused, which also keeps qRound within int
// range.
constexpr double kMaxCoordinate = 1e6;

QString badArguments(const QString &what) { return QStringLiteral("Bad arguments: %1").arg(what); }

// A positive, finite extent in logical pixels.
std::optional<double> extentArg(const Value &args, const char *key) {
    const Value v = args[key];
    if (!v.isNumber()) return std::nullopt;
    const double d = v.toDouble();
    // Zero, negatives, NaN and infinities are refused. Fractions pass through, and each caller
    // rounds them itself.
    if (!std::isfinite(d) || d <= 0 || d > kMaxExtent) return std::nullopt;
    return d;
}

std::optional<double> coordinateArg(const Value &args, const char *key) {
    const Value v = args[key];
    if (!v.isNumber()) return std::nullopt;
    const double d = v.toDouble();
    // Unlike extents, zero and negative coordinates are accepted, as a window may sit left of or
    // above the origin.
    if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) return std::nullopt;
    return d;
}

std::optional<bool> boolArg(const Value &args, const char *key) {
    const Value v = args[key];
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

// 0xAARRGGBB as an integer, or "#RRGGBB" / "#AARRGGBB".
std::optional<QColor> colorArg(const Value &v) {
    if (v.isInt()) {
        const std::int64_t argb = v.toInt();
        // Integers outside 0..0xFFFFFFFF are refused. Within range the top byte is alpha, so
        // 0x80FF0000 is red at about half opacity.
        if (argb < 0 || argb > 0xFFFFFFFFLL) return std::nullopt;
        return QColor::fromRgba(QRgb(quint32(argb)));
    }
    if (v.isString()) {
        // Exactly six or eight hex digits after '#' are accepted. Colour names and the other forms
        // QColor would take are refused, and QColor reads eight digits as #AARRGGBB.
        static const QRegularExpression hex(QStringLiteral("^#(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
        const QString text = v.toString();
        if (!hex.match(text).hasMatch()) return std::nullopt;
        return QColor(text);
    }
    return std::nullopt;
}

std::optional<Qt::Edges> edgesFromName(const QString &name) {
    if (name == QLatin1String("top")) return Qt::TopEdge;
    if (name == QLatin1String("bottom")) return Qt::BottomEdge;
    if (name == QLatin1String("left")) return Qt::LeftEdge;
    if (name == QLatin1String("right")) return Qt::RightEdge;
    if (name == QLatin1String("topLeft")) return Qt::TopEdge | Qt::LeftEdge;
    if (name == QLatin1String("topRight")) return Qt::TopEdge | Qt::RightEdge;
    if (name == QLatin1String("bottomLeft")) return Qt::BottomEdge | Qt::LeftEdge;
    if (name == QLatin1String("bottomRight")) return Qt::BottomEdge | Qt::RightEdge;
    return std::nullopt;
}

ValueMap sizeMap(const QSize &s) { return {{"width", s.width()}, {"height", s.height()}}; }

xcb_atom_t internAtom(xcb_connection_t *c, const char *name) {
    // only_if_exists is 0, so the server creates the atom if needed. The call blocks for the
    // reply; a failed request yields XCB_ATOM_NONE, and the caller frees the malloc'd reply.
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

// The window named by `property` on `window`, or none.
xcb_window_t windowProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t value = XCB_WINDOW_NONE;
    // Reads at most one 32-bit item and takes it only when the reply is a WINDOW-typed,
    // 32-bit-format value of at least four bytes.
    if (r && r->format == 32 && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r) >= 4)
        value = *static_cast<const xcb_window_t *>(xcb_get_property_value(r));
    free(r);
    return value;
}

// Whether an EWMH window manager runs: its check window names itself (a stale root entry does not).
bool ewmhWindowManagerRuns(xcb_connection_t *c, xcb_window_t root) {
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    const xcb_window_t wm = windowProperty(c, root, check);
    return wm != XCB_WINDOW_NONE && windowProperty(c, wm, check) == wm;
}

// Adds or removes _NET_WM_STATE_SKIP_TASKBAR on an X11 window: as the EWMH request to the window manager once
// the window is shown, else (withdrawn, or no window manager to ask) on the window's own property, which a
// window manager reads when it takes the window on.
bool setX11SkipTaskbar(QWindow *window, bool skip) {
    // Answers false when the application is not on X11, or when an atom or the window tree cannot
    // be fetched; handle reports that as unsupported.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t *c = x11->connection();
    // winId() creates the native window if it does not exist yet, so there is always an X window
    // to work on.
    const auto wid = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) return false;
    // The tree query serves only to find the root window that the EWMH request must be sent to.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, wid), nullptr);
    if (!tree) return false;
    const xcb_window_t root = tree->root;
    free(tree);

    if (window->isVisible() && ewmhWindowManagerRuns(c, root)) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = wid;
        event.type = netWmState;
        event.data.data32[0] = skip ? 1 : 0;  // _NET_WM_STATE_ADD / _NET_WM_STATE_REMOVE
        event.data.data32[1] = skipTaskbar;
        event.data.data32[3] = 1;  // source: an application
        // EWMH has such client messages sent to the root with both substructure masks. data32[2]
        // stays 0, as no second state changes.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    } else {
        // Reads up to 1024 existing state atoms, drops every copy of the skip atom and appends it
        // once when skipping. Other states survive and no duplicates arise: [ABOVE, SKIP, SKIP]
        // with skip false becomes [ABOVE].
        QList<xcb_atom_t> atoms;
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, wid, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < count; ++i) atoms.append(data[i]);
        }
        free(reply);
        atoms.removeAll(skipTaskbar);
        if (skip) atoms.append(skipTaskbar);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, wid, netWmState, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.constData());
    }
    // Nothing here waits for a reply, so the buffered requests are flushed to the server now.
    xcb_flush(c);
    return true;
}

// Bridges one QQuickWindow and the engine. handle answers method calls, while the event filter and
// signals feed events to the single listening sink; m_states holds the states last reported, so
// each report is a diff.
class WindowManagerService : public QObject {
public:
    WindowManagerService(QQuickWindow *window, QObject *parent) : QObject(parent), m_window(window) {
        // With no window nothing is connected, and handle answers every call with no-window.
        if (!window) return;
        m_states = window->windowStates();
        window->installEventFilter(this);
        connect(window, &QWindow::windowStateChanged, this, [this] { reportStates(); });
        connect(window, &QWindow::activeChanged, this,
                [this] { emitEvent(m_window && m_window->isActive() ? "focus" : "blur"); });
        // Qt rewrites the window-manager states when it maps the window, after this signal; ask again then.
        connect(
            window, &QWindow::visibleChanged, this,
            [this](bool visible) {
                // Re-applies only when leaving the task bar was asked for; staying in it needs
                // nothing after mapping.
                if (visible && m_skipTaskbar && m_window && m_window->isVisible()) setX11SkipTaskbar(m_window, true);
            },
            Qt::QueuedConnection);
    }

    // Only one listener is kept: a new listen replaces the previous sink, and after cancel events
    // are discarded.
    void listen(engine::EventSinkPtr sink) { m_sink = std::move(sink); }
    void cancel() { m_sink.reset(); }

    void handle(const MethodCall &call, const MethodResultPtr &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emitEvent(const char *name, ValueMap extra = {});
    void reportStates();
    void setStates(Qt::WindowStates states);
    QSize clampToLimits(QSize size) const;

    // Goes null when the window is destroyed; handle checks it before each call.
    QPointer<QQuickWindow> m_window;
    engine::EventSinkPtr m_sink;
    Qt::WindowStates m_states;
    // Results of waitUntilReadyToShow calls made before the native surface existed, answered when
    // it is created.
    QList<MethodResultPtr> m_readyWaiters;
    // The requested task-bar state, re-applied each time the window is shown.
    bool m_skipTaskbar = false;
    // True while a deferred size clamp is pending, so a burst of resizes queues only one.
    bool m_clampQueued = false;
};

void WindowManagerService::emitEvent(const char *name, ValueMap extra) {
    // Events raised while no one listens are dropped, not buffered.
    if (!m_sink) return;
    ValueMap event{{"event", name}};
    for (const auto &[key, value] : extra) event.insert(key, value);
    m_sink->success(event);
}

// Reports every state the window gained or lost since the last report, whoever changed it.
void WindowManagerService::reportStates() {
    // Going from maximised to full screen emits enter-full-screen, then unmaximize; the order is
    // always full screen, then maximise, then minimise. A call that finds no change emits nothing,
    // so a change seen by both the signal and the event filter is reported once.
    if (!m_window) return;
    const Qt::WindowStates now = m_window->windowStates();
    const Qt::WindowStates was = m_states;
    m_states = now;
    auto gained = [&](Qt::WindowState s) { return (now & s) && !(was & s); };
    auto lost = [&](Qt::WindowState s) { return !(now & s) && (was & s); };
    if (gained(Qt::WindowFullScreen)) emitEvent("enter-full-screen");
    if (lost(Qt::WindowFullScreen)) emitEvent("leave-full-screen");
    if (gained(Qt::WindowMaximized)) emitEvent("maximize");
    if (lost(Qt::WindowMaximized)) emitEvent("unmaximize");
    if (gained(Qt::WindowMinimized)) emitEvent("minimize");
    if (lost(Qt::WindowMinimized)) emitEvent("restore");
}

void WindowManagerService::setStates(Qt::WindowStates states) {
    m_window->setWindowStates(states);
    // Qt signals only changes of the effective state; report the rest too.
    reportStates();
}

QSize WindowManagerService::clampToLimits(QSize size) const {
    // The minimum is applied first and the maximum last, so the maximum wins if they conflict.
    // With a 400x300 minimum, 200x500 becomes 400x500.
    return size.expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
}

bool WindowManagerService::eventFilter(QObject *watched, QEvent *event) {
    // The filter only watches: it returns false in every case, so the window still gets every
    // event.
    if (watched != m_window) return false;
    switch (event->type()) {
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        emitEvent("resize", sizeMap(size));
        // The minimum size holds also against window systems that ignore the size hints.
        const bool normal = !(m_window->windowStates() &
                              (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
        // The clamp runs from a zero timer rather than inside the resize event, and it re-reads
        // the size when it runs, since the size may have changed again. With a 400x300 minimum, a
        // resize to 350x300 is reported and then followed by a resize to 400x300.
        if (normal && clampToLimits(size) != size && !m_clampQueued) {
            m_clampQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_clampQueued = false;
                if (!m_window) return;
                const QSize current = m_window->size();
                if (clampToLimits(current) != current) m_window->resize(clampToLimits(current));
            });
        }
        break;
    }
    case QEvent::Move: {
        const QPoint pos = static_cast<QMoveEvent *>(event)->pos();
        emitEvent("move", {{"x", pos.x()}, {"y", pos.y()}});
        break;
    }
    // The close is only reported; the event is neither accepted nor ignored here, so closing
    // proceeds as Qt decides.
    case QEvent::Close:
        emitEvent("close");
        break;
    case QEvent::WindowStateChange:
        reportStates();
        break;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
            // The list is emptied before anyone is answered, so the loop walks a list that
            // answering cannot change.
            const auto waiters = std::exchange(m_readyWaiters, {});
            for (const auto &w : waiters) w->success();
        }
        break;
    default:
        break;
    }
    return false;
}

// Every branch answers `result` once, except waitUntilReadyToShow, which may hold it until the
// surface exists. Malformed arguments are answered with bad-arguments and leave the window
// unchanged.
void WindowManagerService::handle(const MethodCall &call, const MethodResultPtr &result) {
    QQuickWindow *w = m_window;
    if (!w) {
        result->error(QStringLiteral("no-window"), QStringLiteral("There is no window to manage."));
        return;
    }
    const QString &m = call.method;
    const Value &args = call.arguments;
    auto bad = [&](const QString &what) { result->error(QStringLiteral("bad-arguments"), badArguments(what)); };

    if (m == QLatin1String("ensureInitialized")) {
        result->success();
    } else if (m == QLatin1String("waitUntilReadyToShow")) {
        // A platform handle means the native window already exists, so the caller need not wait.
        if (w->handle())
            result->success();
        else
            m_readyWaiters.append(result);
    } else if (m == QLatin1String("setTitleBarStyle")) {
        const QString style = args["titleBarStyle"].toString();
        if (style != QLatin1String("hidden") && style != QLatin1String("normal"))
            return bad(QStringLiteral("titleBarStyle must be \"hidden\" or \"normal\""));
        // Hidden: no system frame at all; App's own title bar draws the window buttons.
        w->setFlag(Qt::FramelessWindowHint, style == QLatin1String("hidden"));
        result->success();
    } else if (m == QLatin1String("getSize")) {
        result->success(sizeMap(w->size()));
    } else if (m == QLatin1String("setSize")) {
        const auto width = extentArg(args, "width");
        const auto height = extentArg(args, "height");
        if (!width || !height) return bad(QStringLiteral("width and height must be positive numbers"));
        // Sizes are rounded to whole pixels, so 799.6 becomes 800, and are then held within the
        // window's minimum and maximum.
        w->resize(clampToLimits(QSize(qRound(*width), qRound(*height))));
        result->success();
    } else if (m == QLatin1String("getBounds")) {
        const QRect g = w->geometry();
        result->success(ValueMap{{"x", g.x()}, {"y", g.y()}, {"width", g.width()}, {"height", g.height()}});
    } else if (m == QLatin1String("setBounds")) {
        const auto x = coordinateArg(args, "x");
        const auto y = coordinateArg(args, "y");
        const auto width = extentArg(args, "width");
        const auto height = extentArg(args, "height");
        if (!x || !y || !width || !height) return bad(QStringLiteral("x, y, width and height must be numbers"));
        // The position is rounded but not clamped; only the size is held within the limits.
        w->setGeometry(QRect(QPoint(qRound(*x), qRound(*y)), clampToLimits(QSize(qRound(*width), qRound(*height)))));
        result->success();
    } else if (m == QLatin1String("setMinimumSize")) {
        const auto width = extentArg(args, "width");
        const auto height = extentArg(args, "height");
        if (!width || !height) return bad(QStringLiteral("width and height must be positive numbers"));
        // Logical pixels, as Qt's window geometry is; the device pixel ratio sent along is not needed.
        w->setMinimumSize(QSize(int(std::ceil(*width)), int(std::ceil(*height))));
        // Rounding up keeps the minimum no smaller than asked, so 399.2 becomes 400. A window now
        // below the minimum grows at once.
        if (clampToLimits(w->size()) != w->size()) w->resize(clampToLimits(w->size()));
        result->success();
    } else if (m == QLatin1String("center")) {
        // The frame geometry includes the decorations, so the whole framed window is centred. Its
        // current position is the fallback when Qt lists no screen.
        QList<ScreenArea> screens;
        const auto all = QGuiApplication::screens();
        for (const QScreen *s : all) screens.append({s->geometry(), s->availableGeometry()});
        const qsizetype primary = all.indexOf(QGuiApplication::primaryScreen());
        const QRect frame = w->frameGeometry();
        w->setFramePosition(centredFramePosition(screens, primary, QCursor::pos(), frame.size(), frame.topLeft()));
        result->success();
    } else if (m == QLatin1String("setBackgroundColor")) {
        const auto color = colorArg(args["color"]);
        if (!color) return bad(QStringLiteral("color must be an ARGB integer or #RRGGBB / #AARRGGBB"));
        w->setColor(*color);
        result->success();
    } else if (m == QLatin1String("setSkipTaskbar")) {
        const auto skip = boolArg(args, "isSkipTaskbar");
        if (!skip) return bad(QStringLiteral("isSkipTaskbar must be a boolean"));
        // The flag is set before the window-system call and put back if that call fails. Asking
        // for the state already recorded succeeds without touching the window system.
        const bool was = m_skipTaskbar;
        m_skipTaskbar = *skip;
        // A normal top-level window is in the task bar; only a change needs the window system.
        if (*skip == was || setX11SkipTaskbar(w, *skip)) {
            result->success();
        } else {
            m_skipTaskbar = was;
            result->error(QStringLiteral("unsupported"),
                          QStringLiteral("This window system offers no way to leave the task bar."));
        }
    } else if (m == QLatin1String("show")) {
        w->setVisible(true);
        // The window is shown without being raised or taking focus only when inactive is true.
        if (!args["inactive"].toBool()) {
            w->raise();
            w->requestActivate();
        }
        result->success();
    } else if (m == QLatin1String("hide")) {
        w->hide();
        result->success();
    } else if (m == QLatin1String("focus")) {
        w->raise();
        w->requestActivate();
        result->success();
    } else if (m == QLatin1String("isFocused")) {
        result->success(w->isActive());
    } else if (m == QLatin1String("isVisible")) {
        result->success(w->isVisible());
    } else if (m == QLatin1String("setFullScreen")) {
        const auto on = boolArg(args, "isFullScreen");
        if (!on) return bad(QStringLiteral("isFullScreen must be a boolean"));
        const Qt::WindowStates states = w->windowStates();
        // Entering full screen clears minimised so the window does not stay iconified, while
        // leaving it keeps maximised. For example, Maximized|Minimized becomes
        // Maximized|FullScreen.
        setStates(*on ? (states & ~Qt::WindowMinimized) | Qt::WindowFullScreen : states & ~Qt::WindowFullScreen);
        result->success();
    } else if (m == QLatin1String("isFullScreen")) {
        result->success(bool(w->windowStates() & Qt::WindowFullScreen));
    } else if (m == QLatin1String("setAlwaysOnTop")) {
        const auto on = boolArg(args, "isAlwaysOnTop");
        if (!on) return bad(QStringLiteral("isAlwaysOnTop must be a boolean"));
        w->setFlag(Qt::WindowStaysOnTopHint, *on);
        result->success();
    } else if (m == QLatin1String("isAlwaysOnTop")) {
        result->success(bool(w->flags() & Qt::WindowStaysOnTopHint));
    } else if (m == QLatin1String("isMaximized")) {
        result->success(bool(w->windowStates() & Qt::WindowMaximized));
    } else if (m == QLatin1String("maximize")) {
        // Maximising also clears minimised, as entering full screen does.
        setStates((w->windowStates() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        result->success();
    } else if (m == QLatin1String("unmaximize")) {
        setStates(w->windowStates() & ~Qt::WindowMaximized);
        result->success();
    } else if (m == QLatin1String("isMinimized")) {
        result->success(bool(w->windowStates() & Qt::WindowMinimized));
    } else if (m == QLatin1String("minimize")) {
        // Minimised is added on top of the other states, so restore brings back a maximised or
        // full-screen window as it was.
        setStates(w->windowStates() | Qt::WindowMinimized);
        result->success();
    } else if (m == QLatin1String("restore")) {
        setStates(w->windowStates() & ~Qt::WindowMinimized);
        // Restore also shows a hidden window, not just an iconified one.
        w->setVisible(true);
        result->success();
    } else if (m == QLatin1String("startDragging")) {
        // Answers whether the window system began the move; the answer is false where it cannot.
        result->success(w->startSystemMove());
    } else if (m == QLatin1String("startResizing")) {
        const auto edges = edgesFromName(args["resizeEdge"].toString());
        if (!edges) return bad(QStringLiteral("resizeEdge must name an edge or a corner"));
        result->success(w->startSystemResize(*edges));
    } else if (m == QLatin1String("close")) {
        result->success();
        w->close();
    } else {
        result->notImplemented();
    }
}

}  // namespace

void registerWindowManager(engine::Registrar *registrar) {
    // The service is a child of the registrar. A registrar without a window gives a service that
    // answers no-window to every call.
    auto *service = new WindowManagerService(registrar->window(), registrar);
    QPointer<WindowManagerService> guard(service);
    engine::Messenger *messenger = registrar->messenger();
    // Both handlers reach the service through the QPointer, so calls that arrive after it is gone
    // get an error instead of reaching it.
    messenger->setMethodHandler(QStringLiteral("zentaphor/window_manager"),
                                [guard](const MethodCall &call, MethodResultPtr result) {
                                    if (!guard) return result->error(QStringLiteral("no-window"),
                                                                     QStringLiteral("The window manager is gone."));
                                    guard->handle(call, result);
                                });
    messenger->setStreamHandler(QStringLiteral("zentaphor/window_manager/events"),
                                {[guard](const Value &, engine::EventSinkPtr sink) -> std::optional<QString> {
                                     if (!guard) return QStringLiteral("The window manager is gone.");
                                     guard->listen(std::move(sink));
                                     return std::nullopt;
                                 },
                                 [guard](const Value &) {
                                     if (guard) guard->cancel();
                                 }});
}

}  // namespace host
