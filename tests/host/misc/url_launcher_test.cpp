// The URL opener: which addresses it takes, and handing them to the desktop.
#include "service_harness.h"
#include "url_recorder.h"

#include "core/platform/url_launcher_client.h"
#include "services/url_launcher.h"

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using misctest::runClient;

namespace {

// The harness is called on the same channel name the client declares, converted from Latin-1, so
// service and client must agree on it for any call here to succeed.
const QString kUrlLauncherChannel = QString::fromLatin1(UrlLauncherClient::kChannel);

// One row of the address table: the address, and the error code launch must answer it with.
struct UrlCase {
    const char *url;
    // A non-null refusal also means canLaunch must answer false for the same address, since the
    // test compares canLaunch with refusal == nullptr.
    const char *refusal;  // nullptr: accepted
};

const UrlCase kUrlCases[] = {
    {"http://example.com/page?q=1", nullptr},
    {"https://ads.example.net/landing#top", nullptr},
    {"HTTPS://Example.COM/", nullptr},
    {"mailto:someone@example.com?subject=Hi", nullptr},
    {"file:///etc/passwd", "unsupported-scheme"},
    {"javascript:alert(1)", "unsupported-scheme"},
    {"data:text/html,<script>alert(1)</script>", "unsupported-scheme"},
    {"ftp://example.com/file", "unsupported-scheme"},
    {"intent://scan/#Intent;scheme=zxing;end", "unsupported-scheme"},
    {"example.com/no-scheme", "unsupported-scheme"},
    {"http:///nohost", "invalid-url"},
    {"https://", "invalid-url"},
    {"", "invalid-url"},
};

class UrlLauncherTest : public ::testing::Test {
protected:
    // Every scheme of the table is caught here, so a leak would show up instead of starting a program.
    misctest::UrlRecorder desktop{{"http", "https", "mailto", "file", "javascript", "data", "ftp", "intent", ""}};
    // Each test gets a fresh harness with only the url_launcher service registered, through
    // host::registerUrlLauncher.
    misctest::ServiceHarness harness{QStringLiteral("url_launcher"), &host::registerUrlLauncher};
};

TEST_F(UrlLauncherTest, OnlyWebPagesWithAHostAndMailAddressesAreOpened) {
    // Every row checks canLaunch and launch against one expectation, so the two methods cannot
    // disagree on an address without a failure.
    for (const UrlCase &c : kUrlCases) {
        const QString url = QString::fromUtf8(c.url);
        const auto can = harness.call(kUrlLauncherChannel, "canLaunch", ValueMap{{"url", url}});
        ASSERT_TRUE(can.ok()) << c.url;
        EXPECT_EQ(can.result, Value(c.refusal == nullptr)) << c.url;

        // Cleared before each launch so the checks below count only this row's hand-off.
        desktop.urls.clear();
        const auto launched = harness.call(kUrlLauncherChannel, "launch", ValueMap{{"url", url}, {"mode", "external"}});
        if (c.refusal) {
            EXPECT_TRUE(launched.isError()) << c.url;
            EXPECT_EQ(launched.code, c.refusal) << c.url;
            EXPECT_TRUE(desktop.urls.isEmpty()) << c.url << " reached the desktop";
        } else {
            EXPECT_TRUE(launched.ok()) << c.url << ": " << qPrintable(launched.message);
            EXPECT_EQ(launched.result, Value(true)) << c.url;
            // Exactly one hand-off per accepted address. Both sides are QUrl, so the comparison is
            // made on parsed addresses.
            ASSERT_EQ(desktop.urls.size(), 1) << c.url;
            EXPECT_EQ(desktop.urls.first(), QUrl(url)) << c.url;
        }
    }
}

TEST_F(UrlLauncherTest, InAppWebViewTakesWebPagesOnly) {
    // In inAppWebView mode even mailto is refused with unsupported-scheme, along with javascript
    // and file.
    for (const char *url : {"mailto:someone@example.com", "javascript:alert(1)", "file:///tmp/x.html"}) {
        const auto r = harness.call(kUrlLauncherChannel, "launch", ValueMap{{"url", url}, {"mode", "inAppWebView"}});
        EXPECT_EQ(r.code, "unsupported-scheme") << url;
    }
    // An unknown mode answers bad-args even for an https address.
    EXPECT_EQ(harness.call(kUrlLauncherChannel, "launch", ValueMap{{"url", "https://example.com"}, {"mode", "newTab"}}).code,
              "bad-args");
    // None of these launches reached the desktop, and no top-level window named inAppWebView was
    // left open.
    EXPECT_TRUE(desktop.urls.isEmpty());
    for (QWindow *w : QGuiApplication::topLevelWindows()) EXPECT_NE(w->objectName(), "inAppWebView");
}

TEST_F(UrlLauncherTest, ClosingWithoutAWebViewAndUnknownMethods) {
    // Closing succeeds with no web view open. launchUniversalLink answers not-implemented rather
    // than an error code. A non-string url makes canLaunch answer false rather than fail.
    EXPECT_TRUE(harness.call(kUrlLauncherChannel, "closeInAppWebView").ok());
    EXPECT_TRUE(harness.call(kUrlLauncherChannel, "launchUniversalLink", ValueMap{{"url", "https://example.com"}}).isNotImplemented());
    EXPECT_EQ(harness.call(kUrlLauncherChannel, "canLaunch", ValueMap{{"url", 42}}).result, Value(false));
}

TEST_F(UrlLauncherTest, ClientMapsAnswersAndRefusals) {
    // Through the client API, canLaunch answers become plain booleans, and a successful launch
    // becomes true and reaches the desktop once.
    EXPECT_EQ(runClient(UrlLauncherClient::canLaunch("https://example.com")).value, true);
    EXPECT_EQ(runClient(UrlLauncherClient::canLaunch("javascript:alert(1)")).value, false);

    EXPECT_EQ(runClient(UrlLauncherClient::launch("https://zentaphor.example/download")).value, true);
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.first(), QUrl("https://zentaphor.example/download"));

    // Refusals come back as an error carrying the service's code, whatever the mode.
    const auto refused = runClient(UrlLauncherClient::launch("file:///etc/passwd"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), "unsupported-scheme");
    const auto noHost = runClient(UrlLauncherClient::launch("http:///nohost", UrlLauncherClient::Mode::InAppWebView));
    ASSERT_TRUE(noHost.error);
    EXPECT_EQ(noHost.error->code(), "invalid-url");
    // Still one: neither refused launch added anything to the recorder.
    EXPECT_EQ(desktop.urls.size(), 1);

    // Closing with no web view open answers true through the client as well.
    EXPECT_TRUE(runClient(UrlLauncherClient::closeInAppWebView()).value);
}

}  // namespace
