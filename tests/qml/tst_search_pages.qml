import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorTest
import "clicks.js" as Clicks

// The search pages over a stand-in face: the layout chosen by width and kept state across a resize, the
// mobile landing and active-search pages, the desktop page's states, and where tiles and chips lead.
TestCase {
    id: testCase
    name: "SearchPages"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    // A SearchFace whose state each test sets, recording what the pages ask.
    Component { id: faceComponent; SearchFaceStandIn {} }
    Component { id: screenComponent; SearchScreen {} }
    Component { id: activeComponent; ActiveSearchScreen {} }
    Component { id: desktopComponent; DesktopSearchScreen {} }
    Component { id: landingComponent; SearchLandingScreen {} }
    Component { id: gridComponent; MaxExtentGrid {} }
    // The desktop page on the theme's background, as the router shows it.
    Component {
        id: framedDesktopComponent
        Rectangle {
            property SearchFace face
            readonly property Item page: desktopPage
            color: AppTheme.background
            DesktopSearchScreen {
                id: desktopPage
                anchors.fill: parent
                face: parent.face
            }
        }
    }
    Component {
        id: appComponent
        ZentaphorApp {
            width: testCase.width
            height: testCase.height
        }
    }

    function row(id, mediaType, title, extra) {
        const r = {key: mediaType + ":" + id, id: id, mediaType: mediaType, title: title, overview: "",
                   posterUrl: "", year: "2021", rating: "7.9", voteAverage: 7.9,
                   typeLabel: mediaType === "tv" ? "TV Series" : "Movie"}
        for (const k in extra || {})
            r[k] = extra[k]
        return r
    }

    function makeFace(props, rows) {
        const face = createTemporaryObject(faceComponent, testCase, props || {})
        for (const r of rows || [])
            face.addResult(r)
        return face
    }

    function make(component, face, props) {
        const p = {face: face, width: testCase.width, height: testCase.height}
        for (const k in props || {})
            p[k] = props[k]
        const page = createTemporaryObject(component, testCase, p)
        verify(page !== null)
        return page
    }

    function visibleNamed(root, name) {
        const found = []
        collect(root, name, found)
        return found.filter(item => item.visible && isShown(item))
    }
    function collect(item, name, found) {
        if (!item)
            return
        if (item.objectName === name)
            found.push(item)
        const kids = item.children || []
        let hasContent = false
        for (let i = 0; i < kids.length; ++i) {
            hasContent = hasContent || kids[i] === item.contentItem
            collect(kids[i], name, found)
        }
        if (item.contentItem && item.contentItem !== item && !hasContent)
            collect(item.contentItem, name, found)
    }
    function isShown(item) {
        for (let p = item; p; p = p.parent)
            if (!p.visible)
                return false
        return true
    }
    function one(root, name) {
        const items = visibleNamed(root, name)
        compare(items.length, 1, name)
        return items[0]
    }

    // The top-most item of the window at the centre of `item`: what a click there lands on first.
    function topItemAtCentreOf(item) {
        const root = testCase.Window.window.contentItem
        const centre = item.mapToItem(root, item.width / 2, item.height / 2)
        let top = root
        for (;;) {
            const p = top.mapFromItem(root, centre.x, centre.y)
            const child = top.childAt(p.x, p.y)
            if (!child)
                return top
            top = child
        }
    }
    function isWithin(item, ancestor) {
        for (let i = item; i; i = i.parent)
            if (i === ancestor)
                return true
        return false
    }

    // --- layout choice --------------------------------------------------------------------------------------

    function test_layout_by_width_data() {
        return [
            {tag: "1000 is mobile", width: 1000, page: "searchLandingScreen"},
            {tag: "1001 is desktop", width: 1001, page: "desktopSearchScreen"},
            {tag: "600 is mobile", width: 600, page: "searchLandingScreen"},
        ]
    }
    function test_layout_by_width(data) {
        const face = makeFace()
        const screen = make(screenComponent, face, {width: data.width})
        compare(screen.content.objectName, data.page)
        compare(screen.content.face, face)
    }

    function test_live_resize_keeps_the_holder_state() {
        const face = makeFace({kind: "success", query: "dune", history: ["dune", "alien"]},
                              [row(1, "movie", "Dune"), row(2, "tv", "Dune: Prophecy")])
        const screen = make(screenComponent, face, {width: 1280})
        const desktop = screen.content
        compare(desktop.objectName, "desktopSearchScreen")
        tryCompare(one(desktop, "searchResultsGrid"), "count", 2)

        screen.width = 1000
        compare(screen.content.objectName, "searchLandingScreen")
        compare(screen.face, face)
        verify(one(screen.content, "recentSearches"))
        compare(visibleNamed(screen.content, "recentSearchChip").length, 2)

        screen.width = 1100
        const again = screen.content
        compare(again.objectName, "desktopSearchScreen")
        verify(again !== desktop)
        // A new field, empty, over the results the holder still has; nothing was sent to the holder.
        compare(again.field.text, "")
        tryCompare(one(again, "searchResultsGrid"), "count", 2)
        compare(face.queries.length, 0)
        compare(face.clears, 0)
    }

    // --- results open their rows ----------------------------------------------------------------------------

    function test_active_search_results_open_their_row() {
        const face = makeFace({kind: "success", query: "hanks"},
                              [row(5, "movie", "Big", {voteAverage: 0, rating: "0.0", year: ""}),
                               row(31, "person", "Tom Hanks")])
        const page = make(activeComponent, face, {width: 420})
        const list = one(page, "searchResults")
        tryCompare(list, "count", 2)
        waitForRendering(page)

        const cards = visibleNamed(page, "_MediaSearchResultCard")
        compare(cards.length, 2)
        // A film without a vote or a date: no star and no year.
        compare(visibleNamed(cards[0], "resultRating").length, 0)
        compare(visibleNamed(cards[0], "resultYear").length, 0)
        compare(one(cards[0], "resultOverview").text, "No synopsis available for this title.")
        // A person without a picture: the person card with its icon.
        const actor = one(cards[1], "_ActorSearchResultCard")
        verify(one(actor, "personIcon"))
        compare(one(actor, "personName").text, "Tom Hanks")

        mouseClick(cards[1])
        mouseClick(cards[0])
        compare(face.opened, [1, 0])
    }

    function test_desktop_results_open_their_row() {
        const face = makeFace({kind: "success", query: "dune"},
                              [row(1, "movie", "Dune"), row(31, "person", "Timothée Chalamet"), row(3, "tv", "Arrakis")])
        const page = make(desktopComponent, face)
        const grid = one(page, "searchResultsGrid")
        tryCompare(grid, "count", 3)
        // The grid lays its tiles out on its next polish; a busy machine can draw a frame before that.
        tryVerify(() => visibleNamed(page, "searchPosterTile").length === 3, 5000, "all three tiles shown")
        waitForRendering(page)
        const tiles = visibleNamed(page, "searchPosterTile")
        compare(tiles.length, 3)
        verify(tiles[0].width <= 180)
        // The grid stands still and each tile's hover scale has settled before the clicks land.
        tryCompare(grid.view, "moving", false)
        tryVerify(() => tiles.every(t => t.scale === (t.hovered ? 1.03 : 1.0)))
        mouseClick(tiles[1])
        mouseClick(tiles[2])
        compare(face.opened, [1, 2])
        compare(visibleNamed(page, "exploreContent").length, 0)
    }

    // --- mobile pages ---------------------------------------------------------------------------------------

    function test_recent_chip_opens_the_active_search_and_searches_after_the_first_frame() {
        const app = createTemporaryObject(appComponent, testCase)
        verify(app)
        const face = makeFace({history: ["dune", "alien"]})
        const landing = make(landingComponent, face, {width: 420, z: 1})
        waitForRendering(landing)
        const chips = visibleNamed(landing, "recentSearchChip")
        compare(chips.length, 2)
        compare(chips[0].text, "dune")

        mouseClick(chips[0])
        compare(AppRouter.currentLocation, "/search/active-search")
        const stack = app.navigator.shell.stackAt(1)
        tryCompare(stack, "busy", false)
        const scope = stack.currentItem.scope
        compare(SearchNavigation.initialQueryOf(scope), "dune")
        // Landing chips never send the search themselves.
        compare(face.queries.length, 0)

        // The page the route builds from that scope.
        const activeFace = makeFace({kind: "idle"})
        const page = make(activeComponent, activeFace, {route: scope, width: 420, z: 2})
        compare(page.field.text, "dune")
        compare(activeFace.queries.length, 0)
        tryVerify(() => activeFace.queries.length === 1)
        compare(activeFace.queries, ["dune"])
        verify(page.field.activeFocus)
        verify(one(page, "clearButton"))
    }

    function test_active_search_opened_plainly_keeps_the_holder_state() {
        const face = makeFace({kind: "empty", query: "zzz"})
        const page = make(activeComponent, face, {width: 420})
        waitForRendering(page)
        compare(page.field.text, "")
        compare(visibleNamed(page, "clearButton").length, 0)
        compare(one(page, "noResultsText").text, "No results for \"zzz\"")
        compare(face.queries.length, 0)

        // Blanks: the clear button shows, the text goes untrimmed; the cross empties the field.
        page.field.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Space)
        compare(face.queries, [" ", "  "])
        mouseClick(one(page, "clearButton"))
        compare(page.field.text, "")
        compare(face.queries, [" ", "  ", ""])
    }

    function test_active_search_loading_shows_the_skeleton_list() {
        const face = makeFace({kind: "loading"})
        const page = make(activeComponent, face, {width: 420})
        verify(one(page, "_SearchListShimmer"))
        compare(visibleNamed(page, "searchResults").length, 0)
    }

    // --- desktop page ---------------------------------------------------------------------------------------

    function test_desktop_empty_state_text_and_hint() {
        const face = makeFace({kind: "empty", query: "qwertyuiop", history: ["dune"]})
        const page = make(desktopComponent, face)
        compare(one(page, "noResultsText").text, "No results found for \"qwertyuiop\"")
        compare(one(page, "noResultsHint").text, "Try checking for spelling errors or using broader keywords.")
        compare(visibleNamed(page, "exploreContent").length, 0)
        compare(visibleNamed(page, "searchResultsGrid").length, 0)
    }

    function test_desktop_states_data() {
        return [
            {tag: "idle", status: "idle", shown: "exploreContent"},
            {tag: "error", status: "error", shown: "exploreContent"},
            {tag: "loading", status: "loading", shown: "_DesktopSearchGridShimmer"},
            {tag: "empty", status: "empty", shown: "_buildEmptyState"},
            {tag: "success", status: "success", shown: "searchResultsGrid"},
        ]
    }
    function test_desktop_states(data) {
        const face = makeFace({kind: data.status})
        const page = make(desktopComponent, face)
        for (const name of ["exploreContent", "_DesktopSearchGridShimmer", "_buildEmptyState", "searchResultsGrid"])
            compare(visibleNamed(page, name).length, name === data.shown ? 1 : 0, name)
        if (data.status === "loading")
            tryCompare(one(page, "_DesktopSearchGridShimmer"), "count", 8)
    }

    function test_desktop_recent_search_runs_in_place_and_cross_clears() {
        const face = makeFace({history: ["dune"]})
        const page = make(desktopComponent, face)
        waitForRendering(page)
        verify(!page.field.activeFocus)
        const chip = one(page, "recentSearchChip")
        tryVerify(() => Clicks.landsOn(chip), 5000, "the chip laid out and at rest")
        mouseClick(chip)
        compare(page.field.text, "dune")
        compare(face.queries, ["dune"])
        mouseClick(one(page, "clearButton"))
        compare(page.field.text, "")
        compare(face.queries, ["dune", ""])
        compare(visibleNamed(page, "clearButton").length, 0)
    }

    // After a while without typing the caret stops blinking and stays drawn; the next key wakes the blink.
    function test_desktop_caret_rests_after_a_while_without_typing() {
        const face = makeFace({})
        const page = make(desktopComponent, face)
        waitForRendering(page)
        page.caretRestMs = 50
        page.field.forceActiveFocus()
        verify(page.field.cursorVisible)
        compare(visibleNamed(page, "restingCaret").length, 0)
        tryVerify(() => page.caretResting, 5000, "the caret rests")
        verify(!page.field.cursorVisible)
        const caret = one(page, "restingCaret")
        verify(caret.height > 0)
        // Typing wakes it for as long as the field says, here long enough that a loaded machine cannot let it
        // rest again before the checks below.
        page.caretRestMs = 60000
        keyClick(Qt.Key_A)
        compare(page.field.text, "a")
        verify(!page.caretResting)
        verify(page.field.cursorVisible)
        compare(visibleNamed(page, "restingCaret").length, 0)
        page.field.focus = false
        verify(!page.field.cursorVisible)
        compare(visibleNamed(page, "restingCaret").length, 0)
    }

    function test_clear_all_removes_the_recent_searches_data() {
        return [
            {tag: "mobile", component: landingComponent, width: 420},
            {tag: "desktop", component: desktopComponent, width: 1280},
        ]
    }
    function test_clear_all_removes_the_recent_searches(data) {
        const face = makeFace({kind: "idle", history: ["dune", "alien"]})
        const page = make(data.component, face, {width: data.width})
        waitForRendering(page)
        const services = one(page, "streamingServices")
        const recent = one(page, "recentSearches")
        // The page has laid its sections out (on the desktop the services follow the recent searches) before the
        // services' place is taken and the button's place is clicked.
        if (data.tag === "desktop")
            tryVerify(() => services.mapToItem(page, 0, 0).y >= recent.mapToItem(page, 0, recent.height).y,
                      5000, "the services lie below the recent searches")
        const before = services.mapToItem(page, 0, 0).y
        // The search field's focus frame has settled (desktop) before the click lands.
        for (const box of visibleNamed(page, "searchFieldBox"))
            tryVerify(() => box.border.width === (page.searchFocused ? 2 : 1))
        const clearAll = one(page, "clearAll")
        // Nothing lies over the button where the click lands.
        tryVerify(() => isWithin(topItemAtCentreOf(clearAll), clearAll), 5000,
                  "the click would land on " + topItemAtCentreOf(clearAll))
        mouseClick(clearAll)
        tryCompare(face, "clears", 1)
        compare(visibleNamed(page, "recentSearches").length, 0)
        if (data.tag === "desktop")
            tryVerify(() => services.mapToItem(page, 0, 0).y < before)
    }

    // --- tiles lead to their listings ------------------------------------------------------------------------

    function test_tiles_open_their_listings_data() {
        return [
            {tag: "mobile service", component: landingComponent, width: 420, tile: "streamingServiceTile",
             index: 1, location: "/network/Amazon%20Prime", id: "Amazon Prime", title: "Amazon Prime"},
            {tag: "desktop service", component: desktopComponent, width: 1280, tile: "streamingServiceTile",
             index: 0, location: "/network/Netflix", id: "Netflix", title: "Netflix"},
            {tag: "mobile genre", component: landingComponent, width: 420, tile: "exploreGenreTile",
             index: 1, location: "/genre/878", id: 878, title: "Sci-Fi"},
            {tag: "desktop genre", component: desktopComponent, width: 1280, tile: "exploreGenreTile",
             index: 7, location: "/genre/10749", id: 10749, title: "Romance"},
        ]
    }
    function test_tiles_open_their_listings(data) {
        // The listing's holder is not registered here: its page says so, once.
        const route = data.tile === "exploreGenreTile" ? ["/genre/:id", "GenreMediaBloc"] : ["/network/:id", "NetworkMediaBloc"]
        ignoreWarning("[Router] The page of " + route[0] + " could not be made: Type " + route[1] + " is not registered.")
        const app = createTemporaryObject(appComponent, testCase)
        const face = makeFace()
        const page = make(data.component, face, {width: data.width, z: 1})
        waitForRendering(page)
        const tiles = visibleNamed(page, data.tile)
        verify(tiles.length > data.index)
        tryVerify(() => Clicks.landsOn(tiles[data.index]), 5000, "the tile laid out and at rest")
        mouseClick(tiles[data.index])
        compare(AppRouter.currentLocation, data.location)
        const top = app.navigator.rootStack.currentItem
        compare(top.scope.arguments.id, data.id)
        compare(top.scope.arguments.title, data.title)
    }

    // --- the max-extent grid --------------------------------------------------------------------------------

    function test_max_extent_grid_columns_data() {
        return [
            {tag: "results 1216", width: 1216, extent: 180, spacing: 24, ratio: 0.56, columns: 7},
            {tag: "exact fit", width: 384, extent: 180, spacing: 24, ratio: 0.56, columns: 2},
            {tag: "one past", width: 385, extent: 180, spacing: 24, ratio: 0.56, columns: 3},
            {tag: "narrow", width: 100, extent: 260, spacing: 16, ratio: 2.6, columns: 1},
            {tag: "genres 1216", width: 1216, extent: 260, spacing: 16, ratio: 2.6, columns: 5},
        ]
    }
    function test_max_extent_grid_columns(data) {
        const grid = createTemporaryObject(gridComponent, testCase, {
            width: data.width, height: 400, maxCellExtent: data.extent, spacing: data.spacing,
            childAspectRatio: data.ratio, model: 12})
        compare(grid.columns, data.columns)
        verify(grid.tileWidth <= data.extent + 0.001)
        fuzzyCompare(grid.tileWidth * grid.columns + data.spacing * (grid.columns - 1), data.width, 0.001)
        fuzzyCompare(grid.tileHeight, grid.tileWidth / data.ratio, 0.001)
    }

    // --- pictures of the desktop page -----------------------------------------------------------------------

    // Run from the build folder: the pictures go to artifacts/ below it.
    function shoot(item, file, texts) {
        tryVerify(() => ShotFacts.picturesInFlight(item).length === 0, 10000, "the pictures arrive")
        waitForRendering(item)
        const shot = {saved: false, image: undefined}
        item.grabToImage(function(result) {
            shot.image = result.image
            shot.saved = result.saveToFile("artifacts/" + file)
        })
        tryVerify(() => shot.saved, 5000, file)
        compare(ShotFacts.faults(item, shot.image, texts), "", file)
        return shot.image
    }

    function test_screenshots_of_the_desktop_page() {
        const poster = id => ({posterUrl: ImageFake.url("/t/p/w500/fx_p_" + (5000 + id) + ".png")})
        const results = makeFace({kind: "success", query: "dune"},
                                 [row(1, "movie", "Dune", poster(1)), row(2, "tv", "Dune: Prophecy", poster(2)),
                                  row(3, "movie", "Dune: Part Two", poster(3)),
                                  row(4, "person", "Denis Villeneuve", poster(4)),
                                  row(5, "movie", "Jodorowsky's Dune", poster(5))])
        const framed = make(framedDesktopComponent, results)
        const image = shoot(framed, "search_desktop_results.png", ["Dune: Prophecy", "Dune: Part Two", "Denis Villeneuve"])
        // Every result shows its picture.
        const tiles = visibleNamed(framed, "searchPosterTile")
        compare(tiles.length, 5)
        for (const tile of tiles)
            compare(ShotFacts.pictureFaults(image, findChild(tile, "posterImage"), framed), "", tile.item.title)
        const explore = makeFace({kind: "idle", history: ["dune", "the bear", "severance"]})
        shoot(make(framedDesktopComponent, explore), "search_desktop_explore.png", ["the bear", "severance"])
    }
}
