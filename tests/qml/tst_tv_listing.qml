import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The television listings (genre and streaming network): paging on focus, the spotlight strip, the type tabs
// and the views of each state.
TestCase {
    id: testCase
    name: "TvListing"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    Component {
        id: genreScene
        FocusRoot {
            property alias screen: screen
            property alias listing: fake
            anchors.fill: parent
            ListingFaceStandIn { id: fake }
            TvGenreMediaScreen {
                id: screen
                anchors.fill: parent
                face: fake
                title: "Action"
            }
        }
    }

    Component {
        id: networkScene
        FocusRoot {
            property alias screen: screen
            property alias listing: fake
            anchors.fill: parent
            ListingFaceStandIn { id: fake; listedType: "tv" }
            TvNetworkMediaScreen {
                id: screen
                anchors.fill: parent
                face: fake
                title: "Netflix"
            }
        }
    }

    // Whether the titles made next have posters on the picture server.
    property bool pictures: false

    function init() {
        pictures = false
    }

    function title(type, i) {
        return {id: i + 1, mediaType: type, title: type + " " + i, year: "2020", voteAverage: i % 3 === 0 ? 0 : 7.26, rating: i % 3 === 0 ? "0.0" : "7.3",
            overview: i % 2 === 0 ? "" : "Overview " + i,
            posterUrl: testCase.pictures ? ImageFake.url("/t/p/w500/fx_p_" + (5001 + i % 24) + ".png") : ""}
    }

    // The cells of the first row that the grab shows whole show their posters.
    function verifyPosters(root, image) {
        const cells = []
        for (let i = 0; i < 8; ++i) {
            const cell = findChild(root, "cell_" + i)
            if (cell && ShotFacts.shownWhole(cell, root.screen))
                cells.push(cell)
        }
        verify(cells.length > 2, "cells shown whole: " + cells.length)
        for (const cell of cells) {
            compare(ShotFacts.pictureFaults(image, cell, root.screen), "", cell.objectName)
            // Rounded corners: the cell's outermost corner shows the page, not the poster.
            const box = ShotFacts.boxIn(cell, root.screen)
            const corner = ShotFacts.colourAt(image, Qt.point(box.x + 1, box.y + 1))
            const inside = ShotFacts.colourAt(image, Qt.point(box.x + 14, box.y + 14))
            verify(Math.abs(corner.r - inside.r) + Math.abs(corner.g - inside.g) + Math.abs(corner.b - inside.b) > 0.15,
                   cell.objectName + ": corner " + corner + " against " + inside)
        }
    }

    // A new state of the listing.
    function show(listing, state) {
        const shown = {}
        for (const name in state)
            shown[name] = state[name]
        if (state.items !== undefined) {
            const items = []
            for (let i = 0; i < state.items; ++i)
                items.push(title(state.type || listing.listedType, i))
            shown.items = items
        }
        listing.show(shown)
    }

    function makePage(scene, state) {
        const root = createTemporaryObject(scene, testCase)
        verify(root)
        if (state)
            show(root.listing, state)
        waitForRendering(root)
        return root
    }

    function grid(root) {
        const found = findChild(root, "tv_grid_" + root.listing.mediaType)
                      || findChild(root, "tv_network_grid_" + root.listing.mediaType)
        verify(found)
        waitForItemPolished(found)
        return found
    }

    function focusCell(root, index) {
        const view = grid(root)
        view.positionViewAtIndex(index, GridView.Contain)
        waitForItemPolished(view)
        const cell = findChild(view, "cell_" + index)
        verify(cell, "cell_" + index)
        verify(cell.DpadFocus.requestFocus())
    }

    function text(root, name) {
        return findChild(root, name).text
    }

    function test_starts_by_fetching() {
        const root = makePage(genreScene)
        compare(root.listing.fetched, 1)
        const network = makePage(networkScene)
        compare(network.listing.fetched, 1)
    }

    function test_paging_on_focus_data() {
        return [
            {tag: "9 titles, the last cell", count: 9, index: 8, loads: 0},
            {tag: "10 titles, index 2", count: 10, index: 2, loads: 1},
            {tag: "10 titles, index 1", count: 10, index: 1, loads: 0},
            {tag: "40 titles, index 31", count: 40, index: 31, loads: 0},
            {tag: "40 titles, index 32", count: 40, index: 32, loads: 1},
            {tag: "40 titles, index 39 while more load", count: 40, index: 39, loadingMore: true, loads: 0}
        ]
    }

    function test_paging_on_focus(data) {
        const root = makePage(genreScene, {status: "loaded", items: data.count,
                                  isLoadingMore: data.loadingMore === true})
        focusCell(root, data.index)
        compare(root.listing.loadMores, data.loads)
    }

    function test_placeholders_follow_the_items_while_more_load() {
        const root = makePage(genreScene, {status: "loaded", items: 40, isLoadingMore: true})
        const footer = findChild(grid(root), "loadingMore")
        verify(footer.visible)
        compare(footer.children.length - 1, 8)
    }

    function test_spotlight_follows_the_focus() {
        const root = makePage(genreScene, {status: "loaded", items: 12})
        // The first title before any focus.
        compare(text(root, "spotlightTitle"), "movie 0")
        verify(!findChild(root, "spotlightRating").visible)
        compare(text(root, "spotlightOverview"), "No synopsis available.")
        focusCell(root, 1)
        compare(text(root, "spotlightTitle"), "movie 1")
        compare(text(root, "spotlightYear"), "2020")
        verify(findChild(root, "spotlightRating").visible)
        compare(findChild(root, "spotlightRating").children[1].text, "7.3")
        compare(text(root, "spotlightOverview"), "Overview 1")
        // A next page keeps the focused title in the strip.
        show(root.listing, {status: "loaded", items: 20})
        compare(text(root, "spotlightTitle"), "movie 1")
    }

    function test_type_switch() {
        const root = makePage(genreScene, {status: "loaded", items: 12})
        focusCell(root, 3)
        const selectedTab = findChild(root, "tab_movie")
        verify(selectedTab.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(root.listing.typesAsked, [])
        verify(findChild(root, "tab_tv").DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(root.listing.typesAsked, ["tv"])
        show(root.listing, {status: "loading"})
        verify(!findChild(root, "spotlightTitle").parent.parent.visible)
        show(root.listing, {status: "loaded", items: 10, type: "tv"})
        compare(text(root, "spotlightTitle"), "tv 0")
        verify(findChild(root, "tv_grid_tv"))
    }

    function test_state_views_data() {
        return [
            {tag: "error shows its message", state: {status: "error", errorMessage: "Failed to load titles."},
                name: "listingError", text: "Failed to load titles."},
            {tag: "loaded without titles", state: {status: "loaded", items: 0}, name: "listingEmpty",
                text: "No titles found."}
        ]
    }

    function test_state_views(data) {
        const root = makePage(genreScene, data.state)
        tryVerify(() => findChild(root, data.name) !== null)
        compare(text(root, data.name), data.text)
        verify(!findChild(root, "spotlightTitle").parent.parent.visible)
    }

    function test_network_twin() {
        const root = makePage(networkScene)
        const tabs = findChild(root, "tab_tv").parent
        verify(findChild(root, "tab_tv").x < findChild(root, "tab_movie").x)
        compare(findChild(root, "tab_tv").color, Qt.rgba(1, 1, 1, 0.2))
        show(root.listing, {status: "loaded", items: 12})
        verify(findChild(root, "tv_network_grid_tv"))
        focusCell(root, 0)
        tryCompare(findChild(root, "cell_0"), "scale", 1.08)
        compare(tabs.children.length > 0, true)
    }

    function test_back_button_pops() {
        const root = makePage(genreScene, {status: "loaded", items: 3})
        let pops = 0
        const count = () => { pops += 1 }
        AppRouter.popRequested.connect(count)
        verify(findChild(root, "backButton").DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        AppRouter.popRequested.disconnect(count)
        compare(pops, 1)
    }

    function test_grab() {
        pictures = true
        const root = makePage(networkScene, {status: "loaded", items: 24})
        root.alwaysShowFocus = true
        focusCell(root, 1)
        tryVerify(() => ShotFacts.picturesInFlight(root.screen).length === 0, 10000, "the posters arrive")
        waitForRendering(root)
        const done = {saved: false, image: undefined}
        root.screen.grabToImage((result) => {
            done.image = result.image
            done.saved = result.saveToFile("artifacts/tv_network_media_screen.png")
        })
        tryVerify(() => done.saved)
        compare(ShotFacts.faults(root.screen, done.image, ["Netflix", "tv 1"]), "")
        // The selected tab is drawn lighter than the other one (inside its rounded left end, beside the label).
        const tabColour = (name) => {
            const box = ShotFacts.boxIn(findChild(root, name), root.screen)
            return ShotFacts.colourAt(done.image, Qt.point(box.x + 8, box.y + box.height / 2))
        }
        const selectedTab = tabColour("tab_tv")
        const otherTab = tabColour("tab_movie")
        verify(selectedTab.hslLightness > otherTab.hslLightness + 0.05, selectedTab + " against " + otherTab)
        verifyPosters(root, done.image)
        const genre = makePage(genreScene, {status: "loaded", items: 20})
        pictures = false
        genre.alwaysShowFocus = true
        focusCell(genre, 9)
        tryVerify(() => ShotFacts.picturesInFlight(genre.screen).length === 0, 10000, "the posters arrive")
        waitForRendering(genre)
        const genreDone = {saved: false, image: undefined}
        genre.screen.grabToImage((result) => {
            genreDone.image = result.image
            genreDone.saved = result.saveToFile("artifacts/tv_genre_media_screen.png")
        })
        tryVerify(() => genreDone.saved)
        compare(ShotFacts.faults(genre.screen, genreDone.image, ["Action", "movie 9"]), "")
        verifyPosters(genre, genreDone.image)
    }
}
