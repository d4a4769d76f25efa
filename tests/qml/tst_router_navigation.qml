import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import "items.js" as Items

// The navigator of the root view: branch stacks kept across tab switches, the shown tab reset by selecting it
// again, top-level pages above the shell, locations gone to, the error page and the page kinds.
TestCase {
    id: testCase
    name: "RouterNavigation"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    Component {
        id: appComponent
        ZentaphorApp {
            width: testCase.width
            height: testCase.height
        }
    }

    function makeApp() {
        const app = createTemporaryObject(appComponent, testCase)
        verify(app)
        compare(app.objectName, "zentaphorApp")
        return app
    }

    function settle(stack) {
        tryCompare(stack, "busy", false)
    }

    function test_starts_at_home_with_only_the_home_branch_built() {
        const app = makeApp()
        const shell = app.navigator.shell
        compare(AppRouter.currentLocation, "/")
        compare(AppRouter.currentBranch, 0)
        verify(shell.stackAt(0) !== null)
        compare(shell.stackAt(0).currentItem.location, "/")
        compare(shell.stackAt(1), null)
        compare(shell.stackAt(3), null)
    }

    function test_branch_stacks_keep_their_pages_across_tab_switches() {
        const app = makeApp()
        const shell = app.navigator.shell
        AppRouter.selectBranch(1)
        compare(AppRouter.currentLocation, "/search")
        verify(AppRouter.pushNamed("Active Search"))
        const search = shell.stackAt(1)
        settle(search)
        compare(search.depth, 2)
        const activeSearch = search.currentItem
        compare(activeSearch.location, "/search/active-search")
        compare(AppRouter.currentLocation, "/search/active-search")
        // Inside the search tab: the shell (and its tabs) stays shown.
        compare(app.navigator.rootStack.depth, 1)
        verify(shell.visible)

        AppRouter.selectBranch(0)
        compare(AppRouter.currentBranch, 0)
        compare(AppRouter.currentLocation, "/")
        AppRouter.selectBranch(3)
        compare(AppRouter.currentLocation, "/library")
        AppRouter.selectBranch(1)
        compare(search.depth, 2)
        compare(search.currentItem, activeSearch)
        compare(AppRouter.currentLocation, "/search/active-search")
    }

    function test_selecting_the_shown_tab_returns_its_branch_to_its_first_page() {
        const app = makeApp()
        const shell = app.navigator.shell
        AppRouter.selectBranch(1)
        AppRouter.pushNamed("Active Search")
        const search = shell.stackAt(1)
        settle(search)
        AppRouter.selectBranch(0)
        AppRouter.selectBranch(1)
        compare(search.depth, 2)
        // A tap on the tab that is shown.
        // The rail's tab on a wide window, the floating bar's on a narrow one.
        const tab = Items.itemNamed(shell, "_ExpandableRailItem_1") || Items.itemNamed(shell, "_NavBarItem_1")
        verify(tab)
        mouseClick(tab)
        settle(search)
        compare(search.depth, 1)
        compare(AppRouter.currentLocation, "/search")
    }

    // The route's holder is not registered here (no holder is): its page says so, once.
    function expectUnmade(pattern, holder) {
        ignoreWarning("[Router] The page of " + pattern + " could not be made: Type " + holder + " is not registered.")
    }

    function test_top_level_pages_cover_the_shell_and_pop_back_to_it() {
        const app = makeApp()
        const rootStack = app.navigator.rootStack
        AppRouter.selectBranch(1)
        expectUnmade("/media/:type/:id", "MediaDetailsBloc")
        AppRouter.push("/media/tv/42")
        compare(rootStack.depth, 2)
        compare(AppRouter.currentLocation, "/media/tv/42")
        settle(rootStack)
        verify(!app.navigator.shell.visible)
        const page = rootStack.currentItem
        compare(page.scope.name, "Media Details")
        compare(page.scope.arguments.item.title, "Loading...")
        compare(page.scope.arguments.id, 42)

        AppRouter.pop()
        settle(rootStack)
        compare(rootStack.depth, 1)
        verify(app.navigator.shell.visible)
        compare(AppRouter.currentLocation, "/search")
    }

    function test_going_to_a_location_clears_the_pages_above_and_resets_the_branch() {
        const app = makeApp()
        const shell = app.navigator.shell
        const rootStack = app.navigator.rootStack
        AppRouter.selectBranch(1)
        AppRouter.pushNamed("Active Search")
        expectUnmade("/person/:id", "PersonDetailsBloc")
        AppRouter.push("/person/5")
        settle(rootStack)
        compare(rootStack.depth, 2)

        AppRouter.go("/search")
        settle(rootStack)
        settle(shell.stackAt(1))
        compare(rootStack.depth, 1)
        compare(shell.stackAt(1).depth, 1)
        compare(AppRouter.currentLocation, "/search")

        AppRouter.go("/library/watchlist")
        compare(AppRouter.currentBranch, 2)
        compare(AppRouter.currentLocation, "/library/watchlist")
        AppRouter.go("/search/active-search")
        settle(shell.stackAt(1))
        compare(AppRouter.currentBranch, 1)
        compare(shell.stackAt(1).depth, 2)
    }

    function test_unknown_location_and_unbuildable_page_show_the_error_page() {
        const app = makeApp()
        const rootStack = app.navigator.rootStack
        for (const location of ["/nowhere", "/person/x", "/player"]) {
            AppRouter.push(location)
            settle(rootStack)
            const page = rootStack.currentItem
            verify(page.scope.failed, location)
            verify(Items.itemNamed(page, "errorTitle") !== null, location)
            compare(AppRouter.currentLocation, location)
            AppRouter.pop()
            settle(rootStack)
        }
        compare(rootStack.depth, 1)
    }

    function test_page_kinds_pick_their_transitions() {
        const app = makeApp()
        const rootStack = app.navigator.rootStack
        expectUnmade("/player", "PlayerBloc")
        AppRouter.push("/player", {mediaId: 42, mediaType: "movie", title: "Film"})
        compare(rootStack.transitionKind, "fade")
        compare(rootStack.enterDuration, 300)
        compare(rootStack.enterEasing, Easing.OutCubic)
        settle(rootStack)
        compare(rootStack.currentItem.scope.arguments.params.title, "Film")
        AppRouter.pop()
        compare(rootStack.exitDuration, 250)
        compare(rootStack.exitEasing, Easing.InCubic)
        settle(rootStack)

        AppRouter.push("/library/history")
        compare(rootStack.transitionKind, "slide")
        settle(rootStack)
        expectUnmade("/genre/:id", "GenreMediaBloc")
        AppRouter.push("/genre/28", {title: "Action"})
        compare(rootStack.transitionKind, "default")
        settle(rootStack)
        compare(rootStack.currentItem.scope.arguments.title, "Action")
    }

    // Every route has its page by now; the placeholder still names any route it is given.
    function test_the_placeholder_page_names_its_route() {
        const scope = AppRouter.open("/downloads")
        verify(scope)
        const component = Qt.createComponent("qrc:/qt/qml/Zentaphor/core/router/RoutePlaceholderPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        const page = createTemporaryObject(component, testCase, {route: scope})
        compare(Items.itemNamed(page, "placeholderTitle").text, "DownloadsScreen")
        compare(page.rows.length, 0)
    }

    function test_a_back_key_pops_the_top_page() {
        const app = makeApp()
        const rootStack = app.navigator.rootStack
        AppRouter.push("/downloads")
        settle(rootStack)
        waitForRendering(rootStack)
        keyClick(Qt.Key_Escape)
        settle(rootStack)
        compare(rootStack.depth, 1)
        compare(AppRouter.currentLocation, "/")
    }

    function test_a_sliding_page_is_dismissed_by_a_swipe_from_the_left_edge() {
        const app = makeApp()
        const rootStack = app.navigator.rootStack
        AppRouter.push("/library/history")
        settle(rootStack)
        const page = rootStack.currentItem
        // A short swipe shows the page below for a moment and settles back.
        mouseDrag(page, 12, 300, 150, 0)
        tryCompare(page, "reveal", 1)
        compare(rootStack.depth, 2)
        tryCompare(app.navigator.shell, "visible", false)
        // A long one pops the page.
        mouseDrag(page, 12, 300, 800, 0)
        settle(rootStack)
        compare(rootStack.depth, 1)
        compare(AppRouter.currentLocation, "/")

        // Pages of the other kinds are not swiped away.
        expectUnmade("/genre/:id", "GenreMediaBloc")
        AppRouter.push("/genre/28")
        settle(rootStack)
        mouseDrag(rootStack.currentItem, 12, 300, 800, 0)
        settle(rootStack)
        compare(rootStack.depth, 2)
    }
}
