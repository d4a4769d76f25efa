// Screen information answers what the X server (Xvfb, one 1280 x 800 screen) has.
#include "service_rig.h"

#include "core/platform/screen_info_client.h"
#include "host/services/screen_info.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using testsupport::ServiceRig;

namespace {

class ScreenInfoTest : public ::testing::Test {
protected:
    // The expected geometry holds only for the X server, so any other platform fails here, before
    // the test body runs.
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    ServiceRig rig{host::registerScreenInfo, QStringLiteral("screen_info")};
};

TEST_F(ScreenInfoTest, AnswersTheXvfbScreen) {
    // On this server there is exactly one display, at the origin, at 1280 x 800 with scale 1.0.
    const QList<DisplayInfo> displays = ZEN_AWAIT_OK(ScreenInfoClient::getAllDisplays());
    ASSERT_EQ(displays.size(), 1);
    const DisplayInfo &d = displays.first();
    EXPECT_EQ(d.position, QPointF(0, 0));
    EXPECT_EQ(d.size, QSizeF(1280, 800));
    // No panels on a bare X server: the visible area is the whole screen.
    EXPECT_EQ(d.visiblePosition, QPointF(0, 0));
    EXPECT_EQ(d.visibleSize, QSizeF(1280, 800));
    EXPECT_DOUBLE_EQ(d.scaleFactor, 1.0);
    EXPECT_FALSE(d.name.isEmpty());

    const DisplayInfo primary = ZEN_AWAIT_OK(ScreenInfoClient::getPrimaryDisplay());
    // The primary display must be that same display, matched by id and size.
    EXPECT_EQ(primary.id, d.id);
    EXPECT_EQ(primary.size, d.size);
}

TEST_F(ScreenInfoTest, AnswersThePointerPosition) {
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The pointer is moved to the screen's centre, (640, 400) on 1280 x 800. The expected value is
    // then read back from QCursor::pos, so whatever position the server settled on is what the
    // service must report.
    QCursor::setPos(screen, screen->geometry().center());
    const QPoint expected = QCursor::pos();
    EXPECT_EQ(ZEN_AWAIT_OK(ScreenInfoClient::getCursorScreenPoint()), QPointF(expected));
}

TEST_F(ScreenInfoTest, UnknownMethodsAreNotImplemented) {
    // Method names the service does not know answer not-implemented rather than an error.
    EXPECT_TRUE(rig.invoke(ScreenInfoClient::kChannel, "getDisplayById").isNotImplemented());
}

}  // namespace
