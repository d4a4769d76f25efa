import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest
import "items.js" as Items

// The genre and streaming-network listing pages opened through their routes, over scripted listings: the
// title from the route's values, paging that appends in place, the swap of layouts on resize and the tiles.
TestCase {
    id: testCase
    name: "ListingPages"
    when: windowShown
    width: 1400
    height: 800
    visible: true

    property var pushes: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushes.push({location: scope.location, arguments: scope.arguments})
        }
    }

    Component {
        id: fixtureComponent
        ScriptedRoutes {}
    }
    Component {
        id: genreComponent
        GenreMediaScreen {}
    }
    Component {
        id: networkComponent
        NetworkMediaScreen {}
    }

    function init() {
        pushes = []
    }

    function makeFixture(properties) {
        const fixture = createTemporaryObject(fixtureComponent, testCase, properties || {})
        fixture.installListingRoutes()
        return fixture
    }

    function openPage(location, extra, width) {
        const scope = AppRouter.open(location, extra)
        verify(scope && !scope.failed, location)
        const component = location.startsWith("/genre/") ? genreComponent : networkComponent
        const page = createTemporaryObject(component, testCase, {route: scope, width: width, height: 800})
        verify(page)
        scope.adopt(page)
        return page
    }

    function itemsNamed(parent, name, found) {
        const result = found || []
        if (!parent)
            return result
        for (let i = 0; i < parent.children.length; ++i) {
            const child = parent.children[i]
            if (child.objectName === name)
                result.push(child)
            itemsNamed(child, name, result)
        }
        return result
    }

    function textOf(page, name) {
        const item = Items.shownItemNamed(page, name)
        return item ? item.text : undefined
    }

    function waitForCount(page, count) {
        tryVerify(() => page.face.status === LoadStatus.Loaded && page.face.items.count === count, 3000,
                  "the listing holds " + count + " titles")
    }

    function scrollToEnd(grid) {
        grid.contentY = grid.originY + grid.contentHeight - grid.height
    }

    function test_title_comes_from_the_route_values_data() {
        return [
            {tag: "genre with title", location: "/genre/28", extra: {title: "Action"}, width: 1280,
             title: "Action", request: "28/movie/1", count: "0 Titles Available"},
            {tag: "genre without title", location: "/genre/35", extra: undefined, width: 900,
             title: "Genre", request: "35/movie/1", count: "0 Titles"},
            {tag: "network with title", location: "/network/Netflix", extra: {title: "Netflix"}, width: 900,
             title: "Netflix", request: "Netflix/tv/1", count: "0 Titles"},
            {tag: "network without title", location: "/network/Hulu", extra: undefined, width: 1280,
             title: "Network", request: "Hulu/tv/1", count: "0 Titles Available"},
        ]
    }

    function test_title_comes_from_the_route_values(data) {
        // Every page is empty: the hero invites to explore and the empty view names the listing.
        const fixture = makeFixture({lastPage: 0})
        const page = openPage(data.location, data.extra, data.width)
        compare(page.title, data.title)
        compare(fixture.requests, [data.request])
        tryCompare(page.face, "status", LoadStatus.Loaded)
        compare(textOf(page, "heroBadge"), data.title.toUpperCase())
        compare(textOf(page, "heroTitle"), "Explore " + data.title)
        compare(textOf(page, "barTitle"), data.title)
        compare(textOf(page, "emptyText"), "No titles available in " + data.title)
        compare(textOf(page, "countText"), data.count)
        compare(page.face.title, data.title)
    }

    function test_the_hero_shows_the_first_title_once_loaded() {
        const fixture = makeFixture({lastPage: 1, pageSize: 4, holdFromPage: 1})
        const page = openPage("/genre/16", {title: "Animation"}, 1280)
        // While the first page loads: the hero invites to explore, films are selected, twelve skeleton cells
        // show and there is no count.
        compare(page.face.status, LoadStatus.Loading)
        compare(textOf(page, "heroTitle"), "Explore Animation")
        compare(Items.shownItemNamed(page, "tab_movie").selected, true)
        compare(Items.shownItemNamed(page, "countText"), null)
        tryCompare(Items.shownItemNamed(page, "listingGrid"), "count", 12)
        fixture.releasePages()
        waitForCount(page, 4)
        compare(textOf(page, "heroTitle"), "16 movie title 101")
        compare(textOf(page, "heroOverview"), "The story of title 101.")
        compare(textOf(page, "countText"), "4 Titles Available")
    }

    function test_scrolling_to_the_end_appends_a_page_in_place_data() {
        return [{tag: "mobile", width: 900}, {tag: "desktop", width: 1280}]
    }

    function test_scrolling_to_the_end_appends_a_page_in_place(data) {
        const fixture = makeFixture({lastPage: 2, pageSize: 30, holdFromPage: 2})
        const page = openPage("/genre/28", {title: "Action"}, data.width)
        waitForCount(page, 30)
        const grid = Items.shownItemNamed(page, "listingGrid")
        verify(grid)

        scrollToEnd(grid)
        tryCompare(page.face, "isLoadingMore", true)
        compare(fixture.requests, ["28/movie/1", "28/movie/2"])
        verify(Items.shownItemNamed(page, "loadingMoreIndicator"), "the indicator stands below the grid")
        // Further scrolling while the page loads asks for nothing more.
        grid.contentY -= 30
        scrollToEnd(grid)
        compare(fixture.requests, ["28/movie/1", "28/movie/2"])

        const position = grid.contentY
        fixture.releasePages()
        waitForCount(page, 60)
        compare(page.face.isLoadingMore, false)
        compare(grid.count, 60)
        // The rows were appended: the view stayed where it was (up to pixel alignment).
        tryVerify(() => grid.originY + grid.contentHeight > grid.contentY + grid.height + 1000, 3000,
                  "the new rows lie below")
        fuzzyCompare(grid.contentY, position, 1)
        verify(position - grid.originY > 1000, "not back at the top")
        compare(textOf(page, "countText").split(" ")[0], "60")

        // Past the last page an empty page ends the paging; scrolling on asks for nothing further.
        fixture.holdFromPage = 0
        scrollToEnd(grid)
        tryVerify(() => page.face.status === LoadStatus.Loaded && !page.face.hasMore, 3000)
        compare(fixture.requests, ["28/movie/1", "28/movie/2", "28/movie/3"])
        grid.contentY -= 30
        scrollToEnd(grid)
        compare(fixture.requests.length, 3)
        compare(page.face.items.count, 60)
    }

    function test_resizing_across_the_threshold_swaps_the_layout_and_reloads_page_one_data() {
        return [
            {tag: "genre", location: "/genre/28", key: "28", defaultType: "movie", otherType: "tv"},
            {tag: "network", location: "/network/Netflix", key: "Netflix", defaultType: "tv", otherType: "movie"},
        ]
    }

    function test_resizing_across_the_threshold_swaps_the_layout_and_reloads_page_one(data) {
        const fixture = makeFixture({lastPage: 3, pageSize: 30})
        const page = openPage(data.location, {title: "Listing"}, 900)
        verify(Items.shownItemNamed(page, "mobileListing"))
        compare(Items.shownItemNamed(page, "desktopListing"), null)
        waitForCount(page, 30)
        // Page 2 and the other type, so that the reload is visible.
        scrollToEnd(Items.shownItemNamed(page, "listingGrid"))
        waitForCount(page, 60)
        mouseClick(Items.shownItemNamed(page, "tab_" + data.otherType))
        tryVerify(() => page.face.status === LoadStatus.Loaded && page.face.mediaType === data.otherType, 3000)
        const before = fixture.requests.length

        page.width = 1000
        verify(Items.shownItemNamed(page, "mobileListing"), "1000 is still the mobile width")
        compare(fixture.requests.length, before)

        page.width = 1001
        verify(Items.shownItemNamed(page, "desktopListing"))
        compare(Items.shownItemNamed(page, "mobileListing"), null)
        compare(fixture.requests.slice(before), [data.key + "/" + data.defaultType + "/1"])
        waitForCount(page, 30)
        compare(page.face.mediaType, data.defaultType)
        verify(Items.shownItemNamed(page, "tab_" + data.defaultType).selected)

        // Resizing within the desktop width keeps the listing.
        page.width = 1300
        compare(fixture.requests.length, before + 1)

        page.width = 900
        verify(Items.shownItemNamed(page, "mobileListing"))
        compare(fixture.requests.slice(before), [data.key + "/" + data.defaultType + "/1",
                                                 data.key + "/" + data.defaultType + "/1"])
        waitForCount(page, 30)
    }

    function test_an_error_shows_its_message_and_retry_loads_again_data() {
        return [{tag: "mobile", width: 900}, {tag: "desktop", width: 1280}]
    }

    function test_an_error_shows_its_message_and_retry_loads_again(data) {
        const fixture = makeFixture({lastPage: 1, pageSize: 5, failing: true})
        const page = openPage("/genre/28", {title: "Action"}, data.width)
        tryCompare(page.face, "status", LoadStatus.Error)
        compare(textOf(page, "errorText"), "Failed to load Action titles.")
        compare(Items.shownItemNamed(page, "countText"), null)
        compare(textOf(page, "heroTitle"), "Explore Action")

        fixture.failing = false
        mouseClick(Items.shownItemNamed(page, "retryButton"))
        waitForCount(page, 5)
        compare(fixture.requests, ["28/movie/1", "28/movie/1"])
        compare(Items.shownItemNamed(page, "errorView"), null)
    }

    function test_a_tile_opens_its_title_page_with_the_item() {
        makeFixture({lastPage: 1, pageSize: 6})
        const page = openPage("/network/Netflix", {title: "Netflix"}, 1280)
        waitForCount(page, 6)
        const grid = Items.shownItemNamed(page, "listingGrid")
        grid.contentY += 150
        const tiles = itemsNamed(grid, "posterTile")
        verify(tiles.length >= 2)
        // A click below the caption, inside the cell, opens the title too.
        const tile = tiles.find(t => t.item.title.endsWith("102"))
        mouseClick(tile, tile.width / 2, tile.height - 2)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/media/tv/102")
        compare(pushes[0].arguments.item.id, 102)
        compare(pushes[0].arguments.item.title, "Netflix tv title 102")
    }

    function test_screenshot_of_a_desktop_genre_listing() {
        const fixture = makeFixture({lastPage: 2, pageSize: 20, posters: true})
        const page = openPage("/genre/28", {title: "Action"}, 1280)
        waitForCount(page, 20)
        tryVerify(() => ShotFacts.picturesInFlight(page).length === 0, 10000, "the posters arrive")
        waitForRendering(page)
        const shot = {saved: false, image: undefined}
        const path = fixture.artifactsDir + "/genre_listing_desktop.png"
        verify(page.grabToImage(result => {
            shot.image = result.image
            shot.saved = result.saveToFile(path)
        }))
        tryVerify(() => shot.saved, 3000, "saved " + path)
        compare(ShotFacts.faults(page, shot.image, ["Action"]), "")
        // The posters of the first row show their pictures.
        const tiles = itemsNamed(Items.shownItemNamed(page, "listingGrid"), "posterTile").filter(t => t.visible)
        const top = Math.min(...tiles.map(t => ShotFacts.boxIn(t, page).y))
        const firstRow = tiles.filter(t => Math.abs(ShotFacts.boxIn(t, page).y - top) < 1)
        verify(firstRow.length > 2, "tiles in the first row: " + firstRow.length)
        for (const tile of firstRow)
            compare(ShotFacts.pictureFaults(shot.image, Items.shownItemNamed(tile, "posterImage"), page), "", tile.item.title)
    }
}
