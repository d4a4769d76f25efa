import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The television home: the first focus, the genre chips, the continue-watching row, the per-state regions and
// the routes its cells open.
TestCase {
    id: testCase
    name: "TvHome"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    property var pushed: []
    // Whether the titles have pictures (on the tests' image server).
    property bool pictures: false

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushed.push(scope ? scope.location : "")
        }
    }

    function media(id, title, type) {
        // Pictures of the demo catalogue's films.
        const picture = (kind) => testCase.pictures
            ? ImageFake.url("/t/p/" + (kind === "p" ? "w500" : "original") + "/fx_" + kind + "_" + (5001 + id % 24) + ".png")
            : ""
        return {key: type + "/" + id, id: id, mediaType: type, title: title, overview: "", posterUrl: picture("p"),
            backdropUrl: picture("b"), year: "2024", rating: "7.5", typeLabel: type === "tv" ? "TV Series" : "Movie",
            progress: 0.4, seasonNumber: 2, episodeNumber: 5}
    }

    // Stands in for HomeFace.
    component FakeHome: QtObject {
        property string status: "loading"
        property var selectedGenreId: undefined
        property var selectedGenres: []
        readonly property var genres: [
            {id: undefined, name: "All"}, {id: 28, name: "Action"}, {id: 35, name: "Comedy"},
            {id: 18, name: "Drama"}, {id: 27, name: "Horror"}
        ]
        property ListModel hero: ListModel {}
        property ListModel trending: ListModel {}
        property ListModel indiaTopMovies: ListModel {}
        property ListModel popularMovies: ListModel {}
        property ListModel popularSeries: ListModel {}
        property ListModel continueWatching: ListModel {}
        // The watchlist as the box holds it, and the ids asked about.
        property var savedIds: []
        property var watchlistChecks: []
        signal watchlistAnswered(var mediaId, bool inWatchlist)
        function checkWatchlist(id) {
            watchlistChecks = watchlistChecks.concat([id])
            const saved = savedIds.indexOf(id) >= 0
            Qt.callLater(() => watchlistAnswered(id, saved))
        }
        function selectGenre(id) {
            selectedGenres = selectedGenres.concat([id])
            selectedGenreId = id
        }
        function media(row, index) {
            const rows = {hero: hero, trending: trending, indiaTopMovies: indiaTopMovies, popularMovies: popularMovies,
                popularSeries: popularSeries, continueWatching: continueWatching}
            return rows[row].get(index)
        }
    }

    Component {
        id: pageScene
        FocusRoot {
            property alias screen: screen
            property alias home: fake
            anchors.fill: parent
            FakeHome { id: fake }
            TvHomeScreen {
                id: screen
                anchors.fill: parent
                home: fake
            }
        }
    }

    function init() {
        pushed = []
    }

    function makePage(fill) {
        const root = createTemporaryObject(pageScene, testCase)
        verify(root)
        fill(root.home)
        waitForRendering(root)
        return root
    }

    function loaded(options) {
        return (home) => {
            const heroCount = options.hero === undefined ? 3 : options.hero
            for (let i = 0; i < heroCount; ++i)
                home.hero.append(media(100 + i, "Hero " + i, "movie"))
            for (let i = 0; i < 6; ++i) {
                home.trending.append(media(200 + i, "Trending " + i, "movie"))
                home.popularSeries.append(media(300 + i, "Series " + i, "tv"))
            }
            for (let i = 0; i < (options.continueWatching || 0); ++i)
                home.continueWatching.append(media(400 + i, "Watching " + i, i % 2 ? "movie" : "tv"))
            home.status = "loaded"
        }
    }

    function item(root, name) {
        const found = findChild(root, name)
        verify(found, name)
        return found
    }

    function test_watch_now_of_the_first_hero_page_has_the_first_focus() {
        const root = makePage(loaded({}))
        tryCompare(root, "currentItem", item(item(root, "hero_0"), "watchNow"))
        keyClick(Qt.Key_Return)
        compare(pushed, ["/media/movie/100"])
    }

    function test_watch_now_takes_the_focus_when_the_loaded_page_first_shows() {
        const root = makePage((home) => {})
        // While loading, the toolkit puts the first focus in the header.
        tryVerify(() => root.currentItem !== null)
        compare(root.currentItem.objectName, "_TvHeaderItem_0")
        loaded({})(root.home)
        tryVerify(() => findChild(root, "hero_0") !== null)
        tryCompare(root, "currentItem", item(item(root, "hero_0"), "watchNow"))
        // A refresh shows the page again without taking the focus back.
        verify(item(root, "chip_Drama").DpadFocus.requestFocus())
        root.home.status = "loading"
        root.home.status = "loaded"
        wait(20)
        compare(root.currentItem.objectName, "chip_Drama")
    }

    function test_chip_selected_stays_marked_after_the_focus_moves() {
        const root = makePage(loaded({}))
        const action = item(root, "chip_Action")
        waitForItemPolished(action.parent)
        verify(action.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(root.home.selectedGenres, [28])
        keyClick(Qt.Key_Right)
        compare(root.currentItem.objectName, "chip_Comedy")
        compare(action.color, Qt.rgba(1, 1, 1, 0.24))
        compare(item(root, "chip_All").color, Qt.rgba(0, 0, 0, 0))
        compare(item(root, "chip_Drama").color, Qt.rgba(0, 0, 0, 0))
        // Coming back into the chip row restores the chip focused last.
        keyClick(Qt.Key_Down)
        verify(root.currentItem.objectName !== "chip_Comedy")
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "chip_Comedy")
    }

    function test_continue_watching_shows_five_cards() {
        const root = makePage(loaded({continueWatching: 8}))
        const row = item(root, "continueWatching")
        verify(row.visible)
        let shown = 0
        for (let i = 0; i < 8; ++i) {
            const card = findChild(row, "continueWatching_" + i)
            if (card && card.visible)
                ++shown
        }
        compare(shown, 5)
        compare(item(item(row, "continueWatching_0"), "episodeLabel").text, "S2 E5")
        compare(item(item(row, "continueWatching_1"), "episodeLabel").text, "Movie")
        const spy = signalSpy.createObject(testCase, {target: root.screen, signalName: "continueWatchingSelected"})
        verify(item(row, "continueWatching_1").DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0].id, 401)
        verify(item(root, "seeAll").DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(pushed, ["/library/history"])
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_without_hero_titles_the_chips_come_first() {
        const root = makePage(loaded({hero: 0}))
        verify(!findChild(root, "hero_0"))
        compare(item(root, "_TvHeroSlider").height, 0)
        verify(!findChild(root, "continueWatching").visible)
        // No cell asked for the first focus: the toolkit gives it to the first in reading order, a chip.
        tryVerify(() => root.currentItem !== null)
        compare(root.currentItem.objectName, "chip_All")
    }

    function test_poster_cells_open_their_title() {
        const root = makePage(loaded({}))
        const cell = item(root, "popularSeries_2")
        waitForItemPolished(cell.parent)
        verify(cell.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(pushed, ["/media/tv/302"])
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName.startsWith("trending_"), true)
    }

    function test_states_have_their_regions() {
        const root = makePage((home) => {})
        verify(findChild(root, "tv_home_loading").visible)
        root.home.status = "error"
        verify(!findChild(root, "tv_home_loading").visible)
        const target = item(root, "homeErrorTarget")
        tryCompare(root, "currentItem", target)
        compare(target.children[0].text, "Error loading home content")
    }

    function test_watchlist_cell_flips_at_once() {
        const root = makePage(loaded({}))
        const hero = item(root, "hero_0")
        const spy = signalSpy.createObject(testCase, {target: root.screen, signalName: "watchlistToggled"})
        tryCompare(root, "currentItem", item(hero, "watchNow"))
        keyClick(Qt.Key_Right)
        compare(root.currentItem, item(hero, "watchlistCell"))
        keyClick(Qt.Key_Return)
        compare(hero.inWatchlist, true)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0].id, 100)
    }

    function test_a_saved_hero_title_shows_saved_at_once_and_its_cell_removes_it() {
        const root = makePage((home) => {
            home.savedIds = [100]
            loaded({})(home)
        })
        const hero = item(root, "hero_0")
        tryCompare(hero, "inWatchlist", true)
        compare(item(root, "hero_1").inWatchlist, false)
        // A page asks when it is made, not again when its cell is used.
        const asked = root.home.watchlistChecks.filter((id) => id === 100).length
        verify(asked >= 1)
        const spy = signalSpy.createObject(testCase, {target: root.screen, signalName: "watchlistToggled"})
        tryCompare(root, "currentItem", item(hero, "watchNow"))
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(hero.inWatchlist, false)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0].id, 100)
        compare(root.home.watchlistChecks.filter((id) => id === 100).length, asked)
    }

    function test_grab() {
        const requests = ImageFake.requestCount()
        pictures = true
        const root = makePage(loaded({continueWatching: 3}))
        pictures = false
        root.alwaysShowFocus = true
        tryVerify(() => root.currentItem !== null)
        tryVerify(() => ImageFake.requestCount() >= requests + 4, 10000, "the pictures are asked for")
        wait(1000)
        waitForRendering(root)
        const done = {saved: false, image: undefined}
        root.screen.grabToImage((result) => {
            done.image = result.image
            done.saved = result.saveToFile("artifacts/tv_home_screen.png")
        })
        tryVerify(() => done.saved)
        compare(ShotFacts.faults(root.screen, done.image, ["Watch Now", "Continue Watching"]), "")
    }
}
