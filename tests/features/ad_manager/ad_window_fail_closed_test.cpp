// An advertisement window that cannot be made fails closed: no window opens, nothing is asked of the ad's
// server, and the program lives on. Each case runs in a process of its own (a crash fails that case).
#include "features/ad_manager/presentation/ad_window_opener.h"

#include "fakes/page_server.h"
#include "support/event_loop.h"
#include "support/web_view_failures.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

class AdWindowFailClosedTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.page(QStringLiteral("/ad"), fakes::PageReply::html("<!doctype html><title>Ad page</title>"));
        ASSERT_TRUE(server.start());
    }
    void TearDown() override { AdWindowOpener::close(); }

    void expectNoWindowAndNothingLoaded() {
        EXPECT_EQ(AdWindowOpener::currentWindow(), nullptr);
        // Whatever a window would have asked for has had time to go out.
        testsupport::spinFor(500);
        for (QWindow *window : QGuiApplication::topLevelWindows())
            EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
        EXPECT_TRUE(server.paths().isEmpty()) << server.paths().join(QLatin1Char(' ')).toStdString();
    }

    fakes::PageServer server;
    QQmlEngine engine;
};

TEST_F(AdWindowFailClosedTest, WithoutTheWebEnginesQmlModuleNoWindowOpens) {
    ASSERT_NO_FATAL_FAILURE(webtest::hideWebEngineModule(engine));
    EXPECT_FALSE(AdWindowOpener::open(&engine, server.url(QStringLiteral("/ad"))));
    expectNoWindowAndNothingLoaded();
}

TEST_F(AdWindowFailClosedTest, WithTheWebViewGuardInErrorNoWindowOpens) {
    webtest::BrokenGuard guard(engine);
    EXPECT_FALSE(AdWindowOpener::open(&engine, server.url(QStringLiteral("/ad"))));
    EXPECT_TRUE(guard.read()) << "the window did not get as far as its guard";
    expectNoWindowAndNothingLoaded();
}

}  // namespace
