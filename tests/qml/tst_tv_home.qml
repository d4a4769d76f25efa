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

    // The application-wide holders over a scripted home repository.
    HomeScreenFixture { id: fixture }

    // A movie-database-style title of the action genre, watched to 40% (season 2, episode 5 for a series).
    function media(id, title, type) {
        // Pictures of the demo catalogue's films.
        const picture = (kind) => testCase.pictures
            ? ImageFake.url("/t/p/" + (kind === "p" ? "w500" : "original") + "/fx_" + kind + "_" + (5001 + id % 24) + ".png")
            : null
        return {id: id, media_type: type, title: title, name: title, overview: "", poster_path: picture("p"),
            backdrop_path: picture("b"), release_date: "2024-03-01", first_air_date: "2024-03-01", vote_average: 7.5,
            genre_ids: [28], progress: 0.4, season_number: 2, episode_number: 5}
    }

    Component {
        id: pageScene
        FocusRoot {
            property alias screen: screen
            property alias home: face
            // The answers of the home's watchlist questions.
            property alias answers: answers
            anchors.fill: parent
            HomeFace { id: face }
            SignalSpy { id: answers; target: face; signalName: "watchlistAnswered" }
            TvHomeScreen {
                id: screen
                anchors.fill: parent
                face: face
                // As the home page does.
                onWatchlistToggled: (item) => face.toggleWatchlist(item)
            }
        }
    }

    function init() {
        pushed = []
        fixture.start()
    }

    // A page over a holder that `fill` loaded; without `fill`, over one still loading (the answer waits).
    function makePage(fill) {
        if (fill) {
            fill()
        } else {
            fixture.holding = true
            fixture.load()
        }
        const root = createTemporaryObject(pageScene, testCase)
        verify(root)
        waitForRendering(root)
        return root
    }

    // How many times the box answered about this title.
    function answersAbout(root, id) {
        let n = 0
        for (let i = 0; i < root.answers.count; ++i)
            if (root.answers.signalArguments[i][0] === id)
                ++n
        return n
    }

    // The hero shows India's top films.
    function loaded(options) {
        return () => {
            const heroCount = options.hero === undefined ? 3 : options.hero
            const rows = {indiaTopMovies: [], trending: [], popularSeries: [], continueWatching: []}
            for (let i = 0; i < heroCount; ++i)
                rows.indiaTopMovies.push(media(100 + i, "Hero " + i, "movie"))
            for (let i = 0; i < 6; ++i) {
                rows.trending.push(media(200 + i, "Trending " + i, "movie"))
                rows.popularSeries.push(media(300 + i, "Series " + i, "tv"))
            }
            for (let i = 0; i < (options.continueWatching || 0); ++i)
                rows.continueWatching.push(media(400 + i, "Watching " + i, i % 2 ? "movie" : "tv"))
            fixture.setRows(rows)
            // The waiting answer goes, or a new load answers at once.
            if (fixture.waiting > 0)
                fixture.release()
            else
                fixture.load()
            compare(fixture.waiting, 0)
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
        const root = makePage()
        // While loading, the toolkit puts the first focus in the header.
        tryVerify(() => root.currentItem !== null)
        compare(root.currentItem.objectName, "_TvHeaderItem_0")
        loaded({})()
        tryVerify(() => findChild(root, "hero_0") !== null)
        tryCompare(root, "currentItem", item(item(root, "hero_0"), "watchNow"))
        // A refresh shows the page again without taking the focus back.
        verify(item(root, "chip_Drama").DpadFocus.requestFocus())
        fixture.load()
        compare(root.home.status, LoadStatus.Loaded)
        // Only to see that the focus stays.
        wait(20)
        compare(root.currentItem.objectName, "chip_Drama")
    }

    function test_chip_selected_stays_marked_after_the_focus_moves() {
        const root = makePage(loaded({}))
        const action = item(root, "chip_Action")
        waitForItemPolished(action.parent)
        verify(action.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        compare(root.home.selectedGenreId, 28)
        keyClick(Qt.Key_Right)
        compare(root.currentItem.objectName, "chip_Sci-Fi")
        compare(action.color, Qt.rgba(1, 1, 1, 0.24))
        compare(item(root, "chip_All").color, Qt.rgba(0, 0, 0, 0))
        compare(item(root, "chip_Drama").color, Qt.rgba(0, 0, 0, 0))
        // Coming back into the chip row restores the chip focused last.
        keyClick(Qt.Key_Down)
        verify(root.currentItem.objectName !== "chip_Sci-Fi")
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "chip_Sci-Fi")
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
        // Up goes to the row above: India's top films, which the hero shows too.
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName.startsWith("indiaTopMovies_"), true)
    }

    function test_states_have_their_regions() {
        const root = makePage()
        verify(findChild(root, "tv_home_loading").visible)
        fixture.failure = "Failed to fetch trending content"
        fixture.release()
        compare(root.home.status, LoadStatus.Error)
        verify(!findChild(root, "tv_home_loading").visible)
        const target = item(root, "homeErrorTarget")
        tryCompare(root, "currentItem", target)
        compare(target.children[0].text, "Error loading home content")
    }

    function test_watchlist_cell_flips_at_once() {
        const root = makePage(loaded({}))
        const hero = item(root, "hero_0")
        // The box's answer (not saved) is in before the cell is used.
        tryVerify(() => answersAbout(root, 100) >= 1)
        compare(hero.inWatchlist, false)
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
        fixture.addToWatchlist(media(100, "Hero 0", "movie"))
        const root = makePage(loaded({}))
        const hero = item(root, "hero_0")
        tryCompare(hero, "inWatchlist", true)
        tryVerify(() => answersAbout(root, 101) >= 1)
        compare(item(root, "hero_1").inWatchlist, false)
        // A page asks when it is made, not again when its cell is used.
        const asked = answersAbout(root, 100)
        verify(asked >= 1)
        const spy = signalSpy.createObject(testCase, {target: root.screen, signalName: "watchlistToggled"})
        tryCompare(root, "currentItem", item(hero, "watchNow"))
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(hero.inWatchlist, false)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0].id, 100)
        compare(answersAbout(root, 100), asked)
        tryVerify(() => fixture.watchlistIds().length === 0)
    }

    function test_a_library_change_refreshes_the_continue_watching_row() {
        const root = makePage(loaded({continueWatching: 2}))
        const row = item(root, "continueWatching")
        compare(root.home.continueWatching.count, 2)
        verify(!findChild(row, "continueWatching_2"))
        fixture.setHistory([media(500, "Started Now", "tv"), media(400, "Watching 0", "tv"),
                            media(401, "Watching 1", "movie")])
        fixture.reloadLibrary()
        tryCompare(root.home.continueWatching, "count", 3)
        compare(root.home.continueWatching.get(0).id, 500)
        tryVerify(() => findChild(row, "continueWatching_2") !== null)
    }

    function test_grab() {
        pictures = true
        const root = makePage(loaded({continueWatching: 3}))
        pictures = false
        root.alwaysShowFocus = true
        tryVerify(() => root.currentItem !== null)
        tryVerify(() => ShotFacts.picturesInFlight(root.screen).length === 0, 10000, "the pictures arrive")
        waitForRendering(root)
        const done = {saved: false, image: undefined}
        root.screen.grabToImage((result) => {
            done.image = result.image
            done.saved = result.saveToFile("artifacts/tv_home_screen.png")
        })
        tryVerify(() => done.saved)
        compare(ShotFacts.faults(root.screen, done.image, ["Watch Now", "Continue Watching"]), "")
        // The continue-watching cards show their pictures, not the fallback.
        for (let i = 0; i < 3; ++i) {
            const card = item(root, "continueWatching_" + i)
            const box = ShotFacts.boxIn(card, root.screen)
            verify(box.width > 0 && box.y + box.height <= root.screen.height, "card " + i + " is on the page")
            compare(ShotFacts.pictureFaults(done.image, card, root.screen), "", "card " + i)
        }
    }
}
