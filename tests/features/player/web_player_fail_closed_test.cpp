// A web player that cannot be made whole fails closed: with the web views' guard in error the screen shows its
// error view with the reason and loads nothing, Retry included; without the web engine's QML module the screen is
// not made, nothing is loaded, and the page shows the player's error view with the reason and can be left. The
// program lives on either way. Each case runs in a process of its own (a crash fails that case).
#include "features/player/presentation/web_player_page.h"

#include "app/app_routes.h"
#include "core/router/app_router.h"
#include "fakes/web_player_pages.h"
#include "support/event_loop.h"
#include "support/quick_items.h"
#include "support/web_view_failures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::findNamedItem;

// The route's page as the router's stack shows it: a route page with the route's scope.
constexpr char kHarness[] = R"QML(
import QtQuick
import Zentaphor

Window {
    id: win
    width: 1280
    height: 720
    visible: true
    color: "black"

    required property RouteScope scope
    property alias page: page

    RoutePage {
        id: page
        anchors.fill: parent
        scope: win.scope
    }
}
)QML";

class WebPlayerFailClosedTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ASSERT_TRUE(server.start());
        AppRouter::instance()->setRoutes(RouteTable(AppRoutes::rows()));
    }

    // The player's route opened on a page server's page, in a window of its own.
    void open() {
        QQmlComponent component(&engine);
        component.setData(kHarness, QUrl(QStringLiteral("qrc:/web_player_fail_closed_harness.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        RouteScope *scope = AppRouter::instance()->open(QStringLiteral("/embed-player"), server.moviePage(4).toString());
        ASSERT_FALSE(scope->failed()) << scope->error().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("scope"), QVariant::fromValue(scope)}})));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *page() const { return window->property("page").value<QQuickItem *>(); }
    QQuickItem *screen() const { return item("videoEmbedPlayerScreen"); }
    QQuickItem *item(const char *name) const { return findNamedItem(window->contentItem(), QString::fromLatin1(name)); }

    void expectNothingLoaded() {
        // Whatever a page would have asked for has had time to go out.
        testsupport::spinFor(500);
        QStringList requests;
        for (const fakes::PageRequest &request : server.requests()) requests.append(request.host + request.path);
        EXPECT_TRUE(requests.isEmpty()) << requests.join(QLatin1Char(' ')).toStdString();
    }

    QQmlEngine engine;
    fakes::WebPlayerPageServer server;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(WebPlayerFailClosedTest, WithTheWebViewGuardInErrorTheErrorViewSaysWhyAndNothingLoads) {
    webtest::BrokenGuard guard(engine);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NE(screen(), nullptr) << "the screen was not made";
    EXPECT_TRUE(guard.read()) << "the screen did not get as far as its guard";
    EXPECT_TRUE(screen()->property("showingError").toBool());
    EXPECT_FALSE(screen()->property("loading").toBool());
    const QString reason = screen()->property("errorReason").toString();
    EXPECT_FALSE(reason.isEmpty());
    QQuickItem *errorView = item("webPlayerError");
    ASSERT_NE(errorView, nullptr);
    EXPECT_TRUE(errorView->isVisible());
    QQuickItem *shown = item("webPlayerErrorReason");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->property("text").toString(), reason);

    // Retry does not load the page either.
    QQuickItem *retry = item("webPlayerRetry");
    ASSERT_NE(retry, nullptr);
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_TRUE(screen()->property("showingError").toBool());
    QObject *web = screen()->property("web").value<QObject *>();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->property("url").toUrl().isEmpty()) << web->property("url").toUrl().toString().toStdString();
    expectNothingLoaded();
}

TEST_F(WebPlayerFailClosedTest, WithoutTheWebEnginesQmlModuleThePageSaysSoLoadsNothingAndCanBeLeft) {
    ASSERT_NO_FATAL_FAILURE(webtest::hideWebEngineModule(engine));
    // The screen's own profile, made from C++, is not made either.
    EXPECT_EQ(WebPlayerPage::profileFor(&engine), nullptr);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(window->isVisible());

    // The player's error view, with the reason as plain text.
    QQuickItem *errorView = item("webPlayerError");
    ASSERT_NE(errorView, nullptr) << "no error view on the page";
    EXPECT_TRUE(errorView->isVisible());
    QQuickItem *reason = item("webPlayerErrorReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->property("text").toString(), QStringLiteral("The web engine is not available on this system"));
    EXPECT_EQ(reason->property("textFormat").toInt(), int(Qt::PlainText));
    expectNothingLoaded();

    // Escape leaves the page, once; so does its Back.
    QSignalSpy pops(AppRouter::instance(), &AppRouter::popRequested);
    window->requestActivate();
    ASSERT_TRUE(testsupport::spinUntil([&] { return window->isActive(); }, 5000));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(pops.count(), 1);
    QQuickItem *back = item("webPlayerBack");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_EQ(pops.count(), 2);
}

}  // namespace
