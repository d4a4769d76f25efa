import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorDetailsTest
import "../../../qml/clicks.js" as Clicks

// The title page on a television (injected answer, real key events): the regions and their walk, memory and
// scrolling, "Start Watching" selected against clicked, the rows by state, the season and cast tiles.
TestCase {
    id: testCase
    name: "TvMediaDetails"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var pushes: []
    property var shown: []
    property var choosers: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushes.push({location: scope.location, arguments: scope.arguments})
        }
    }

    Connections {
        target: ServerSelector
        function onOpenRequested(item, season, episode) {
            testCase.shown.push({id: item.id, season: season, episode: episode})
        }
        function onChooserOpened(chooser) {
            testCase.choosers.push(chooser)
        }
    }

    // The episode choosers the openings made, in order; each deletes itself once closed.
    property var episodeChoosers: []
    Connections {
        target: TitleSheets
        function onSheetOpened(sheet) {
            testCase.episodeChoosers.push(sheet)
        }
    }
    // The dialog the last opening made; null before any.
    function episodesDialog() {
        const dialogs = episodeChoosers.filter(c => c.objectName === "episodesDialog")
        return dialogs.length > 0 ? dialogs[dialogs.length - 1] : null
    }
    function isOpened(sheet) {
        return sheet !== null && sheet.opened === true
    }
    function isShown(sheet) {
        return sheet !== null && (sheet.opened === true || sheet.visible === true)
    }

    FocusRoot {
        id: focusRoot
        anchors.fill: parent
        alwaysShowFocus: true
    }

    Component { id: fixtureComponent; DetailsFixture {} }
    Component { id: screenComponent; MediaDetailsScreen { width: 1280; height: 800 } }

    property var fixtures: []
    function cleanupTestCase() {
        for (const f of fixtures)
            f.destroy()
    }

    function init() {
        pushes = []
        shown = []
        episodeChoosers = []
    }

    function cleanup() {
        for (const chooser of choosers)
            if (chooser)
                chooser.close()
        tryVerify(() => choosers.every(c => !c || !c.visible), 2000, "the source choosers closed")
        choosers = []
    }

    function film(id) {
        return {id: id, title: "Film " + id, media_type: "movie", vote_average: 7.25, release_date: "2021-03-01",
                overview: "Card overview of " + id, poster_path: "/p" + id + ".png", backdrop_path: "/hb" + id + ".png"}
    }

    function seriesCard(id) {
        return {id: id, name: "Series " + id, media_type: "tv", vote_average: 8.0, first_air_date: "2019-01-01",
                overview: "A series on the harbour.", poster_path: "/p" + id + ".png", backdrop_path: "/hb" + id + ".png"}
    }

    function people(count) {
        const cast = []
        for (let i = 1; i <= count; ++i)
            cast.push({id: 900 + i, name: "Actor " + i, character: "Role " + i, profile_path: i === 2 ? null : "/a" + i + ".png"})
        return cast
    }

    function movieDetails(id, cast) {
        return {id: id, title: "Loaded Film " + id, overview: "A night train crosses the border.", vote_average: 6.4,
                runtime: 125, release_date: "2024-05-05", genres: [{id: 28, name: "Action"}, {id: 12, name: "Adventure"}],
                credits: {cast: cast === undefined ? people(8) : cast}}
    }

    function seriesDetails(id, numbers, cast) {
        const seasons = []
        for (const n of numbers)
            seasons.push({season_number: n, name: n === 0 ? "Specials" : "Season " + n, episode_count: 10,
                          id: id * 10 + n, poster_path: "/s" + n + ".png"})
        return {id: id, name: "Loaded Series " + id, overview: "Harbour lights at night.", vote_average: 7.7,
                first_air_date: "2018-02-02", number_of_seasons: numbers.filter(n => n > 0).length, seasons: seasons,
                genres: [{id: 18, name: "Drama"}], credits: {cast: cast === undefined ? people(6) : cast}}
    }

    // The route page on a television: the factory's request first, then the page.
    function openTv(card, height) {
        const fixture = fixtureComponent.createObject(testCase, {television: true})
        fixtures.push(fixture)
        fixture.request(card.id, card.media_type)
        fixture.handCard(card)
        const page = createTemporaryObject(screenComponent, focusRoot, {face: fixture.face, height: height || 800})
        verify(page)
        compare(page.layout, LayoutChooser.Television)
        compare(page.content.objectName, "TvMediaDetailsScreen")
        return {fixture: fixture, screen: page, page: page.content, face: fixture.face}
    }

    function loadedFilm(cast) {
        const p = openTv(film(5))
        p.fixture.answerMovie(movieDetails(5, cast))
        tryCompare(p.face, "status", MediaDetailsFace.MovieLoaded)
        p.fixture.answerSimilars([film(81), film(82), film(83), film(84)])
        tryVerify(() => p.face.similarTitles.count === 4)
        settle(p.page)
        return p
    }

    function loadedSeries(numbers, cast, height) {
        const p = openTv(seriesCard(40), height)
        p.fixture.answerSeries(seriesDetails(40, numbers, cast))
        tryCompare(p.face, "status", MediaDetailsFace.SeriesLoaded)
        p.fixture.answerSimilars([film(81), film(82), film(83)])
        // The similar titles wait for the first numbered season.
        const first = numbers.find(n => n > 0)
        if (first !== undefined) {
            p.fixture.answerSeason(first, 4)
            tryVerify(() => p.face.similarTitles.count === 3)
        }
        settle(p.page)
        return p
    }

    // Waits until the page has laid out what it shows and drawn it: a click then lands where the page shows things.
    function settle(item) {
        tryVerify(() => !polishPending(item), 5000, "the page laid out")
        waitForRendering(item)
    }
    // Whether `item` or an item below it still has its layout to do.
    function polishPending(item) {
        if (isPolishScheduled(item))
            return true
        for (let i = 0; i < item.children.length; ++i)
            if (polishPending(item.children[i]))
                return true
        return false
    }
    // Clicks the item's centre once a click there lands on it.
    function click(item) {
        tryVerify(() => Clicks.landsOn(item), 5000, item.objectName + " laid out and at rest")
        mouseClick(item)
    }

    function find(item, name) {
        return findChild(item, name)
    }

    function findAll(item, name, out) {
        out = out || []
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i]
            if (c.objectName === name)
                out.push(c)
            findAll(c, name, out)
        }
        return out
    }

    function showing(item, name) {
        const found = find(item, name)
        return found !== null && found.visible
    }

    // The region the focused item sits in.
    function regionOfFocus() {
        let item = focusRoot.currentItem
        while (item) {
            if (item.objectName.startsWith("tv_"))
                return item.objectName
            item = item.parent
        }
        return ""
    }

    function focusStartWatching(page) {
        const start = find(page, "startWatchingButton")
        verify(start.DpadFocus.requestFocus())
        compare(focusRoot.currentItem, start)
    }

    function press(key) {
        keyClick(key)
    }

    // --- regions ---------------------------------------------------------------------------------------------

    function test_nothing_asks_for_the_first_focus() {
        const p = loadedSeries([1, 2])
        for (const name of ["startWatchingButton", "watchlistButton"])
            compare(find(p.page, name).DpadFocus.autoFocus, false, name)
        for (const name of ["seasonTile", "castTile", "similarCell"])
            verify(findAll(p.page, name).every(t => !t.DpadFocus.autoFocus), name)
    }

    function test_region_walk_skips_absent_regions_data() {
        return [
            {tag: "film: actions, cast, similar and back up", series: false, cast: undefined,
             down: ["tv_detail_actions", "tv_cast_row", "tv_similar_row"], up: ["tv_cast_row", "tv_detail_actions"]},
            {tag: "series with empty cast: seasons then similar", series: true, cast: [],
             down: ["tv_detail_actions", "tv_seasons_row", "tv_similar_row"], up: ["tv_seasons_row", "tv_detail_actions"]},
            {tag: "series: every row", series: true, cast: undefined,
             down: ["tv_detail_actions", "tv_seasons_row", "tv_cast_row", "tv_similar_row"],
             up: ["tv_cast_row", "tv_seasons_row", "tv_detail_actions"]},
        ]
    }
    function test_region_walk_skips_absent_regions(data) {
        const p = data.series ? loadedSeries([1, 2, 3], data.cast) : loadedFilm(data.cast)
        compare(showing(p.page, "tv_seasons_row"), data.series)
        compare(showing(p.page, "tv_cast_row"), data.cast === undefined)
        focusStartWatching(p.page)
        const walked = [regionOfFocus()]
        for (let i = 1; i < data.down.length; ++i) {
            press(Qt.Key_Down)
            walked.push(regionOfFocus())
        }
        compare(walked, data.down)
        const back = []
        for (let i = 0; i < data.up.length; ++i) {
            press(Qt.Key_Up)
            back.push(regionOfFocus())
        }
        compare(back, data.up)
        // Up from the actions leaves the page for the header bar.
        press(Qt.Key_Up)
        compare(regionOfFocus(), "tv_top_header_region")
    }

    function test_reentering_a_row_restores_its_last_cell() {
        const p = loadedFilm()
        focusStartWatching(p.page)
        press(Qt.Key_Down)
        const first = focusRoot.currentItem
        compare(first.objectName, "castTile")
        press(Qt.Key_Right)
        press(Qt.Key_Right)
        const third = focusRoot.currentItem
        compare(third.name, "Actor 3")
        press(Qt.Key_Up)
        compare(regionOfFocus(), "tv_detail_actions")
        press(Qt.Key_Down)
        compare(focusRoot.currentItem, third)
        // The similar row remembers its own cell too.
        press(Qt.Key_Down)
        press(Qt.Key_Right)
        const similar = focusRoot.currentItem
        compare(similar.item.id, 82)
        press(Qt.Key_Up)
        compare(focusRoot.currentItem, third)
        press(Qt.Key_Down)
        compare(focusRoot.currentItem, similar)
        verify(find(similar, "mediaPosterTile").isFocused)
    }

    function test_focusing_an_action_scrolls_back_to_the_top() {
        const p = loadedSeries([1, 2, 3])
        focusStartWatching(p.page)
        press(Qt.Key_Down)
        press(Qt.Key_Down)
        press(Qt.Key_Down)
        compare(regionOfFocus(), "tv_similar_row")
        tryVerify(() => p.page.scroller.contentY > 0, 2000, "the similar row scrolled into view")
        verify(find(p.page, "startWatchingButton").DpadFocus.requestFocus())
        tryCompare(p.page.scroller, "contentY", 0)
        press(Qt.Key_Down)
        press(Qt.Key_Down)
        press(Qt.Key_Down)
        tryVerify(() => p.page.scroller.contentY > 0)
        // Walking back up with the keys: the action reached last brings the top back.
        press(Qt.Key_Up)
        press(Qt.Key_Up)
        press(Qt.Key_Up)
        compare(regionOfFocus(), "tv_detail_actions")
        tryCompare(p.page.scroller, "contentY", 0)
    }

    function test_a_cell_of_the_first_row_shows_its_row_without_going_to_the_top_data() {
        return [
            {tag: "down from the actions, short screen", height: 520, keys: [Qt.Key_Down]},
            {tag: "up from the cast row, short screen", height: 520, keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Up]},
            {tag: "up from the similar titles", height: 800,
             keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Up, Qt.Key_Up]},
        ]
    }
    // Only the actions bring the page to its top; a focused row is shown whole, heading included, with the least
    // scrolling.
    function test_a_cell_of_the_first_row_shows_its_row_without_going_to_the_top(data) {
        const p = loadedSeries([1, 2, 3], undefined, data.height)
        const scroller = p.page.scroller
        const row = find(p.page, "tv_seasons_row")
        focusStartWatching(p.page)
        for (const key of data.keys)
            press(key)
        compare(regionOfFocus(), "tv_seasons_row")
        const top = () => row.mapToItem(scroller, 0, 0).y
        const shownWhole = () => top() >= -0.5 && top() + row.height <= scroller.height + 0.5
        tryVerify(shownWhole, 2000, "the seasons row is shown whole")
        // Whatever the page does after the focus change has happened by the next frame.
        waitForRendering(p.page)
        verify(shownWhole(), "the seasons row stays whole: top " + top() + ", height " + row.height)
        verify(scroller.contentY > scroller.originY, "the page did not go back to its top")
    }

    // --- Start Watching ----------------------------------------------------------------------------------------

    function test_start_watching_select_against_click_data() {
        return [
            {tag: "loaded series, select", kind: "series", how: "key", chooser: 1},
            {tag: "loaded series numbered from 2, select", kind: "series2", how: "key", chooser: 2},
            {tag: "loaded series, click", kind: "series", how: "click", shown: [1, 1]},
            {tag: "film, select", kind: "film", how: "key", shown: [undefined, undefined]},
            {tag: "film, click", kind: "film", how: "click", shown: [undefined, undefined]},
            {tag: "failed series, select", kind: "failed", how: "key", shown: [1, 1]},
        ]
    }
    function test_start_watching_select_against_click(data) {
        let p
        if (data.kind === "film") {
            p = loadedFilm()
        } else if (data.kind === "failed") {
            p = openTv(seriesCard(40))
            p.fixture.failDetails()
            tryCompare(p.face, "status", MediaDetailsFace.Error)
        } else {
            p = loadedSeries(data.kind === "series2" ? [2, 3] : [0, 1, 2])
        }
        const start = find(p.page, "startWatchingButton")
        const requestsBefore = p.fixture.seasonRequests.length
        if (data.how === "key") {
            focusStartWatching(p.page)
            press(Qt.Key_Return)
        } else {
            click(start)
        }
        if (data.shown) {
            compare(shown.length, 1)
            compare(shown[0].season, data.shown[0])
            compare(shown[0].episode, data.shown[1])
            compare(episodeChoosers.length, 0)
        } else {
            tryVerify(() => isOpened(episodesDialog()))
            compare(p.fixture.seasonRequests.length, requestsBefore + 1)
            compare(p.fixture.seasonRequests[requestsBefore], data.chooser)
            compare(shown.length, 0)
            episodesDialog().close()
            tryVerify(() => !isShown(episodesDialog()))
        }
    }

    function test_watchlist_cell_flips_on_select_and_click() {
        const p = loadedFilm()
        const cell = find(p.page, "watchlistButton")
        compare(cell.label, "Watchlist")
        verify(cell.DpadFocus.requestFocus())
        press(Qt.Key_Return)
        compare(cell.label, "In Watchlist")
        click(cell)
        compare(cell.label, "Watchlist")
    }

    // --- rows by state -----------------------------------------------------------------------------------------

    function test_rows_by_state() {
        const p = openTv(seriesCard(40))
        // Loading: the facts and actions, no rows.
        verify(showing(p.page, "title"))
        verify(showing(p.page, "startWatchingButton"))
        for (const row of ["tv_seasons_row", "tv_cast_row", "tv_similar_row"])
            verify(!showing(p.page, row), row)
        p.fixture.failDetails()
        tryCompare(p.face, "status", MediaDetailsFace.Error)
        compare(find(p.page, "title").text, "Series 40")
        compare(find(p.page, "overview").text, "A series on the harbour.")
        verify(showing(p.page, "startWatchingButton"))
        verify(showing(p.page, "watchlistButton"))
        for (const row of ["tv_seasons_row", "tv_cast_row", "tv_similar_row"])
            verify(!showing(p.page, row), row)
    }

    function test_head_placeholders_without_a_card_title() {
        const p = openTv({id: 6, media_type: "movie"})
        verify(showing(p.page, "titlePlaceholder"))
        verify(!showing(p.page, "title"))
        p.fixture.answerMovie(movieDetails(6))
        tryVerify(() => showing(p.page, "title"))
        compare(find(p.page, "title").text, "Loaded Film 6")
    }

    function test_season_tiles_count_episodes_and_open_the_dialog_without_downloads() {
        const p = loadedSeries([0, 1, 2])
        const tiles = findAll(p.page, "seasonTile")
        compare(tiles.length, 2)  // season 0 is left out
        compare(findAll(tiles[1], "episodeCount")[0].text, "10 Episodes")
        compare(findAll(tiles[1], "seasonName")[0].text, "Season 2")
        verify(tiles[1].DpadFocus.requestFocus())
        press(Qt.Key_Return)
        const chooser = p.page.actions
        tryVerify(() => isOpened(episodesDialog()))
        tryCompare(p.face, "selectedSeason", 2)
        compare(chooser.downloadTapAction, null)
        episodesDialog().close()
        tryVerify(() => !isShown(episodesDialog()))
    }

    function test_only_a_season_zero_gives_no_seasons_region() {
        const p = loadedSeries([0])
        verify(!showing(p.page, "tv_seasons_row"))
        focusStartWatching(p.page)
        press(Qt.Key_Return)
        const chooser = p.page.actions
        tryVerify(() => isOpened(episodesDialog()))
        compare(p.fixture.seasonRequests[p.fixture.seasonRequests.length - 1], 1)
        compare(findAll(episodesDialog().contentItem, "seasonChip").length, 0)
        episodesDialog().close()
        tryVerify(() => !isShown(episodesDialog()))
    }

    function test_cast_tile_pushes_the_person() {
        const p = loadedFilm()
        const tiles = findAll(p.page, "castTile")
        verify(tiles[0].DpadFocus.requestFocus())
        press(Qt.Key_Return)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/person/901")
        compare(pushes[0].arguments.name, "Actor 1")
        verify(pushes[0].arguments.profileUrl.endsWith("/a1.png"))
        click(tiles[1])
        compare(pushes.length, 2)
        compare(pushes[1].location, "/person/902")
    }

    function test_similar_cell_opens_its_title_once() {
        const p = loadedFilm()
        const cells = findAll(p.page, "similarCell")
        verify(cells[1].DpadFocus.requestFocus())
        press(Qt.Key_Return)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/media/movie/82")
        click(cells[0])
        compare(pushes.length, 2)
        compare(pushes[1].location, "/media/movie/81")
    }

    // --- screenshots -------------------------------------------------------------------------------------------

    // Grabs `item` until the picture shows what it is taken for (no fault of ShotFacts.faults with `texts`, nor of
    // `check(image)`), saves it as artifacts/`file` and answers it. Pictures on their way are awaited first.
    function shotShowing(item, file, texts, check) {
        tryVerify(() => ShotFacts.picturesInFlight(item).length === 0, 10000, "the pictures arrive")
        let fault = ""
        for (let attempt = 0; attempt < 100; ++attempt) {
            const shot = {image: undefined}
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts)
            if (fault === "" && check)
                fault = check(shot.image)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, "artifacts/" + file), "could not save artifacts/" + file
                       + " (run from the build folder)")
                return shot.image
            }
        }
        compare(fault, "", file)
    }

    // The faults of the pictures of the items named `name` that `root` shows whole; `least` of them at least.
    function posterFaults(image, root, name, least) {
        const shown = findAll(root, name).filter(item => ShotFacts.shownWhole(item, root))
        if (shown.length < least)
            return name + " shown whole: " + shown.length + " of " + least
        return shown.map(item => ShotFacts.pictureFaults(image, item, root)).filter(f => f !== "").join("; ")
    }

    // Whether `part` is drawn in `colour` (a point near its left edge, clear of its text) in the grab of `root`.
    function colourFault(image, root, part, colour, what) {
        const at = part.mapToItem(root, 6, part.height / 2)
        const seen = ShotFacts.colourAt(image, Qt.point(at.x, at.y))
        const near = Math.abs(seen.r - colour.r) <= 0.08 && Math.abs(seen.g - colour.g) <= 0.08
                     && Math.abs(seen.b - colour.b) <= 0.08
        return near ? "" : what + " is " + seen + ", not " + colour
    }

    function test_zz_screenshots() {
        // The film with "Start Watching" focused (white), its poster and the similar titles' posters.
        const movie = loadedFilm()
        focusStartWatching(movie.page)
        compare(find(movie.page, "title").text, "Loaded Film 5")
        compare(findAll(movie.page, "fact").map(t => t.text), ["Movie", "•  2024", "•  2h 5m"])
        const start = find(movie.page, "startWatchingButton")
        shotShowing(movie.page, "tv_media_details_movie.png",
                    ["Loaded Film 5", "Start Watching", "A night train crosses the border."],
                    image => colourFault(image, movie.page, start, Qt.color("white"), "Start Watching")
                             || ShotFacts.pictureFaults(image, find(movie.page, "poster"), movie.page))
        movie.screen.destroy()
        wait(20)  // the page's deletion runs

        // The series with its second season focused: the seasons' posters.
        const series = loadedSeries([1, 2, 3, 4])
        verify(findAll(series.page, "seasonTile")[1].DpadFocus.requestFocus())
        compare(findAll(series.page, "episodeCount")[0].text, "10 Episodes")
        shotShowing(series.page, "tv_media_details_series.png", ["Loaded Series 40", "Season 1", "Season 2", "10 Episodes"],
                    image => posterFaults(image, series.page, "seasonTile", 4))
    }
}
