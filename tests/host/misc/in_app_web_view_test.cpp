// The URL opener's in-app web view: a separate top-level window that loads the page, denies popups, and
// answers the launch once it is closed.
#include "service_harness.h"
#include "url_recorder.h"

#include "fakes/page_server.h"
#include "support/web_page_requests.h"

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

// Links to a custom scheme and to a mail address, and a cross-site frame with a custom-scheme link of its own;
// each click is noted in the page's title (the frame's through a message), and the last link goes to a web page.
constexpr char kLinksPage[] = R"HTML(<!doctype html>
<html><head><title>Links page</title>
<style>
a { position: fixed; left: 0; width: 50%; height: 30%; display: block; }
iframe { position: fixed; left: 50%; top: 0; width: 50%; height: 60%; border: 0; }
</style>
<script>
function note(what) { document.title += ' ' + what; }
window.addEventListener('message', function (e) { note(String(e.data)); });
</script></head><body>
<a href="zentaphor-test://launch?x=1" style="top: 0" onclick="note('program')">program</a>
<a href="mailto:ads@example.com" style="top: 30%" onclick="note('mail')">mail</a>
<a href="/landing" style="top: 60%">web page</a>
<iframe src="http://localhost:PORT/links-frame"></iframe>
</body></html>)HTML";

constexpr char kLinksFrame[] = R"HTML(<!doctype html>
<html><head><title>Frame</title></head><body style="margin: 0">
<a href="zentaphor-test://frame?x=2" style="position: fixed; left: 0; top: 0; width: 100%; height: 100%; display: block"
   onclick="parent.postMessage('frame', '*')">frame program</a>
<script>parent.postMessage('ready', '*');</script>
</body></html>)HTML";

class InAppWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.page(QStringLiteral("/ad"), fakes::PageReply::html(kAdPage));
        QByteArray links(kLinksPage);
        links.replace("PORT", QByteArray::number(server.port()));
        server.page(QStringLiteral("/links"), fakes::PageReply::html(links));
        server.page(QStringLiteral("/links-frame"), fakes::PageReply::html(kLinksFrame));
        server.page(QStringLiteral("/landing"), fakes::PageReply::html("<!doctype html><title>Landing</title>"));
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

QStringList &deprecationWarnings() {
    static QStringList warnings;
    return warnings;
}
QtMessageHandler g_previousHandler = nullptr;
void keepDeprecations(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (text.contains(QLatin1String("deprecated"), Qt::CaseInsensitive)) deprecationWarnings().append(text);
    if (g_previousHandler) g_previousHandler(type, context, text);
}

// Only web pages open from the page, in any frame: a custom scheme or a mail address would be handed to a desktop
// program.
TEST_F(InAppWebViewTest, NoLinkInThePageOrItsFramesReachesTheDesktop) {
    deprecationWarnings().clear();
    g_previousHandler = qInstallMessageHandler(keepDeprecations);
    PendingCall pending =
        harness.start(kChannel, "launch", ValueMap{{"url", server.url("/links").toString()}, {"mode", "inAppWebView"}});
    QQuickWindow *window = waitForLoadedWebView(QStringLiteral("Links page"));
    ASSERT_NE(window, nullptr);
    QQuickItem *web = findItem(window, "webView");
    ASSERT_TRUE(testsupport::spinUntil([&] { return web->property("title").toString().contains("ready"); }, 20000))
        << web->property("title").toString().toStdString() << "\n"
        << server.paths().join(QLatin1Char(' ')).toStdString();
    const auto at = [&](qreal x, qreal y) { return web->mapToScene(QPointF(web->width() * x, web->height() * y)).toPoint(); };
    // Click until the page has taken the click (it notes it in its title), so the refusal below is real.
    const auto clickUntilNoted = [&](QPoint point, const QString &note) {
        return testsupport::spinUntil(
            [&] {
                QTest::mouseClick(window, Qt::LeftButton, {}, point);
                testsupport::spinFor(100);
                return web->property("title").toString().contains(note);
            },
            20000);
    };
    EXPECT_TRUE(clickUntilNoted(at(0.25, 0.15), QStringLiteral("program")));
    EXPECT_TRUE(clickUntilNoted(at(0.25, 0.45), QStringLiteral("mail")));
    EXPECT_TRUE(clickUntilNoted(at(0.75, 0.3), QStringLiteral("frame")));
    // A web page still opens; by the time it has loaded, the clicks before it have been dealt with.
    ASSERT_TRUE(testsupport::spinUntil(
        [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, at(0.25, 0.75));
            testsupport::spinFor(100);
            return web->property("title").toString() == QLatin1String("Landing");
        },
        20000))
        << web->property("title").toString().toStdString();
    qInstallMessageHandler(g_previousHandler);
    EXPECT_TRUE(desktop.urls.isEmpty()) << QUrl::toStringList(desktop.urls).join(QLatin1Char(' ')).toStdString();
    // The navigations were answered without the engine's deprecated setter.
    EXPECT_TRUE(deprecationWarnings().isEmpty()) << deprecationWarnings().join(QLatin1Char('\n')).toStdString();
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

// Everything a page can ask for is answered by the view itself, whether or not the web engine's dialog module is
// installed (this entry runs with it as installed, host_in_app_web_view_tests_without_dialog_module without it):
// nothing is shown over the page, the program lives on, and the page cannot use the program's own resources.
TEST_F(InAppWebViewTest, EveryRequestOfThePageIsAnsweredByTheViewWithNothingShown) {
    ASSERT_NO_FATAL_FAILURE(webtest::prepareImportPaths(harness.qml));
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(":/qt/qml/Zentaphor/assets/logo.png")));
    webtest::LogWatch log(QStringLiteral("zentaphor.web.console"));
    server.page(QStringLiteral("/requests"), fakes::PageReply::html(webtest::kRequestsPage));
    PendingCall pending = harness.start(kChannel, "launch",
                                        ValueMap{{"url", server.url("/requests").toString()}, {"mode", "inAppWebView"}});
    ASSERT_TRUE(testsupport::spinUntil([] { return findWindow("inAppWebView") != nullptr; }, 20000)) << "no web view";
    QQuickWindow *window = findWindow("inAppWebView");
    QQuickItem *web = findItem(window, "webView");
    ASSERT_NE(web, nullptr);
    webtest::PageProbe probe(&harness.qml, web);
    ASSERT_TRUE(probe.valid());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    webtest::expectEveryRequestAnswered(window, web, probe, log, QStringLiteral("zentaphor.web.console"),
                                        {&harness.mainWindow});
    EXPECT_FALSE(pending.answered());
    window->close();
    EXPECT_TRUE(answeredTrue(pending));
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
