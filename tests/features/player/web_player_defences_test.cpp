// The web player's address rules: which requests are ads, which navigations go ahead, which failures show the
// error view, and the configured domain list.
#include "features/player/presentation/web_player_defences.h"
#include "features/player/presentation/web_player_page.h"

#include <QLocale>
#include <QtWebEngineCore/QWebEngineLoadingInfo>

#include <gtest/gtest.h>

namespace {

// As the configured list is read: one entry is an internationalised name.
const QSet<QString> kDomains =
    WebPlayerDefences::parseDomains(QStringLiteral("adnet.test, tracker.example, REKL\u00c4ME.test, 203.0.113.7"));

// One address and whether it must count as an ad request. The name becomes the test's name suffix,
// so each must be unique and use only letters, digits and underscores.
struct AdCase {
    const char *name;
    const char *address;
    bool ad;
};

class AdRequestTest : public ::testing::TestWithParam<AdCase> {};

TEST_P(AdRequestTest, ClassifiesTheAddress) {
    const AdCase &c = GetParam();
    // The two-argument overload checks against kDomains, not the configured list, so this table
    // does not depend on the build's domain list.
    EXPECT_EQ(WebPlayerDefences::isAdRequest(QString::fromUtf8(c.address), kDomains), c.ad) << c.address;
}

// A host matches only on a label boundary: the listed name itself or any subdomain of it, so
// badnet.test and adnet.test.example.org do not. Case, a trailing root dot, a port and IDN
// spelling do not change the outcome. Path rules need a whole segment followed by a slash
// ("/static/ads" and "/adserver/" miss) and look at the path as written, with no percent-decoding.
// Query markers count only inside the query, anywhere in it and in any case. Unparsable and empty
// addresses are not ads.
INSTANTIATE_TEST_SUITE_P(
    Table, AdRequestTest,
    ::testing::Values(
        AdCase{"listed_domain", "https://adnet.test/x.js", true},
        AdCase{"www_of_listed", "https://www.adnet.test/x.js", true},
        AdCase{"subdomain", "https://cdn.eu.adnet.test/x.js", true},
        AdCase{"www_of_subdomain", "https://www.cdn.adnet.test/", true},
        AdCase{"ends_with_text_only", "https://badnet.test/x.js", false},
        AdCase{"listed_as_label_inside", "https://adnet.test.example.org/", false},
        AdCase{"upper_case_host", "https://CDN.AdNet.TEST/x", true},
        // The DNS root's dot names the same host.
        AdCase{"root_dot", "http://ads.adnet.test./x.js", true},
        AdCase{"root_dot_listed", "https://adnet.test./", true},
        AdCase{"root_dot_upper", "https://ADS.ADNET.TEST./x", true},
        AdCase{"www_with_root_dot", "https://www.adnet.test./", true},
        AdCase{"root_dot_with_port", "http://ads.adnet.test.:8080/x", true},
        AdCase{"root_dot_unlisted", "https://badnet.test./x.js", false},
        AdCase{"underscore_label", "https://ad_srv.adnet.test./x.js", true},
        // An internationalised host is compared in its ASCII form, whichever form the address or the list uses.
        AdCase{"idn_unicode", "https://cdn.rekl\u00e4me.test/x", true},
        AdCase{"idn_upper_unicode", "https://CDN.REKL\u00c4ME.TEST/x", true},
        AdCase{"idn_ascii", "https://cdn.xn--reklme-eua.test/x", true},
        AdCase{"idn_root_dot", "https://rekl\u00e4me.test./x", true},
        AdCase{"idn_other", "https://rekl\u00e4mer.test/x", false},
        // A listed IPv4 address, also written as the IPv6 address that reaches it.
        AdCase{"ipv4_listed", "http://203.0.113.7/x.js", true},
        AdCase{"ipv4_mapped_dotted", "http://[::ffff:203.0.113.7]/x.js", true},
        AdCase{"ipv4_mapped_hex", "http://[::FFFF:cb00:7107]:8080/x.js", true},
        AdCase{"ipv4_mapped_other", "http://[::ffff:203.0.113.8]/x.js", false},
        AdCase{"ipv6_not_mapped", "http://[2001:db8::cb00:7107]/x.js", false},
        AdCase{"ordinary_host", "https://player.example/embed/movie/1", false},
        AdCase{"ads_path_anywhere", "https://player.example/a/b/ads/c.png", true},
        AdCase{"ads_path_upper", "https://player.example/ADS/c.png", true},
        AdCase{"ads_at_end_without_slash", "https://player.example/static/ads", false},
        AdCase{"ads_prefix_of_segment", "https://player.example/adserver/x", false},
        AdCase{"popunder_path", "https://player.example/popunder/1", true},
        AdCase{"tracker_path", "https://player.example/tracker/pixel.gif", true},
        AdCase{"query_fragment", "https://player.example/v?xpubid=7", true},
        AdCase{"query_fragment_upper", "https://player.example/v?ClickID=7", true},
        AdCase{"query_fragment_late", "https://player.example/v?a=1&redirect_url=x", true},
        AdCase{"fragment_in_path_not_query", "https://player.example/pubid=/x", false},
        AdCase{"encoded_path_stays_encoded", "https://player.example/%2Fads%2F/x", false},
        AdCase{"unparsable", "http://[::1", false},
        AdCase{"empty", "", false}),
    [](const ::testing::TestParamInfo<AdCase> &info) { return std::string(info.param.name); });

struct NavigationCase {
    const char *name;
    const char *address;
    bool suspicious;
};

class SuspiciousNavigationTest : public ::testing::TestWithParam<NavigationCase> {};

// A suspicious navigation is one the player cancels.
TEST_P(SuspiciousNavigationTest, CancelsOnlyWhatItMust) {
    const NavigationCase &c = GetParam();
    EXPECT_EQ(WebPlayerDefences::isSuspiciousNavigation(QString::fromUtf8(c.address), kDomains), c.suspicious)
        << c.address;
}

// Non-web schemes, hostless addresses and any address the ad rules catch, by host or by path, are
// suspicious. Other hosts and a local address with a port go ahead, so leaving the embed's host
// alone is not enough to be cancelled.
INSTANTIATE_TEST_SUITE_P(
    Table, SuspiciousNavigationTest,
    ::testing::Values(NavigationCase{"about_blank", "about:blank", true},
                      NavigationCase{"no_host", "https:///path", true},
                      NavigationCase{"javascript", "javascript:alert(1)", true},
                      NavigationCase{"data", "data:text/html,<p>x</p>", true},
                      NavigationCase{"intent_with_host", "intent://shop.example/#Intent;end", true},
                      NavigationCase{"ad_host", "https://www.adnet.test/landing", true},
                      NavigationCase{"ad_host_root_dot", "https://ads.adnet.test./landing", true},
                      NavigationCase{"ad_host_upper_root_dot", "HTTPS://WWW.ADNET.TEST./landing", true},
                      NavigationCase{"ad_host_idn", "https://rekl\u00e4me.test/landing", true},
                      NavigationCase{"ad_host_idn_ascii", "https://XN--REKLME-EUA.test./landing", true},
                      NavigationCase{"ad_ipv4_mapped", "https://[::ffff:203.0.113.7]/landing", true},
                      NavigationCase{"ad_path", "https://other.example/clickout/1", true},
                      NavigationCase{"other_host", "https://other.example/watch?v=1", false},
                      NavigationCase{"same_host", "http://127.0.0.1:8080/embed/tv/1/1/2", false}),
    [](const ::testing::TestParamInfo<NavigationCase> &info) { return std::string(info.param.name); });

TEST(WebPlayerDomains, AConfiguredListIsSplitTrimmedAndLowerCased) {
    // Entries may be separated by commas, semicolons or spaces. They are trimmed, lower-cased and
    // stripped of leading and trailing dots, and empty ones are dropped; an internationalised name
    // is stored in its ASCII form.
    EXPECT_EQ(WebPlayerDefences::parseDomains(
                  QStringLiteral(" AdNet.test, tracker.example;.lead.example.  x.y ,, Rekl\u00e4me.Test")),
              (QSet<QString>{QStringLiteral("adnet.test"), QStringLiteral("tracker.example"),
                             QStringLiteral("lead.example"), QStringLiteral("x.y"),
                             QStringLiteral("xn--reklme-eua.test")}));
    EXPECT_TRUE(WebPlayerDefences::parseDomains(QString()).isEmpty());
}

TEST(WebPlayerDomains, ATestListReplacesTheConfiguredOneUntilReset) {
    // The one-argument overloads read this process-wide list, so it must be reset before the test
    // ends or later tests would see only.test.
    WebPlayerDefences::setAdDomainsForTesting(QSet<QString>{QStringLiteral("only.test")});
    EXPECT_TRUE(WebPlayerDefences::isAdRequest(QStringLiteral("https://a.only.test/")));
    EXPECT_TRUE(WebPlayerDefences::isSuspiciousNavigation(QStringLiteral("https://only.test/")));
    WebPlayerDefences::setAdDomainsForTesting(std::nullopt);
    // Reset restores the list parsed from CONFIGURED_AD_DOMAINS, which is set when the project is
    // built.
    EXPECT_EQ(WebPlayerDefences::adDomains(), WebPlayerDefences::parseDomains(QStringLiteral(CONFIGURED_AD_DOMAINS)));
}

// No frame hands another scheme on: the engine would give it to whatever desktop program claims it.
TEST(WebPlayerNavigation, EveryFrameGoesOnlyToWebAddresses) {
    // allowsNavigation consults the process-wide list, so kDomains is installed here to make
    // adnet.test frames refused; it is reset below for the tests that follow.
    WebPlayerDefences::setAdDomainsForTesting(kDomains);
    struct Case {
        const char *address;
        bool allowed;
    } cases[] = {
        {"https://player.example/embed/movie/1", true},
        {"http://player.example/other", true},
        {"HTTPS://Player.Example/frame", true},
        {"ftp://files.example/movie.mp4", false},
        {"mailto:someone@example.org", false},
        {"ssh://host.example", false},
        {"smb://share.example/x", false},
        {"steam://run/1", false},
        {"apt:vlc", false},
        {"zenprobe://x", false},
        {"file:///etc/passwd", false},
        {"blob:https://player.example/1", false},
        {"https://adnet.test/frame", false},
        {"https://ads.adnet.test./frame", false},
        {"", false},
    };
    // Only http and https in any case with a non-ad host go ahead; blob: is refused even when it
    // wraps an https address, and so is an empty address.
    for (const Case &c : cases)
        EXPECT_EQ(WebPlayerPage::allowsNavigation(QString::fromUtf8(c.address)), c.allowed) << c.address;
    WebPlayerDefences::setAdDomainsForTesting(std::nullopt);
}

TEST(WebPlayerNavigation, OnlyWebAddressesWithAHostAreLoaded) {
    // Loading needs an http or https scheme with a non-empty host; a relative path, file:,
    // javascript: and a hostless https address are all refused.
    EXPECT_TRUE(WebPlayerPage::isLoadableAddress(QStringLiteral("https://player.example/embed/movie/1")));
    EXPECT_TRUE(WebPlayerPage::isLoadableAddress(QStringLiteral("HTTP://player.example")));
    for (const char *address : {"", "/embed/movie/1", "file:///etc/passwd", "javascript:alert(1)", "https:///x"})
        EXPECT_FALSE(WebPlayerPage::isLoadableAddress(QString::fromUtf8(address))) << address;
}

// The pairs the engine reports: its domain follows from the network error's range (a positive code is an HTTP
// status).
TEST(WebPlayerErrors, OnlyANetworkFailureShowsTheErrorView) {
    using I = QWebEngineLoadingInfo;
    // showsErrorView takes the domain as an int, hence the cast when it is called.
    struct Case {
        I::ErrorDomain domain;
        int code;
        bool shows;
    } cases[] = {
        {I::ConnectionErrorDomain, -102, true},  // connection refused
        {I::ConnectionErrorDomain, -101, true},  // connection reset
        {I::ConnectionErrorDomain, -105, true},  // name not resolved
        {I::CertificateErrorDomain, -202, true},
        {I::HttpErrorDomain, -324, true},        // empty response
        {I::DnsErrorDomain, -803, true},         // DNS timed out
        {I::InternalErrorDomain, -7, true},      // timed out
        {I::InternalErrorDomain, -2, true},      // failed
        {I::InternalErrorDomain, -21, true},     // network changed
        {I::InternalErrorDomain, -400, true},    // cache miss
        {I::InternalErrorDomain, -3, false},     // aborted: a cancelled navigation
        {I::HttpStatusCodeDomain, 404, false},   // a page answered with an error status
        {I::NoErrorDomain, 0, false},
    };
    // Only the aborted code, and the HTTP-status and no-error domains, keep the error view hidden;
    // every network-level failure shows it, whichever domain reports it.
    for (const Case &c : cases)
        EXPECT_EQ(WebPlayerPage::showsErrorView(int(c.domain), c.code), c.shows) << int(c.domain) << " " << c.code;
}

TEST(WebPlayerScripts, NumbersAreWrittenWithoutTheLocale) {
    // A default-constructed QLocale captures the current default, which is put back before any
    // expectation runs, so a failing check cannot leave German in place for later tests.
    const QLocale saved;
    // German writes decimals with a comma; the scripts must still read 1234.50, or the page's
    // JavaScript would not parse the number.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString click = WebPlayerPage::mouseClickScript(1234.5, 20, 1280, 720.25);
    const QString move = WebPlayerPage::mouseMoveScript(8, 16.75, 1280, 720);
    QLocale::setDefault(saved);
    // Each number is written with two decimals and scaled by the window's size over the area: x is
    // 1234.5 of 1280 across window.innerWidth.
    EXPECT_TRUE(click.contains(QLatin1String("var x = 1234.50 * window.innerWidth / 1280.00;"))) << qPrintable(click);
    EXPECT_TRUE(click.contains(QLatin1String("var y = 20.00 * window.innerHeight / 720.25;"))) << qPrintable(click);
    EXPECT_TRUE(move.contains(QLatin1String("16.75 * window.innerHeight / 720.00"))) << qPrintable(move);
    // No "__ZEN_" placeholder may be left unsubstituted in the produced script.
    EXPECT_FALSE(click.contains(QLatin1String("__ZEN_")));
    // A zero area would divide by zero in the page.
    EXPECT_TRUE(WebPlayerPage::mouseMoveScript(0, 0, 0, 0).contains(QLatin1String("/ 1.00")));
}

TEST(WebPlayerScripts, TheResourcesCarryTheirGuards) {
    // Each resource is checked for one marker string of its own, which shows that the right
    // resource text was loaded.
    EXPECT_TRUE(WebPlayerPage::serviceWorkerBlocker().contains(
        QLatin1String("ServiceWorker registration disabled for WebView test")));
    EXPECT_TRUE(WebPlayerPage::windowOpenLock().contains(QLatin1String("writable: false, configurable: false")));
    EXPECT_TRUE(WebPlayerPage::earlyAdBlocker().contains(QLatin1String("__zentaphorEarlyAdBlocker")));
    EXPECT_TRUE(WebPlayerPage::lateAdBlocker().contains(QLatin1String("__zentaphorLateAdBlocker")));
    // The selector's quotes appear backslash-escaped in the script text, and the CSS placeholder
    // must be fully substituted.
    EXPECT_TRUE(WebPlayerPage::downloadLinkStyleScript().contains(QLatin1String("a[href^=\\\"/dl/movie/\\\"]")))
        << qPrintable(WebPlayerPage::downloadLinkStyleScript());
    EXPECT_FALSE(WebPlayerPage::downloadLinkStyleScript().contains(QLatin1String("__ZEN_CSS__")));
}

}  // namespace
