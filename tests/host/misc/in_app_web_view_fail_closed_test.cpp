// An in-app web view that cannot be made fails closed: the launch answers an error that says why, no window is
// shown, nothing is asked of the page's server, and the program lives on. Each case runs in a process of its own
// (a crash fails that case).
#include "service_harness.h"

#include "fakes/page_server.h"
#include "support/web_view_failures.h"

#include "core/platform/url_launcher_client.h"
#include "services/url_launcher.h"

#include <gtest/gtest.h>

using engine::ValueMap;
using misctest::findWindow;

namespace {

const QString kChannel = QString::fromLatin1(UrlLauncherClient::kChannel);

class InAppWebViewFailClosedTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.page(QStringLiteral("/page"), fakes::PageReply::html("<!doctype html><title>Page</title>"));
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&harness.mainWindow));
    }

    // Launches the page in the in-app view; answers the launch's error message.
    QString launchFails() {
        const engine::MethodResponse response = harness.call(
            kChannel, "launch",
            ValueMap{{"url", server.url(QStringLiteral("/page")).toString()}, {"mode", "inAppWebView"}});
        EXPECT_TRUE(response.isError()) << response.result;
        EXPECT_EQ(response.code, QStringLiteral("webview-failed"));
        // Whatever a view would have asked for has had time to go out.
        testsupport::spinFor(500);
        EXPECT_EQ(findWindow(QStringLiteral("inAppWebView")), nullptr);
        EXPECT_TRUE(server.paths().isEmpty()) << server.paths().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(harness.mainWindow.isVisible());
        return response.message;
    }

    fakes::PageServer server;
    misctest::ServiceHarness harness{QStringLiteral("url_launcher"), &host::registerUrlLauncher};
};

TEST_F(InAppWebViewFailClosedTest, WithoutTheWebEnginesQmlModuleTheLaunchAnswersAnError) {
    ASSERT_NO_FATAL_FAILURE(webtest::hideWebEngineModule(harness.qml));
    const QString message = launchFails();
    EXPECT_TRUE(message.contains(QLatin1String("QtWebEngine"))) << message.toStdString();
}

TEST_F(InAppWebViewFailClosedTest, WithTheWebViewGuardInErrorTheLaunchAnswersAnError) {
    webtest::BrokenGuard guard(harness.qml);
    const QString message = launchFails();
    EXPECT_TRUE(guard.read()) << "the view did not get as far as its guard";
    EXPECT_TRUE(message.contains(webtest::BrokenGuard::missingType())) << message.toStdString();
}

}  // namespace
