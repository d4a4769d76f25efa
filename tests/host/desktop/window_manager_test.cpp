// The window manager on a real X11 window (Xvfb), driven through App's client.
#include "service_rig.h"

#include "core/platform/window_manager_client.h"
#include "host/services/window_manager.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

using testsupport::ServiceRig;
using testsupport::settle;
using testsupport::spinUntil;
using WM = WindowManagerClient;

namespace {

// Raw invokes in this file use the client's own channel, so they reach the same registered
// service.
const QString kChannel = QString::fromLatin1(WM::kChannel);

// Each test builds its own rig with a shown window and a subscription that appends every window
// event to events. The helpers below poll events, or the window itself, while spinning the event
// loop.
class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the window system checks and netWmStates go through xcb, so any other Qt platform
        // plugin stops the test here.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The rig's constructor shows the window, but exposure comes later; waiting here makes the
        // geometry and state calls act on a mapped window.
        ASSERT_TRUE(spinUntil([&] { return rig.window->isExposed(); }));
        // Events are appended in arrival order, which awaitResizes relies on.
        subscription = WM::subscribe([this](const WindowEvent &e) { events.append(e); });
    }

    // Scans every event so far, not only the newest, so an event that arrived before the wait
    // began still counts.
    bool sawEvent(const QString &name) const {
        return std::any_of(events.begin(), events.end(), [&](const WindowEvent &e) { return e.name == name; });
    }
    bool awaitEvent(const QString &name) { return spinUntil([&] { return sawEvent(name); }); }
    // Name and exact size must match together, so an earlier resize to another size does not
    // satisfy the wait.
    bool awaitResize(const QSizeF &size) {
        return spinUntil([&] {
            return std::any_of(events.begin(), events.end(),
                               [&](const WindowEvent &e) { return e.name == "resize" && e.size == size; });
        });
    }
    // A resize event to `first`, and a later one to `then`.
    bool awaitResizes(const QSizeF &first, const QSizeF &then) {
        // Finds the first resize to first, then searches only after it for then. The sequence 900
        // x 500 followed by 1060 x 640 passes; 1060 x 640 on its own, or only before 900 x 500,
        // does not.
        return spinUntil([&] {
            auto isResize = [](const QSizeF &size) {
                return [size](const WindowEvent &e) { return e.name == "resize" && e.size == size; };
            };
            const auto at = std::find_if(events.begin(), events.end(), isResize(first));
            return at != events.end() && std::find_if(at + 1, events.end(), isResize(then)) != events.end();
        });
    }
    // Polls the window's own size instead of events, for checks that need no resize event to have
    // been sent.
    bool awaitWindowSize(const QSize &size) { return spinUntil([&] { return rig.window->size() == size; }); }

    // The last argument shows the window at once; HiddenWindowTest passes false.
    ServiceRig rig{host::registerWindowManager, QStringLiteral("window_manager"), true};
    QList<WindowEvent> events;
    engine::Subscription subscription;
};

// ---- minimum size ----

struct ClampCase {
    // expected is requested with each side raised on its own to the 1060 x 640 minimum.
    QSize requested;
    QSize expected;
};

TEST_F(WindowManagerTest, SetSizeBelowTheMinimumIsRaisedToIt) {
    ZEN_AWAIT_OK(WM::setMinimumSize(QSizeF(1060, 640), 1.0));
    // 1200 x 500 keeps its width and gets height 640; 900 x 700 gets width 1060 and keeps 700;
    // 1100 x 700 is above both and passes through unchanged.
    const ClampCase cases[] = {
        {{900, 500}, {1060, 640}},
        {{1200, 500}, {1200, 640}},
        {{900, 700}, {1060, 700}},
        {{1100, 700}, {1100, 700}},
    };
    for (const ClampCase &c : cases) {
        ZEN_AWAIT_OK(WM::setSize(c.requested));
        // Waiting on the window first means getSize is asked after the window has settled, not
        // while the resize is still in flight.
        EXPECT_TRUE(awaitWindowSize(c.expected)) << c.requested.width() << "x" << c.requested.height();
        EXPECT_EQ(ZEN_AWAIT_OK(WM::getSize()), QSizeF(c.expected));
    }
}

TEST_F(WindowManagerTest, MinimumSizeHoldsAgainstResizesFromTheWindowSystem) {
    ZEN_AWAIT_OK(WM::setMinimumSize(QSizeF(1060, 640), 1.0));
    ASSERT_TRUE(awaitWindowSize(QSize(1060, 640)));  // the 800 x 600 window grew to the minimum
    // The minimum is also set on the window itself, not only enforced in later setSize calls.
    EXPECT_GE(rig.window->minimumSize().width(), 1060);

    rig.window->resize(900, 500);  // as a window system ignoring the size hints would
    // The window does reach 900 x 500 first, and the service then pushes it back to the minimum,
    // so both resizes are reported in that order.
    EXPECT_TRUE(awaitResizes(QSizeF(900, 500), QSizeF(1060, 640)));
    EXPECT_EQ(rig.window->size(), QSize(1060, 640));

    // The position is kept, but the 300 x 200 size is raised to the minimum, giving 10, 20, 1060 x
    // 640.
    ZEN_AWAIT_OK(WM::setBounds(QRectF(10, 20, 300, 200)));
    EXPECT_TRUE(awaitWindowSize(QSize(1060, 640)));
    EXPECT_EQ(ZEN_AWAIT_OK(WM::getBounds()), QRectF(10, 20, 1060, 640));
}

// ---- geometry ----

TEST_F(WindowManagerTest, SizeAndBoundsRoundTrip) {
    ZEN_AWAIT_OK(WM::setSize(QSizeF(1024, 700)));
    EXPECT_TRUE(awaitResize(QSizeF(1024, 700)));
    EXPECT_EQ(ZEN_AWAIT_OK(WM::getSize()), QSizeF(1024, 700));

    const QRectF bounds(120, 60, 1000, 650);
    ZEN_AWAIT_OK(WM::setBounds(bounds));
    // setBounds places the client area, so the result is compared against geometry(), not
    // frameGeometry().
    EXPECT_TRUE(spinUntil([&] { return rig.window->geometry() == bounds.toRect(); }));
    EXPECT_EQ(ZEN_AWAIT_OK(WM::getBounds()), bounds);
}

TEST_F(WindowManagerTest, ResizeEventsCarryTheNewSize) {
    ZEN_AWAIT_OK(WM::setSize(QSizeF(1111, 666)));
    EXPECT_TRUE(awaitResize(QSizeF(1111, 666)));

    rig.window->resize(1001, 701);  // a change that did not come through the service
    // The resize to 1001 x 701 must follow the one to 1111 x 666, which shows that changes made
    // around the service are reported too.
    EXPECT_TRUE(awaitResizes(QSizeF(1111, 666), QSizeF(1001, 701)));
}

TEST_F(WindowManagerTest, CentresInTheAvailableAreaOfThePointersScreen) {
    // Starting at the origin makes the move done by center() show up as a change of frame
    // position.
    rig.window->setPosition(0, 0);
    ASSERT_TRUE(spinUntil([&] { return rig.window->position() == QPoint(0, 0); }));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The pointer decides which screen is used, so it is put in the middle of the primary screen
    // and checked to be there before centring.
    QCursor::setPos(screen, screen->geometry().center());
    ASSERT_EQ(QGuiApplication::screenAt(QCursor::pos()), screen);

    ZEN_AWAIT_OK(WM::center());

    const QRect area = screen->availableGeometry();
    const QSize frame = rig.window->frameGeometry().size();
    // The frame, decorations included, is centred in the available area using integer division; an
    // area of 0, 0, 1920 x 1040 with a 1280 x 720 frame gives 320, 160.
    const QPoint expected(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    EXPECT_TRUE(spinUntil([&] { return rig.window->framePosition() == expected; }))
        << rig.window->framePosition().x() << "," << rig.window->framePosition().y();
    // A frame that fits must lie wholly inside the available area, clear of panels.
    EXPECT_TRUE(area.contains(rig.window->frameGeometry()));
}

// ---- states ----

TEST_F(WindowManagerTest, FullScreenOnAndOffIsReported) {
    ZEN_AWAIT_OK(WM::setFullScreen(true));
    EXPECT_TRUE(awaitEvent("enter-full-screen"));
    // The query follows the event, so it must report the state the event announced.
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::isFullScreen()));

    ZEN_AWAIT_OK(WM::setFullScreen(false));
    EXPECT_TRUE(awaitEvent("leave-full-screen"));
    EXPECT_FALSE(ZEN_AWAIT_OK(WM::isFullScreen()));
}

TEST_F(WindowManagerTest, MaximiseMinimiseAndRestoreAreReportedAndQueried) {
    ZEN_AWAIT_OK(WM::maximize());
    EXPECT_TRUE(awaitEvent("maximize"));
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::isMaximized()));

    ZEN_AWAIT_OK(WM::unmaximize());
    EXPECT_TRUE(awaitEvent("unmaximize"));
    EXPECT_FALSE(ZEN_AWAIT_OK(WM::isMaximized()));

    ZEN_AWAIT_OK(WM::minimize());
    EXPECT_TRUE(awaitEvent("minimize"));
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::isMinimized()));

    ZEN_AWAIT_OK(WM::restore());
    EXPECT_TRUE(awaitEvent("restore"));
    EXPECT_FALSE(ZEN_AWAIT_OK(WM::isMinimized()));
    // Restoring from minimised must also leave the window visible.
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::isVisible()));
}

TEST_F(WindowManagerTest, StateChangesMadeOutsideTheServiceAreReported) {
    // Setting states directly on the QQuickWindow bypasses the service, yet each change must still
    // be reported.
    rig.window->setWindowStates(Qt::WindowMaximized);
    EXPECT_TRUE(awaitEvent("maximize"));
    rig.window->setWindowStates(Qt::WindowFullScreen);  // leaves maximised for full screen
    EXPECT_TRUE(awaitEvent("enter-full-screen"));
    // Both events come from a single state change; their relative order is not checked, because
    // each wait scans all events.
    EXPECT_TRUE(awaitEvent("unmaximize"));
    rig.window->setWindowStates(Qt::WindowNoState);
    EXPECT_TRUE(awaitEvent("leave-full-screen"));
    // The call must succeed even though the window is already windowed.
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::setFullScreen(false)));  // already windowed: nothing more to report
    // Only to see that no second event follows.
    testsupport::spinFor(50);
    // Exactly one leave-full-screen event: the one from the direct change, and none from the
    // redundant call.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const WindowEvent &e) { return e.name == "leave-full-screen"; }), 1);
}

TEST_F(WindowManagerTest, FocusAndBlurAreReported) {
    // A second exposed top-level window gives focus somewhere to go, so activating it produces
    // blur.
    QWindow other;
    other.resize(200, 200);
    other.show();
    ASSERT_TRUE(spinUntil([&] { return other.isExposed(); }));

    ZEN_AWAIT_OK(WM::focus());
    EXPECT_TRUE(awaitEvent("focus"));
    other.requestActivate();
    EXPECT_TRUE(awaitEvent("blur"));
}

// ---- flags ----

TEST_F(WindowManagerTest, HiddenTitleBarMakesTheWindowFrameless) {
    ZEN_AWAIT_OK(WM::setTitleBarStyle(WM::TitleBarStyle::Hidden, true));
    // Flags are checked straight after the call without spinning, so the hint must be set by the
    // time the call answers; the window must also still be visible.
    EXPECT_TRUE(rig.window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(rig.window->isVisible());

    ZEN_AWAIT_OK(WM::setTitleBarStyle(WM::TitleBarStyle::Normal, true));
    EXPECT_FALSE(rig.window->flags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(WindowManagerTest, AlwaysOnTopSetsAndClearsTheHint) {
    ZEN_AWAIT_OK(WM::setAlwaysOnTop(true));
    // As with the title bar, the flag is checked without spinning and then read back through
    // isAlwaysOnTop.
    EXPECT_TRUE(rig.window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::isAlwaysOnTop()));

    ZEN_AWAIT_OK(WM::setAlwaysOnTop(false));
    EXPECT_FALSE(rig.window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(ZEN_AWAIT_OK(WM::isAlwaysOnTop()));
}

TEST_F(WindowManagerTest, BackgroundColourAcceptsArgbIntegersAndHexTexts) {
    // Clearing to transparent first makes the first case below an actual change.
    ZEN_AWAIT_OK(WM::setBackgroundColor(QColor(0, 0, 0, 0)));
    EXPECT_EQ(rig.window->color(), QColor(0, 0, 0, 0));

    // Integers are read as 0xAARRGGBB, so 0x80FF0000 is red at alpha 128. The eight-digit text
    // gives the same colour, a six-digit text is opaque, and 0 is fully transparent.
    const struct {
        engine::Value color;
        QColor expected;
    } cases[] = {
        {std::int64_t(0x80FF0000), QColor(255, 0, 0, 128)},
        {"#80FF0000", QColor(255, 0, 0, 128)},
        {"#00ff00", QColor(0, 255, 0, 255)},
        {0, QColor(0, 0, 0, 0)},
    };
    for (const auto &c : cases) {
        // Sent raw, because the client call takes a QColor and cannot send an integer or a text.
        const auto r = rig.invoke(kChannel, "setBackgroundColor", engine::ValueMap{{"color", c.color}});
        EXPECT_TRUE(r.ok()) << qPrintable(c.color.toJsonText());
        EXPECT_EQ(rig.window->color(), c.expected) << qPrintable(c.color.toJsonText());
    }
}

// ---- the rest of the calls App makes ----

TEST_F(WindowManagerTest, ShowHideAndTheSystemMoveAndResizeCallsAreUnderstood) {
    ZEN_AWAIT_OK(WM::ensureInitialized());
    ZEN_AWAIT_OK(WM::waitUntilReadyToShow());
    // These three calls are only checked to answer without an error.
    ZEN_AWAIT_OK(WM::setSkipTaskbar(false));

    ZEN_AWAIT_OK(WM::hide());
    EXPECT_FALSE(ZEN_AWAIT_OK(WM::isVisible()));
    ZEN_AWAIT_OK(WM::show());
    EXPECT_TRUE(ZEN_AWAIT_OK(WM::isVisible()));

    // Without a pointer press the window system may decline; the calls still answer.
    EXPECT_TRUE(settle(WM::startDragging()).value.has_value());
    // settle fills value only when no PlatformError was raised, so every edge must be accepted
    // even if nothing moves.
    for (auto edge : {WM::ResizeEdge::Top, WM::ResizeEdge::BottomRight, WM::ResizeEdge::Left}) {
        const auto outcome = settle(WM::startResizing(edge));
        EXPECT_TRUE(outcome.value.has_value()) << qPrintable(WM::edgeName(edge));
    }
}

TEST_F(WindowManagerTest, CloseIsReportedAndClosesTheWindow) {
    ZEN_AWAIT_OK(WM::close());
    EXPECT_TRUE(awaitEvent("close"));
    EXPECT_TRUE(spinUntil([&] { return !rig.window->isVisible(); }));
}

TEST_F(WindowManagerTest, MalformedArgumentsAreRefused) {
    using engine::ValueMap;
    // Each case breaks one rule: a missing height or y, a negative, text or infinite width, a zero
    // minimum width, a colour name, five hex digits, a 33-bit integer, unknown style or edge
    // names, a text where a bool belongs, or no argument map at all.
    const struct {
        const char *method;
        engine::Value args;
    } cases[] = {
        {"setSize", ValueMap{{"width", 800}}},
        {"setSize", ValueMap{{"width", -800}, {"height", 600}}},
        {"setSize", ValueMap{{"width", "800"}, {"height", 600}}},
        {"setSize", ValueMap{{"width", std::numeric_limits<double>::infinity()}, {"height", 600}}},
        {"setMinimumSize", ValueMap{{"width", 0}, {"height", 640}}},
        {"setBounds", ValueMap{{"x", 0}, {"width", 800}, {"height", 600}}},
        {"setBackgroundColor", ValueMap{{"color", "red"}}},
        {"setBackgroundColor", ValueMap{{"color", "#12345"}}},
        {"setBackgroundColor", ValueMap{{"color", std::int64_t(0x1FFFFFFFF)}}},
        {"setTitleBarStyle", ValueMap{{"titleBarStyle", "fancy"}}},
        {"setFullScreen", ValueMap{{"isFullScreen", "yes"}}},
        {"setAlwaysOnTop", engine::Value()},
        {"startResizing", ValueMap{{"resizeEdge", "middle"}}},
    };
    // Recorded so the test can show that none of the refused calls changed the window.
    const QSize before = rig.window->size();
    for (const auto &c : cases) {
        const auto r = rig.invoke(kChannel, c.method, c.args);
        EXPECT_TRUE(r.isError()) << c.method << " " << qPrintable(c.args.toJsonText());
        EXPECT_EQ(r.code, "bad-arguments") << c.method;
    }
    EXPECT_EQ(rig.window->size(), before);
    // An unknown method is answered as not implemented, not as bad-arguments.
    EXPECT_TRUE(rig.invoke(kChannel, "noSuchMethod").isNotImplemented());
}

// ---- a window not shown yet ----

class HiddenWindowTest : public ::testing::Test {
protected:
    // The window is never shown, so no native window exists until a test makes one.
    ServiceRig rig{host::registerWindowManager, QStringLiteral("window_manager"), false};
};

TEST_F(HiddenWindowTest, WaitUntilReadyToShowAnswersOnceTheNativeWindowExists) {
    ASSERT_EQ(rig.window->handle(), nullptr);
    bool answered = false;
    // The raw invoke lets the test see when the answer arrives without blocking on it.
    rig.messenger.invoke(kChannel, "waitUntilReadyToShow", {}, [&](engine::MethodResponse r) {
        EXPECT_TRUE(r.ok());
        answered = true;
    });
    // Only to see that it does not answer before the window exists.
    testsupport::spinFor(50);
    EXPECT_FALSE(answered);
    // create() makes the native window without showing it; that alone must release the waiting
    // answer.
    rig.window->create();
    EXPECT_TRUE(spinUntil([&] { return answered; }));
}

// The atoms of the window's _NET_WM_STATE property.
QList<QString> netWmStates(QWindow *window) {
    // Uses Qt's own xcb connection, so the property is read as Qt's X11 window sees it.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11->connection();
    // The 0 for only_if_exists means a missing atom is created; a failed reply yields atom 0.
    auto intern = [c](const char *name) {
        auto *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        free(r);
        return a;
    };
    QList<QString> names;
    // Reads up to 64 32-bit units of the property, from offset 0, as type ATOM.
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), intern("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    // A window without the property gets a reply whose type is not ATOM, so names stays empty.
    if (reply && reply->type == XCB_ATOM_ATOM) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is given in bytes, so dividing by the atom size gives the number of
        // atoms.
        const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < n; ++i) {
            auto *nr = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
            if (nr) names.append(QString::fromLatin1(xcb_get_atom_name_name(nr), xcb_get_atom_name_name_length(nr)));
            free(nr);
        }
    }
    // free accepts null, so reply is released on every path.
    free(reply);
    return names;
}

TEST_F(HiddenWindowTest, SkipTaskbarSetsTheWindowManagerHintAndKeepsItWhenShown) {
    // The hint must be written even though the window has never been shown.
    ASSERT_TRUE(ZEN_AWAIT_OK(WM::setSkipTaskbar(true)));
    EXPECT_TRUE(netWmStates(rig.window.get()).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    ZEN_AWAIT_OK(WM::setSkipTaskbar(false));
    EXPECT_FALSE(netWmStates(rig.window.get()).contains("_NET_WM_STATE_SKIP_TASKBAR"));

    // Both hints are set before the window is mapped and must still be in _NET_WM_STATE once it is
    // exposed.
    ZEN_AWAIT_OK(WM::setSkipTaskbar(true));
    ZEN_AWAIT_OK(WM::setAlwaysOnTop(true));
    rig.window->show();
    ASSERT_TRUE(spinUntil([&] { return rig.window->isExposed(); }));
    const auto states = netWmStates(rig.window.get());
    EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_TASKBAR")) << qPrintable(states.join(' '));
    EXPECT_TRUE(states.contains("_NET_WM_STATE_ABOVE")) << qPrintable(states.join(' '));
}

}  // namespace
