// The URL opener's in-app web view: a separate top-level window that loads the page, denies popups, and
// answers the launch once it is closed.
#include "service_harness.h"
#include "url_recorder.h"

#include "fakes/page_server.h"

#include "core/platform/url_launcher_client.h"
#include "services/url_launcher.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Value;
using engine::ValueMap;
using misctest::findItem;
using misctest::findWindow;
using misctest::PendingCall;

namespace {

const QString kChannel = QString::fromLatin1(UrlLauncherClient::kChannel);

// A page that tries to open a popup and reports the outcome in its title.
constexpr char kAdPage[] = R"HTML(<!doctype html>
<html><head><title>Ad page</title></head>
<body><h1>Advertisement</h1>
<script>
  var popup = window.open('/popup', '_blank');
  document.title = popup === null ? 'Ad page: popup blocked' : 'Ad page: popup opened';
</script>
</body></html>)HTML";

// Two links that cover the page: a custom scheme above, a mail address below.
constexpr char kLinksPage[] = R"HTML(<!doctype html>
<html><head><title>Links page</title>
<style>a { position: fixed; left: 0; width: 100%; height: 50%; display: block; }</style></head><body>
<a href="zentaphor-test://launch?x=1" style="top: 0" onclick="document.title = 'Links page: program clicked'">program</a>
<a href="mailto:ads@example.com" style="top: 50%">mail</a>
</body></html>)HTML";

class InAppWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.page(QStringLiteral("/ad"), fakes::PageReply::html(kAdPage));
        server.page(QStringLiteral("/links"), fakes::PageReply::html(kLinksPage));
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&harness.mainWindow));
    }

    // Launches the page in the web view and waits until it has loaded and run its script.
    PendingCall openAd() {
        PendingCall pending =
            harness.start(kChannel, "launch", ValueMap{{"url", server.url("/ad").toString()}, {"mode", "inAppWebView"}});
        waitForLoadedWebView();
        return pending;
    }

    QQuickWindow *waitForLoadedWebView(const QString &titlePrefix = QStringLiteral("Ad page:")) {
        EXPECT_TRUE(testsupport::spinUntil([] { return findWindow("inAppWebView") != nullptr; }, 20000))
            << "no web view window";
        QQuickWindow *window = findWindow("inAppWebView");
        if (!window) return nullptr;
        QQuickItem *web = findItem(window, "webView");
        EXPECT_NE(web, nullptr);
        if (!web) return window;
        EXPECT_TRUE(testsupport::spinUntil(
            [web, titlePrefix] { return web->property("title").toString().startsWith(titlePrefix); }, 30000))
            << "the page did not load; title " << web->property("title").toString().toStdString();
        return window;
    }

    static bool answeredTrue(const PendingCall &pending) {
        if (!testsupport::spinUntil([&] { return pending.answered(); }, 10000)) return false;
        return pending.get().ok() && pending.get().result == Value(true);
    }

    static bool webViewGone() {
        return testsupport::spinUntil([] { return findWindow("inAppWebView") == nullptr; }, 10000);
    }

    fakes::PageServer server;
    misctest::UrlRecorder desktop{{"http", "https", "mailto", "zentaphor-test"}};
    misctest::ServiceHarness harness{QStringLiteral("url_launcher"), &host::registerUrlLauncher};
};

TEST_F(InAppWebViewTest, OpensTheAdPageInASeparateTopLevelWindowWithPopupsDenied) {
    PendingCall pending = openAd();
    QQuickWindow *window = findWindow("inAppWebView");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, &harness.mainWindow);
    EXPECT_EQ(window->transientParent(), nullptr);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().contains(window));
    EXPECT_TRUE(harness.mainWindow.isVisible());

    QQuickItem *web = findItem(window, "webView");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->property("title").toString(), "Ad page: popup blocked");
    EXPECT_TRUE(server.paths().contains("/ad"));
    EXPECT_FALSE(server.paths().contains("/popup"));
    EXPECT_TRUE(desktop.urls.isEmpty()) << "the page went to the desktop instead";
    // The launch stays open until the user closes the window.
    EXPECT_FALSE(pending.answered());

    window->close();
    EXPECT_TRUE(answeredTrue(pending));
    EXPECT_TRUE(webViewGone());
}

TEST_F(InAppWebViewTest, PageLinksReachTheDesktopOnlyForMailAddresses) {
    PendingCall pending =
        harness.start(kChannel, "launch", ValueMap{{"url", server.url("/links").toString()}, {"mode", "inAppWebView"}});
    QQuickWindow *window = waitForLoadedWebView(QStringLiteral("Links page"));
    ASSERT_NE(window, nullptr);
    QQuickItem *web = findItem(window, "webView");
    const QPointF top = web->mapToScene(QPointF(web->width() / 2, web->height() / 4));
    const QPointF bottom = web->mapToScene(QPointF(web->width() / 2, web->height() * 3 / 4));
    // Click until the page has taken the click (it notes it in its title), so the refusal below is real.
    ASSERT_TRUE(testsupport::spinUntil(
        [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, top.toPoint());
            testsupport::spinFor(100);
            return web->property("title").toString().endsWith(QLatin1String("program clicked"));
        },
        20000));
    ASSERT_TRUE(testsupport::spinUntil(
        [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, bottom.toPoint());
            testsupport::spinFor(100);
            return !desktop.urls.isEmpty();
        },
        20000));
    // The mail address reached the desktop; the custom scheme clicked before it never did.
    for (const QUrl &url : std::as_const(desktop.urls)) EXPECT_EQ(url, QUrl("mailto:ads@example.com"));
    window->close();
    EXPECT_TRUE(answeredTrue(pending));
}

TEST_F(InAppWebViewTest, EveryWayOfClosingAnswersTheLaunch) {
    const std::pair<const char *, std::function<void(QQuickWindow *)>> ways[] = {
        {"close button", [](QQuickWindow *w) { misctest::clickItem(findItem(w, "closeButton")); }},
        {"Escape key",
         [](QQuickWindow *w) {
             // The shortcut belongs to the active window; on a busy machine activation can lag the exposure.
             // Asked again until it holds: without a window manager a request made while the window was still
             // being mapped can be lost.
             EXPECT_TRUE(testsupport::spinUntil(
                 [w] {
                     if (!w->isActive()) w->requestActivate();
                     return QTest::qWaitForWindowActive(w, 500);
                 },
                 30000));
             QTest::keyClick(w, Qt::Key_Escape);
         }},
        {"closeInAppWebView", [this](QQuickWindow *) { EXPECT_TRUE(harness.call(kChannel, "closeInAppWebView").ok()); }},
        {"main window closed", [this](QQuickWindow *) { harness.mainWindow.close(); }},
    };
    for (const auto &[label, closeIt] : ways) {
        harness.mainWindow.show();
        PendingCall pending = openAd();
        QQuickWindow *window = findWindow("inAppWebView");
        ASSERT_NE(window, nullptr) << label;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << label;
        EXPECT_FALSE(pending.answered()) << label;
        closeIt(window);
        EXPECT_TRUE(answeredTrue(pending)) << label;
        EXPECT_TRUE(webViewGone()) << label;
    }
}

TEST_F(InAppWebViewTest, ANewLaunchReplacesTheOpenWebView) {
    PendingCall first = openAd();
    QQuickWindow *firstWindow = findWindow("inAppWebView");
    PendingCall second =
        harness.start(kChannel, "launch", ValueMap{{"url", server.url("/ad").toString()}, {"mode", "inAppWebView"}});
    EXPECT_TRUE(answeredTrue(first));
    QQuickWindow *secondWindow = waitForLoadedWebView();
    EXPECT_NE(secondWindow, firstWindow);
    int open = 0;
    for (QWindow *w : QGuiApplication::topLevelWindows()) open += w->objectName() == "inAppWebView" && w->isVisible();
    EXPECT_EQ(open, 1);
    EXPECT_FALSE(second.answered());
    secondWindow->close();
    EXPECT_TRUE(answeredTrue(second));
}

TEST_F(InAppWebViewTest, ClientLaunchCompletesWhenTheUserClosesTheWindow) {
    auto outcome = misctest::startClient(
        UrlLauncherClient::launch(server.url("/ad").toString(), UrlLauncherClient::Mode::InAppWebView));
    QQuickWindow *window = waitForLoadedWebView();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(outcome->done);
    misctest::clickItem(findItem(window, "closeButton"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return outcome->done; }, 10000));
    EXPECT_EQ(outcome->value, true);
}

}  // namespace
