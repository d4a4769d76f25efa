import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The desktop title bar sits above the page: scrolling a listing or the home under it leaves its pixels as
// they were.
TestCase {
    id: testCase
    name: "TitleBarClip"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    Component { id: frameComponent; NetworkStatusOverlay { width: 1280; height: 800 } }
    // The application-wide holders over a scripted home repository.
    HomeScreenFixture { id: homeFixture }
    Component { id: faceComponent; HomeFace {} }
    Component { id: homeComponent; DesktopHomeScreen {} }
    Component { id: fixtureComponent; ScriptedRoutes {} }
    Component { id: genreComponent; GenreMediaScreen {} }

    function films(from, count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({id: from + i, title: "Film " + (from + i), media_type: "movie", vote_average: 7,
                       release_date: "2024-03-01"})
        return list
    }

    function makeFrame() {
        const frame = createTemporaryObject(frameComponent, testCase)
        verify(frame)
        return frame
    }

    function pageArea(frame) {
        return findChild(frame, "networkOverlayChild")
    }

    // Pixels of the bar's 40 rows differing between two grabs of the frame (sampled every second pixel).
    function barDifferences(before, after) {
        let differing = 0
        for (let y = 0; y < 40; y += 2)
            for (let x = 0; x < before.width; x += 2)
                if (String(before.pixel(x, y)) !== String(after.pixel(x, y)))
                    ++differing
        return differing
    }

    // A grab of `item` once two grabs in a row agree: its pictures have arrived and its animations ended.
    function settledGrab(item) {
        let last = null
        tryVerify(() => {
            const next = grabImage(item)
            const same = last !== null && next.equals(last)
            last = next
            return same
        }, 5000, "the picture settles")
        return last
    }

    function test_scrolled_home_leaves_the_title_bar_unchanged() {
        const frame = makeFrame()
        homeFixture.start()
        // The hero shows the first of India's top films.
        homeFixture.setRows({trending: films(10, 12), indiaTopMovies: films(1, 8), popularMovies: films(40, 8),
                             popularSeries: films(50, 8)})
        const face = createTemporaryObject(faceComponent, testCase)
        homeFixture.load()
        compare(face.status, LoadStatus.Loaded)
        const home = createTemporaryObject(homeComponent, pageArea(frame), {face: face})
        home.anchors.fill = pageArea(frame)
        home.heroSlider.autoAdvance = false
        const before = settledGrab(frame)
        home.page.contentY = 560
        const after = settledGrab(frame)
        compare(home.page.contentY, 560)
        // The page moved under the bar, and the bar stayed as it was.
        verify(String(before.pixel(640, 300)) !== String(after.pixel(640, 300)))
        compare(barDifferences(before, after), 0)
    }

    function test_scrolled_listing_leaves_the_title_bar_unchanged() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.installListingRoutes()
        const frame = makeFrame()
        const scope = AppRouter.open("/genre/28", {title: "Action"})
        verify(scope && !scope.failed)
        const page = createTemporaryObject(genreComponent, pageArea(frame), {route: scope})
        verify(page)
        scope.adopt(page)
        page.anchors.fill = pageArea(frame)
        tryVerify(() => page.face.status === LoadStatus.Loaded && page.face.items.count > 0, 3000)
        const grid = findChild(page, "listingGrid")
        verify(grid)
        const before = settledGrab(frame)
        grid.contentY = grid.originY + 700
        const after = settledGrab(frame)
        verify(grid.contentY - grid.originY > 100)
        compare(barDifferences(before, after), 0)
    }
}
