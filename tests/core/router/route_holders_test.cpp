// A route's state holder: made from the registry at the page's first read with the route's one first event,
// and closed when the page is popped, so that a handler still waiting emits nothing; a holder that cannot be
// made turns the page into the error page naming the route.
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/route_holders.h"
#include "core/router/route_table.h"
#include "core/bloc/state_recorder.h"
#include "router_test_support.h"
#include "support/event_loop.h"
#include "support/expected_messages.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

using namespace routertest;

// Each test starts from a registry that knows only StubBloc and a table of three routes. TearDown
// empties both, so no route or factory is left for the next test.
class RouteHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl.reset();
        // The counter is static, so it is zeroed here to count only this test's holders.
        StubBloc::made = 0;
        sl.registerFactory<StubBloc>([] { return std::make_shared<StubBloc>(); });
        // The title page's rule: one request with the parsed id and the type, as soon as the holder is made.
        const auto media = holderFromRegistry<StubBloc>(
            [](const RouteArguments &a) {
                // The first event comes from the parsed arguments: "/media/tv/42" gives the id 42
                // and the type "tv".
                return StubRequested{a.integer(QStringLiteral("id")), a.text(QStringLiteral("type"))};
            },
            [](std::shared_ptr<StubBloc> bloc) { return new StubFace(std::move(bloc)); });
        // The page values are the type as text and the id as a 64-bit number, both taken from the
        // path. The extra is ignored.
        const auto values = [](const QMap<QString, QString> &parameters, const QVariant &) {
            return QVariantMap{{QStringLiteral("type"), parameters.value(QStringLiteral("type"))},
                               {QStringLiteral("id"), parameters.value(QStringLiteral("id")).toLongLong()}};
        };
        // Only "/media/:type/:id" has a holder factory. The tests rely on "/person/:id" having
        // none.
        AppRouter::instance()->setRoutes(RouteTable({
            {RoutePattern(QStringLiteral("/")), QStringLiteral("Home"), PageKind::Sliding, 0, true,
             QStringLiteral("HomeScreen"), {}, {}, {}, {}},
            {RoutePattern(QStringLiteral("/media/:type/:id")), QStringLiteral("Media Details"), PageKind::Sliding, -1,
             false, QStringLiteral("MediaDetailsScreen"), {}, media, values, {}},
            {RoutePattern(QStringLiteral("/person/:id")), QStringLiteral("person_details"), PageKind::Default, -1,
             false, QStringLiteral("PersonDetailsScreen"), {}, {}, {}, {}},
        }));
    }
    void TearDown() override {
        AppRouter::instance()->setRoutes(RouteTable());
        sl.reset();
    }
};

TEST_F(RouteHolderTest, MadeAtTheFirstReadWithExactlyOneFirstEvent) {
    // Opening the route only records that a holder exists. Nothing is made until the face is read.
    std::unique_ptr<RouteScope> scope(AppRouter::instance()->open(QStringLiteral("/media/tv/42")));
    EXPECT_TRUE(scope->hasHolder());
    EXPECT_FALSE(scope->holderMade());
    EXPECT_EQ(StubBloc::made, 0);

    auto *face = qobject_cast<StateFace *>(scope->face());
    ASSERT_NE(face, nullptr);
    // A second read returns the same face, and the counter at 1 shows no second bloc was made.
    EXPECT_EQ(scope->face(), face);
    EXPECT_EQ(StubBloc::made, 1);
    const auto bloc = std::static_pointer_cast<StubBloc>(scope->stateHolder());
    ASSERT_EQ(bloc->state().requests.size(), 1u);
    EXPECT_EQ(bloc->state().requests[0].id, 42);
    EXPECT_EQ(bloc->state().requests[0].type, QStringLiteral("tv"));

    // Destroying the scope closes the holder it made.
    scope.reset();
    EXPECT_TRUE(bloc->isClosed());
}

TEST_F(RouteHolderTest, RoutesWithoutAFactoryOrAPageHaveNoHolder) {
    // "/person/5" matches a route without a factory. "/nowhere" and "/media/tv" match no pattern,
    // the second because it lacks the id.
    for (const QString location : {"/person/5", "/nowhere", "/media/tv"}) {
        std::unique_ptr<RouteScope> scope(AppRouter::instance()->open(location));
        EXPECT_FALSE(scope->hasHolder()) << qPrintable(location);
        EXPECT_EQ(scope->face(), nullptr);
        EXPECT_EQ(scope->stateHolder(), nullptr);
    }
    EXPECT_EQ(StubBloc::made, 0);
}

TEST_F(RouteHolderTest, AFactoryThatFailsFailsThePageWithTheReason) {
    // After the reset the factory can no longer find StubBloc, so the first read of the holder
    // fails.
    sl.reset();  // the registry no longer knows the holder
    std::unique_ptr<RouteScope> scope(AppRouter::instance()->open(QStringLiteral("/media/movie/1")));
    // The failure shows only at that read, so just after opening the scope is not yet failed.
    EXPECT_FALSE(scope->failed());
    QSignalSpy failed(scope.get(), &RouteScope::failedChanged);
    const testsupport::ExpectedMessages logged(QStringLiteral("could not be made"));
    EXPECT_EQ(scope->face(), nullptr);
    EXPECT_EQ(scope->stateHolder(), nullptr);
    EXPECT_TRUE(scope->failed());
    // The scope turns into the error page, and its error names the route pattern rather than the
    // location.
    EXPECT_EQ(scope->page(), RoutePages::errorPage());
    EXPECT_TRUE(scope->error().contains(QStringLiteral("/media/:type/:id"))) << qPrintable(scope->error());
    // The checks above see the failure at once, but the change signal is still awaited from the
    // event loop.
    ASSERT_TRUE(failed.wait(1000));
    // The reason is logged too.
    EXPECT_EQ(logged.taken(), QStringList{QStringLiteral("[Router] ") + scope->error()});
}

// The router view in an engine of its own.
class RouterViewTest : public RouteHolderTest {
protected:
    // The view is built from inline QML that imports the app module. If creation fails, the
    // component's error text is printed.
    void SetUp() override {
        RouteHolderTest::SetUp();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Zentaphor\nRouterView { width: 800; height: 600 }", QUrl());
        view.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(view) << qPrintable(component.errorString());
    }
    void TearDown() override {
        view.reset();
        RouteHolderTest::TearDown();
    }

    // These read the view's QML properties, so they give null if the stack or its current item is
    // missing.
    QQuickItem *rootStack() const { return view->property("rootStack").value<QQuickItem *>(); }
    QQuickItem *topPage() const { return rootStack()->property("currentItem").value<QQuickItem *>(); }

    QQmlEngine engine;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(RouterViewTest, PoppingThePageClosesItsHolderAndAWaitingHandlerEmitsNothing) {
    AppRouter::instance()->push(QStringLiteral("/media/tv/42"));
    QPointer<QQuickItem> page = topPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("location").toString(), QStringLiteral("/media/tv/42"));
    EXPECT_EQ(AppRouter::instance()->currentLocation(), QStringLiteral("/media/tv/42"));
    auto *scope = page->property("scope").value<RouteScope *>();
    ASSERT_NE(scope, nullptr);
    // Nothing on the placeholder page reads the holder: it is not made until read.
    EXPECT_EQ(StubBloc::made, 0);
    ASSERT_NE(scope->face(), nullptr);
    const auto bloc = std::static_pointer_cast<StubBloc>(scope->stateHolder());
    // The recorder starts after the first event, so it sees only states emitted from here on.
    StateRecorder<StubBloc> recorder(*bloc);
    Gate gate;
    // The handler blocks on the gate, so it is still waiting when the page is popped.
    bloc->add(StubWaits{&gate});

    AppRouter::instance()->pop();
    // The stack deletes the page later, so the test spins until the QPointer clears.
    ASSERT_TRUE(testsupport::spinUntil([&] { return page.isNull(); }));
    EXPECT_TRUE(bloc->isClosed());
    EXPECT_EQ(AppRouter::instance()->currentLocation(), QStringLiteral("/"));
    // The gate opens only after the holder is closed. The handler's late result must not reach any
    // state, which the empty recorder and afterWait at 0 check.
    gate.open();
    // Only to see that nothing more happens.
    testsupport::spinFor(20);
    EXPECT_EQ(recorder.size(), 0u);
    EXPECT_EQ(bloc->state().afterWait, 0);
}

TEST_F(RouterViewTest, APageWhoseHolderCannotBeMadeBecomesTheErrorPageNamingTheRoute) {
    sl.reset();  // the registry no longer knows the holder
    const testsupport::ExpectedMessages logged(QStringLiteral("could not be made"));
    AppRouter::instance()->push(QStringLiteral("/media/tv/42"));
    QPointer<QQuickItem> page = topPage();
    ASSERT_TRUE(page);
    auto *scope = page->property("scope").value<RouteScope *>();
    ASSERT_NE(scope, nullptr);
    // What the title page does when it is built: it reads its holder.
    EXPECT_EQ(scope->face(), nullptr);
    QObject *title = nullptr;
    ASSERT_TRUE(testsupport::spinUntil([&] {
        auto *content = page->property("content").value<QQuickItem *>();
        title = content ? content->findChild<QObject *>(QStringLiteral("errorTitle")) : nullptr;
        return title != nullptr;
    }));
    auto *content = page->property("content").value<QQuickItem *>();
    bool named = false;
    // The page counts as naming the route when any child's text contains the pattern.
    for (QObject *text : content->findChildren<QObject *>())
        if (text->property("text").toString().contains(QStringLiteral("/media/:type/:id"))) named = true;
    EXPECT_TRUE(named);
    // Failing the page does not navigate: the failed location stays current.
    EXPECT_EQ(AppRouter::instance()->currentLocation(), QStringLiteral("/media/tv/42"));
    // The failure is logged exactly once for this page.
    EXPECT_EQ(logged.taken().size(), 1) << logged.taken().join(QLatin1Char('\n')).toStdString();
}

// An unknown location fails without any holder being read, and it still becomes the current
// location.
TEST_F(RouterViewTest, UnknownLocationsShowTheErrorPage) {
    AppRouter::instance()->push(QStringLiteral("/nowhere"));
    QQuickItem *page = topPage();
    ASSERT_NE(page, nullptr);
    auto *scope = page->property("scope").value<RouteScope *>();
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->failed());
    EXPECT_EQ(scope->page(), RoutePages::errorPage());
    auto *content = page->property("content").value<QQuickItem *>();
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->findChild<QObject *>(QStringLiteral("errorTitle")), nullptr);
    EXPECT_EQ(AppRouter::instance()->currentLocation(), QStringLiteral("/nowhere"));
}

}  // namespace
