// The connectivity pill: its back-online timer and where it shows.
#include "features/network/presentation/network_notice.h"

#include "app/app_routes.h"

#include <gtest/gtest.h>

#include "support/event_loop.h"

// true means offline: it shows "No internet connection", and the next false shows "Back online"
// with the timer running until the timer fires and hides the pill.
TEST(NetworkNotice, ReconnectShowsBackOnlineUntilTheTimerEnds) {
    NetworkNotice notice;
    notice.networkStateChanged(true);
    EXPECT_TRUE(notice.pillVisible());
    EXPECT_EQ(notice.text(), QStringLiteral("No internet connection"));
    notice.networkStateChanged(false);
    EXPECT_TRUE(notice.backOnlineShowing());
    EXPECT_TRUE(notice.timerRunning());
    EXPECT_EQ(notice.text(), QStringLiteral("Back online"));
    notice.fireTimerForTesting();
    EXPECT_FALSE(notice.backOnlineShowing());
    EXPECT_FALSE(notice.pillVisible());
}

// Without an earlier offline report there is nothing to come back from, so no pill and no timer.
TEST(NetworkNotice, FirstOnlineReportShowsNothing) {
    NetworkNotice notice;
    notice.networkStateChanged(false);
    EXPECT_FALSE(notice.pillVisible());
    EXPECT_FALSE(notice.timerRunning());
}

// Losing the connection again stops the timer and clears the back-online text; the next reconnect
// starts both afresh.
TEST(NetworkNotice, LossCancelsTheTimerAndAnotherReconnectRestartsIt) {
    NetworkNotice notice;
    notice.networkStateChanged(true);
    notice.networkStateChanged(false);
    ASSERT_TRUE(notice.timerRunning());
    notice.networkStateChanged(true);
    EXPECT_FALSE(notice.timerRunning());
    EXPECT_FALSE(notice.backOnlineShowing());
    EXPECT_TRUE(notice.pillVisible());
    notice.networkStateChanged(false);
    EXPECT_TRUE(notice.timerRunning());
    EXPECT_TRUE(notice.backOnlineShowing());
}

TEST(NetworkNotice, RunningTimerHidesBackOnlineByItself) {
    NetworkNotice notice;
    notice.networkStateChanged(true);
    notice.networkStateChanged(false);
    ASSERT_TRUE(notice.backOnlineShowing());
    // Here the real timer runs, given up to 10000 ms to hide the text.
    EXPECT_TRUE(testsupport::spinUntil([&] { return !notice.backOnlineShowing(); }, 10000));
    EXPECT_FALSE(notice.pillVisible());
}

// Which pages keep the pill off and which sit under the tab bar: every route of the application's table.
TEST(NetworkNotice, PageRulesComeFromTheRouteTable) {
    // The page rules are read from the installed routes, so installing comes before the notice
    // reads them.
    AppRoutes::install();
    struct Case {
        const char *path;
        bool hides;
        bool tab;
    };
    // Paths match in any case ("/Library/Settings" hides like "/library/settings"), settings is
    // both a tab page and hidden, and an unknown path is neither.
    const Case cases[] = {
        {"/", false, true},
        {"/search", false, true},
        {"/search/active-search", false, true},
        {"/library/watchlist", false, true},
        {"/library", false, true},
        {"/library/history", false, true},
        {"/library/settings", true, true},
        {"/Library/Settings", true, true},
        {"/downloads", true, false},
        {"/media/tv/42", false, false},
        {"/player", true, false},
        {"/moviebox-player", true, false},
        {"/embed-player", false, false},
        {"/person/7", false, false},
        {"/genre/12", false, false},
        {"/network/HBO", false, false},
        {"/playlist-details", false, false},
        {"/live-sports", false, false},
        {"/nowhere", false, false},
    };
    NetworkNotice notice;
    // Offline first, so pillVisible reflects only each page's rule.
    notice.networkStateChanged(true);
    for (const Case &c : cases) {
        notice.setRoutePath(QString::fromLatin1(c.path));
        EXPECT_EQ(notice.pillVisible(), !c.hides) << c.path;
        EXPECT_EQ(notice.onTabPage(), c.tab) << c.path;
    }
}

TEST(NetworkNotice, PositionAboveTheInsetByPageKind) {
    AppRoutes::install();
    NetworkNotice notice;
    // Traced with an inset of 10: a hidden pill sits at -80, a tab page at 106, and a page without
    // the tab bar at 34, 72 lower; before any route is set the notice counts as on a tab page.
    EXPECT_EQ(notice.bottomOffset(10), -80);
    notice.networkStateChanged(true);
    EXPECT_EQ(notice.bottomOffset(10), 106);
    notice.setRoutePath(QStringLiteral("/media/movie/1"));
    EXPECT_EQ(notice.bottomOffset(10), 34);
    notice.setRoutePath(QStringLiteral("/player"));
    EXPECT_FALSE(notice.pillVisible());
    EXPECT_EQ(notice.bottomOffset(10), -80);
    // Back on the title page while still offline: the pill shows there again.
    notice.setRoutePath(QStringLiteral("/media/movie/1"));
    EXPECT_TRUE(notice.pillVisible());
}
