import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorDetailsTest
import "../../../qml/clicks.js" as Clicks

// The title page's views over a real face and holder with scripted answers: layout choice, the one request
// per opening, shown values, Watch Now, watchlist, rows and arrows, the episode chooser and the cast tiles.
TestCase {
    id: testCase
    name: "MediaDetailsViews"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var pushes: []
    property var shown: []
    // Source choosers opened by Watch Now or an episode; modal, so each is closed before the next test.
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
            testCase.shown.push({id: item.id, title: item.title, season: season, episode: episode})
        }
        function onChooserOpened(chooser) {
            testCase.choosers.push(chooser)
        }
    }

    // The episode choosers the openings made, in order: {name, sheet}. Each deletes itself once closed, and then
    // reads as neither opened nor visible.
    property var sheets: []
    Connections {
        target: TitleSheets
        function onSheetOpened(sheet) {
            testCase.sheets.push({name: sheet.objectName, sheet: sheet})
        }
    }
    // The chooser the last opening of `name` made; null before any.
    function lastSheet(name) {
        for (let i = sheets.length - 1; i >= 0; --i)
            if (sheets[i].name === name)
                return sheets[i].sheet
        return null
    }
    function episodesSheet() {
        return lastSheet("episodesSheet")
    }
    function episodesDialog() {
        return lastSheet("episodesDialog")
    }
    function isOpened(sheet) {
        return sheet !== null && sheet.opened === true
    }
    function isShown(sheet) {
        return sheet !== null && (sheet.opened === true || sheet.visible === true)
    }

    // The D-pad focus root the application puts around every page.
    FocusRoot {
        id: focusRoot
        anchors.fill: parent
    }

    Component { id: fixtureComponent; DetailsFixture {} }
    Component { id: screenComponent; MediaDetailsScreen { width: 1280; height: 800 } }
    Component { id: desktopComponent; DesktopMediaDetailsScreen { width: 1280; height: 800 } }
    Component { id: mobileComponent; MobileMediaDetailsScreen { width: 420; height: 800 } }

    function init() {
        pushes = []
        shown = []
    }

    function cleanup() {
        // The source chooser sits over the window, not the page, and would take the next test's clicks.
        for (const chooser of choosers)
            if (chooser)
                chooser.close()
        tryVerify(() => choosers.every(c => !c || !c.visible), 2000, "the source choosers closed")
        choosers = []
        // So do the episode choosers.
        for (const s of sheets)
            if (isShown(s.sheet))
                s.sheet.close()
        tryVerify(() => sheets.every(s => !isShown(s.sheet)), 2000, "the episode choosers closed")
        sheets = []
    }

    function film(id, extra) {
        const m = {id: id, title: "Film " + id, media_type: "movie", vote_average: 7.25, release_date: "2021-03-01",
                   overview: "Card overview of " + id}
        for (const k in extra) m[k] = extra[k]
        return m
    }

    function seriesCard(id, extra) {
        const m = {id: id, name: "Series " + id, media_type: "tv", vote_average: 8.0, first_air_date: "2019-01-01",
                   overview: "A series."}
        for (const k in extra) m[k] = extra[k]
        return m
    }

    function movieDetails(id, extra) {
        const cast = []
        for (let i = 1; i <= 12; ++i)
            cast.push({id: 900 + i, name: "Actor " + i, character: "Role " + i, profile_path: i === 2 ? null : "/a" + i + ".png"})
        const m = {id: id, title: "Loaded Film " + id, overview: "Loaded overview.", vote_average: 6.4, runtime: 125,
                   release_date: "2024-05-05", genres: [{id: 28, name: "Action"}, {id: 12, name: "Adventure"}],
                   credits: {cast: cast}}
        for (const k in extra) m[k] = extra[k]
        return m
    }

    function seriesDetails(id, numbers, extra) {
        const seasons = []
        for (const n of numbers)
            seasons.push({season_number: n, name: n === 0 ? "Specials" : "Season " + n, episode_count: 6, id: id * 10 + n})
        const m = {id: id, name: "Loaded Series " + id, overview: "Loaded series overview.", vote_average: 7.7,
                   first_air_date: "2018-02-02", number_of_seasons: numbers.filter(n => n > 0).length, seasons: seasons,
                   genres: [{id: 18, name: "Drama"}], credits: {cast: [{id: 77, name: "Star", character: "Hero", profile_path: "/s.png"}]}}
        for (const k in extra) m[k] = extra[k]
        return m
    }

    // Faces outlive the pages drawn over them, as a route's scope keeps its face until the page is gone.
    property var fixtures: []
    function makeFixture() {
        const fixture = fixtureComponent.createObject(testCase)
        fixtures.push(fixture)
        return fixture
    }
    function cleanupTestCase() {
        for (const f of fixtures)
            f.destroy()
    }

    // A page opened as the route opens it: the factory's request first, then the layout.
    function openPage(component, card, properties) {
        const fixture = makeFixture()
        fixture.request(card.id, card.media_type)
        fixture.handCard(card)
        const props = {face: fixture.face}
        for (const k in properties) props[k] = properties[k]
        const page = createTemporaryObject(component, focusRoot, props)
        verify(page)
        return {fixture: fixture, page: page, face: fixture.face}
    }

    function loadedFilm(component, card, details) {
        const p = openPage(component || desktopComponent, card || film(5), {})
        p.fixture.answerMovie(details || movieDetails(5))
        tryCompare(p.face, "status", MediaDetailsFace.MovieLoaded)
        settle(p.page)
        return p
    }

    function loadedSeries(numbers, component) {
        const p = openPage(component || desktopComponent, seriesCard(40), {})
        p.fixture.answerSeries(seriesDetails(40, numbers))
        tryCompare(p.face, "status", MediaDetailsFace.SeriesLoaded)
        settle(p.page)
        return p
    }

    // Clicks near the item's centre, a little elsewhere each time, so two clicks in a row on one spot are never
    // taken for a double click.
    property int taps: 0
    function tap(item) {
        taps += 1
        const dx = [0, -6, 6][taps % 3]
        tryVerify(() => Clicks.landsOn(item, item.width / 2 + dx, item.height / 2), 5000,
                  item.objectName + " laid out and at rest")
        mouseClick(item, item.width / 2 + dx, item.height / 2)
    }

    // Lets the page lay out its new rows before anything is clicked.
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

    // Whether the page shows an item of that name (rows are made only while they show).
    function showing(item, name) {
        const found = findChild(item, name)
        return found !== null && found.visible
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

    function visibleText(item, name) {
        const t = find(item, name)
        verify(t, name)
        return t.visible ? t.text : null
    }

    // --- the route page --------------------------------------------------------------------------------------

    function test_layout_follows_the_width_data() {
        return [{tag: "1000 is mobile", width: 1000, layout: LayoutChooser.Mobile},
                {tag: "1001 is desktop", width: 1001, layout: LayoutChooser.Desktop}]
    }
    function test_layout_follows_the_width(data) {
        const p = openPage(screenComponent, film(5), {width: data.width})
        compare(p.page.layout, data.layout)
        compare(p.page.content.objectName,
                data.layout === LayoutChooser.Desktop ? "DesktopMediaDetailsScreen" : "MobileMediaDetailsScreen")
    }

    function test_one_opening_is_one_request_and_resizes_send_none() {
        const p = openPage(screenComponent, film(5), {width: 900})
        tryCompare(p.fixture, "detailRequests", 1)
        compare(p.fixture.views, 1)
        p.page.width = 1200
        compare(p.page.content.objectName, "DesktopMediaDetailsScreen")
        p.page.width = 900
        compare(p.page.content.objectName, "MobileMediaDetailsScreen")
        // Only to see that no request follows.
        wait(30)
        compare(p.fixture.detailRequests, 1)
        compare(p.fixture.views, 1)
    }

    function test_a_layout_requests_for_an_untouched_holder_only() {
        const fixture = makeFixture()
        fixture.handCard(film(9))
        createTemporaryObject(desktopComponent, focusRoot, {face: fixture.face})
        tryCompare(fixture, "detailRequests", 1)
        createTemporaryObject(mobileComponent, focusRoot, {face: fixture.face})
        // Only to see that no request follows.
        wait(30)
        compare(fixture.detailRequests, 1)
        compare(fixture.views, 1)
    }

    // --- shown values ----------------------------------------------------------------------------------------

    function test_head_values_data() {
        return [
            {tag: "card title while loading", card: film(5), details: null, title: "Film 5", rating: "7.3"},
            {tag: "router placeholder", card: {id: 5, title: "Loading...", media_type: "movie"}, details: null,
             title: "Loading...", rating: null},
            {tag: "loaded title and rating", card: film(5), details: movieDetails(5), title: "Loaded Film 5", rating: "6.4"},
            {tag: "loaded 0 keeps the card's rating", card: film(5), details: movieDetails(5, {vote_average: 0}),
             title: "Loaded Film 5", rating: "7.3"},
            {tag: "0.0 everywhere hides the rating", card: film(5, {vote_average: 0}), details: movieDetails(5, {vote_average: 0}),
             title: "Loaded Film 5", rating: null},
            {tag: "no title anywhere", card: {id: 5, title: "", media_type: "movie"}, details: movieDetails(5, {title: ""}),
             title: "Untitled", rating: "6.4"},
        ]
    }
    function test_head_values(data) {
        for (const component of [desktopComponent, mobileComponent]) {
            const p = openPage(component, data.card, {})
            if (data.details) {
                p.fixture.answerMovie(data.details)
                tryCompare(p.face, "status", MediaDetailsFace.MovieLoaded)
            }
            compare(visibleText(p.page, "title"), data.title)
            compare(visibleText(p.page, "ratingText"), data.rating)
        }
    }

    function test_head_placeholders_without_a_card_title() {
        const p = openPage(desktopComponent, {id: 5, media_type: "movie"}, {})
        compare(p.face.headPlaceholders, true)
        verify(!showing(p.page, "title"))
        verify(showing(p.page, "titleShimmer"))
        p.fixture.answerMovie(movieDetails(5))
        tryVerify(() => showing(p.page, "title"))
        compare(find(p.page, "title").text, "Loaded Film 5")
    }

    function test_fact_line_joins_type_year_and_length() {
        const p = loadedFilm()
        const facts = findAll(p.page, "fact").map(t => t.text)
        compare(facts, ["Movie", "2024", "2h 5m"])
        const genres = find(p.page, "genres")
        verify(genres.visible)
    }

    // --- actions ---------------------------------------------------------------------------------------------

    function test_watch_now_data() {
        return [
            {tag: "film", series: false, numbers: null, shown: {season: undefined, episode: undefined}},
            {tag: "series still loading", series: true, numbers: null, shown: {season: 1, episode: 1}},
            {tag: "loaded series", series: true, numbers: [0, 1, 2], chooserSeason: 1},
            {tag: "series numbered from 2", series: true, numbers: [2, 3], chooserSeason: 2},
        ]
    }
    function test_watch_now(data) {
        let p
        if (!data.series) {
            p = loadedFilm()
        } else if (!data.numbers) {
            p = openPage(desktopComponent, seriesCard(40), {})
        } else {
            p = loadedSeries(data.numbers)
        }
        tap(find(p.page, "watchNowButton"))
        if (data.shown) {
            compare(shown.length, 1)
            compare(shown[0].season, data.shown.season)
            compare(shown[0].episode, data.shown.episode)
            compare(shown[0].id, p.face.card.id)
            compare(choosers.length, 1)
            compare(choosers[0].objectName, "ServerSelectorBottomSheet")
            tryVerify(() => choosers[0].opened)
        } else {
            tryVerify(() => isOpened(episodesDialog()))
            compare(p.fixture.seasonRequests[p.fixture.seasonRequests.length - 1], data.chooserSeason)
            tryCompare(p.face, "selectedSeason", data.chooserSeason)
            compare(shown.length, 0)
        }
    }

    function test_watchlist_label_flips_before_the_store_answers() {
        const p = loadedFilm()
        const button = find(p.page, "watchlistButton")
        compare(button.text, "Add to Watchlist")
        tap(button)
        compare(button.text, "In Watchlist")
        tap(button)
        compare(button.text, "Add to Watchlist")
        const mobile = loadedFilm(mobileComponent)
        const small = find(mobile.page, "watchlistButton")
        compare(small.text, "Watchlist")
        tap(small)
        compare(small.text, "In Watchlist")
    }

    // --- what the page sends to the application ----------------------------------------------------------------

    Component { id: holdersComponent; DetailsAppHolders {} }

    // The application-wide holders and share sheet, with the library's first load done.
    function startHolders() {
        const holders = createTemporaryObject(holdersComponent, testCase)
        holders.start()
        tryCompare(holders, "folders", ["Weekend Binge", "Sci-Fi Masterpieces", "Blockbuster Action"])
        return holders
    }

    function openSheet() {
        return findChild(testCase.Window.window.contentItem, "WatchlistAndFoldersBottomSheet")
    }

    function test_the_watchlist_button_files_the_title_in_the_application_watchlist_data() {
        return [{tag: "desktop", component: desktopComponent}, {tag: "mobile", component: mobileComponent}]
    }
    function test_the_watchlist_button_files_the_title_in_the_application_watchlist(data) {
        const holders = startHolders()
        const p = loadedFilm(data.component)
        const button = find(p.page, "watchlistButton")
        tap(button)
        tryCompare(holders, "watchlistIds", [5])
        verify(holders.storedInWatchlist(5))
        tap(button)
        tryCompare(holders, "watchlistIds", [])
        verify(!holders.storedInWatchlist(5))
    }

    function test_the_folders_button_loads_the_library_before_its_sheet_opens_data() {
        return [{tag: "desktop", component: desktopComponent}, {tag: "mobile", component: mobileComponent}]
    }
    function test_the_folders_button_loads_the_library_before_its_sheet_opens(data) {
        const holders = startHolders()
        const loads = holders.libraryLoads
        // A folder the library holder has not seen yet: only a fresh load shows it.
        holders.createFolderInStore("Late Folder")
        const p = loadedFilm(data.component)
        tap(find(p.page, "foldersButton"))
        let sheet = null
        tryVerify(() => (sheet = openSheet()) !== null, 3000, "the folders sheet opens")
        tryCompare(holders, "libraryLoads", loads + 1)
        tryVerify(() => findAll(sheet.contentItem, "folderTitle").some(t => t.text === "Late Folder"), 3000,
                  "the sheet lists the folder the load found")
        compare(findAll(sheet.contentItem, "folderTitle").length, 4)
        sheet.close()
        tryVerify(() => openSheet() === null)
    }

    function test_the_share_button_shares_the_application_data() {
        return [{tag: "desktop", component: desktopComponent}, {tag: "mobile", component: mobileComponent}]
    }
    function test_the_share_button_shares_the_application(data) {
        const holders = startHolders()
        const p = loadedFilm(data.component)
        tap(find(p.page, "shareButton"))
        tryCompare(holders.shared, "length", 1)
        verify(holders.shared[0].indexOf("Zentaphor") >= 0, holders.shared[0])
    }

    function test_mobile_seasons_heading_by_the_series_seasons_data() {
        return [
            {tag: "only specials: the heading with no row", numbers: [0], section: true, count: "0 Seasons", tiles: 0},
            {tag: "specials and two seasons", numbers: [0, 1, 2], section: true, count: "2 Seasons", tiles: 2},
            {tag: "no seasons at all", numbers: [], section: false},
        ]
    }
    function test_mobile_seasons_heading_by_the_series_seasons(data) {
        const p = loadedSeries(data.numbers, mobileComponent)
        compare(showing(p.page, "seasonsSection"), data.section)
        if (!data.section)
            return
        compare(visibleText(p.page, "seasonCount"), data.count)
        compare(showing(p.page, "seasonsRow"), data.tiles > 0)
        compare(findAll(p.page, "seasonTile").length, data.tiles)
    }

    function test_the_shortened_overview_has_no_blank_line() {
        const p = loadedFilm(desktopComponent, film(5),
                             movieDetails(5, {overview: "A night train crosses the border.\n\nAt dawn it stops.\n \n"}))
        compare(visibleText(p.page, "overview"), "A night train crosses the border.\nAt dawn it stops.")
    }

    function test_mobile_header_shows_the_title_past_280() {
        const p = loadedFilm(mobileComponent)
        const collapsed = find(p.page, "collapsedTitle")
        compare(collapsed.text, "Loaded Film 5")
        p.page.scroller.contentY = 281
        verify(p.page.showTitle)
        tryCompare(collapsed, "opacity", 1)
        p.page.scroller.contentY = 280
        verify(!p.page.showTitle)
        tryCompare(collapsed, "opacity", 0)
        compare(find(p.page, "collapsingHeader").height, 100)
    }

    function test_cast_tile_pushes_the_person_with_name_and_picture() {
        const p = loadedFilm()
        const tiles = findAll(p.page, "castTile")
        verify(tiles.length > 1)
        tap(tiles[0])
        compare(pushes.length, 1)
        compare(pushes[0].location, "/person/901")
        compare(pushes[0].arguments.name, "Actor 1")
        verify(pushes[0].arguments.profileUrl.endsWith("/t/p/w185/a1.png"))
        // Actor 2 has no picture: the person page gets none rather than an empty address.
        tap(tiles[1])
        compare(pushes.length, 2)
        compare(pushes[1].location, "/person/902")
        compare(pushes[1].arguments.name, "Actor 2")
        verify(!pushes[1].arguments.profileUrl)
    }

    // --- rows ------------------------------------------------------------------------------------------------

    function test_rows_follow_the_state() {
        const p = openPage(desktopComponent, seriesCard(40), {})
        const shimmers = findAll(p.page, "shimmerRow").filter(r => r.visible)
        compare(shimmers.length, 3)
        p.fixture.answerSeries(seriesDetails(40, [0, 1, 2]))
        tryCompare(p.face, "status", MediaDetailsFace.SeriesLoaded)
        verify(showing(p.page, "seasonsRow"))
        tryCompare(find(p.page, "seasonsRow").list, "count", 2)  // season 0 is left out; made once laid out in view
        verify(showing(p.page, "castRow"))
        verify(!showing(p.page, "similarRow"))
        p.fixture.answerSimilars([film(81), film(82)])
        // Only to see that the row does not show yet.
        wait(30)
        verify(!showing(p.page, "similarRow"))  // the load waits for the season too
        p.fixture.answerSeason(1, 3)
        tryVerify(() => showing(p.page, "similarRow"))
        // The row lies below the window: it makes its tiles once the page is scrolled to it.
        p.page.scroller.contentY = p.page.scroller.contentHeight - p.page.scroller.height
        tryCompare(find(p.page, "similarRow").list, "count", 2)
    }

    // A row below the window is laid out at its full height but makes no tiles (nor asks for their pictures) until
    // its top is scrolled into the view; the rows in view make theirs at once, and a row keeps its tiles when
    // scrolled away again.
    function test_rows_below_the_window_make_their_tiles_once_scrolled_into_view() {
        const p = loadedSeries([1, 2, 3])
        p.fixture.answerSimilars([film(81), film(82), film(83)])
        p.fixture.answerSeason(1, 3)
        tryVerify(() => showing(p.page, "similarRow"))
        settle(p.page)
        const scroller = p.page.scroller
        const topOf = name => find(p.page, name).mapToItem(scroller.contentItem, 0, 0).y
        const count = name => findAll(p.page, name).length
        verify(topOf("seasonsRow") < scroller.height)
        verify(topOf("castRow") > scroller.height, "the cast starts " + topOf("castRow") + " down")
        compare(count("seasonTile"), 3)
        compare(count("castTile"), 0)
        compare(count("mediaPosterTile"), 0)
        compare(find(p.page, "similarRow").list.count, 0)
        const similar = find(p.page, "similarRow")
        verify(scroller.contentHeight >= topOf("similarRow") + similar.height, "the page scrolls to the whole row")
        // The cast's top just inside the view: its tiles, not yet the similar titles'.
        scroller.contentY = topOf("castRow") - scroller.height + 10
        tryVerify(() => count("castTile") === 1)
        verify(topOf("similarRow") > scroller.contentY + scroller.height)
        settle(p.page)
        compare(count("mediaPosterTile"), 0)
        scroller.contentY = scroller.contentHeight - scroller.height
        tryCompare(similar.list, "count", 3)
        tryVerify(() => count("mediaPosterTile") === 3)
        scroller.contentY = 0
        settle(p.page)
        compare(count("castTile"), 1)
        compare(count("mediaPosterTile"), 3)
    }

    function test_only_specials_give_no_seasons_row() {
        const p = loadedSeries([0])
        verify(!showing(p.page, "seasonsRow"))
        tap(find(p.page, "watchNowButton"))
        tryVerify(() => isOpened(episodesDialog()))
        compare(p.fixture.seasonRequests[p.fixture.seasonRequests.length - 1], 1)
        compare(findAll(episodesDialog().contentItem, "seasonChip").length, 0)
    }

    function test_row_arrows_show_after_scrolling() {
        const p = loadedFilm()
        const row = find(p.page, "castRow")
        const left = find(row, "leftArrow")
        const right = find(row, "rightArrow")
        verify(!left.visible)
        verify(right.visible)
        verify(row.maxScrollExtent > 0 && row.maxScrollExtent < 500)
        tap(right)
        tryCompare(row, "offset", row.maxScrollExtent)
        verify(left.visible)
        tap(left)
        tryCompare(row, "offset", 0)
        verify(!left.visible)
    }

    // --- the episode chooser ---------------------------------------------------------------------------------

    function test_chooser_presentation_by_width_data() {
        return [{tag: "900 is the sheet", width: 900, sheet: true}, {tag: "901 is the dialog", width: 901, sheet: false}]
    }
    function test_chooser_presentation_by_width(data) {
        const p = loadedSeries([1, 2, 3])
        const chooser = p.page.actions
        chooser.viewWidth = data.width
        tap(find(p.page, "watchNowButton"))
        tryVerify(() => isOpened(episodesSheet()) || isOpened(episodesDialog()))
        compare(isShown(episodesSheet()), data.sheet)
        compare(isShown(episodesDialog()), !data.sheet)
    }

    function test_dialog_focuses_its_first_chip_and_plays_the_chosen_episode() {
        const p = loadedSeries([1, 2, 3])
        p.fixture.answerSeason(1, 4)
        const chooser = p.page.actions
        const tile = findAll(p.page, "seasonTile")[2]  // season 3
        tap(tile)
        tryVerify(() => isOpened(episodesDialog()))
        const chips = findAll(episodesDialog().contentItem, "seasonChip")
        compare(chips.length, 3)
        tryVerify(() => chips[0].DpadFocus.focused, 2000, "the first chip has focus")
        tryCompare(p.face, "selectedSeason", 3)
        verify(chips[2].selected)
        // A spinner, not another season's episodes, while the season loads.
        const spinner = findAll(episodesDialog().contentItem, "episodesSpinner")[0]
        verify(spinner.visible)
        verify(!find(episodesDialog().contentItem, "dialogEpisodes").visible)
        p.fixture.answerSeason(3, 5)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const episodes = findAll(episodesDialog().contentItem, "TvEpisodeTile")
        verify(episodes.length >= 3)
        compare(findAll(episodes[1], "episodeOverview")[0].text, "No description available for this episode.")
        verify(!findAll(episodes[2], "duration")[0].visible)
        tap(episodes[1])
        tryVerify(() => !isShown(episodesDialog()))
        compare(shown.length, 1)
        compare(shown[0].season, 3)
        compare(shown[0].episode, 2)
        compare(shown[0].id, 40)
    }

    // A long season makes the tiles in view, not tiles below it.
    function test_dialog_makes_only_the_episode_tiles_in_view() {
        const p = loadedSeries([1, 2, 3])
        p.fixture.answerSeason(1, 4)
        const chooser = p.page.actions
        tap(findAll(p.page, "seasonTile")[2])  // season 3
        tryVerify(() => isOpened(episodesDialog()))
        p.fixture.answerSeason(3, 300)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const list = find(episodesDialog().contentItem, "dialogEpisodes")
        tryCompare(list, "count", 300)
        tryVerify(() => findAll(list, "TvEpisodeTile").length > 0)
        settle(p.page)
        const tiles = findAll(list, "TvEpisodeTile")
        for (const tile of tiles)
            verify(tile.y < list.contentY + list.height && tile.y + tile.height > list.contentY,
                   "tile at " + tile.y + " outside the view " + list.contentY + "+" + list.height)
        verify(tiles.length <= Math.ceil(list.height / (tiles[0].height + list.spacing)) + 1, tiles.length + " tiles")
    }

    function test_selected_chip_sends_nothing_and_reopening_refetches() {
        const p = loadedSeries([1, 2])
        p.fixture.answerSeason(1, 3)
        const chooser = p.page.actions
        chooser.viewWidth = 900
        tap(find(p.page, "watchNowButton"))
        tryVerify(() => isOpened(episodesSheet()))
        compare(p.fixture.seasonRequests, [1, 1])
        verify(p.face.isLoadingEpisodes)
        p.fixture.answerSeason(1, 3)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const chips = findAll(episodesSheet().contentItem, "seasonChip")
        tap(chips[0])
        // Only to see that no request follows.
        wait(20)
        compare(p.fixture.seasonRequests, [1, 1])
        tap(chips[1])
        compare(p.fixture.seasonRequests, [1, 1, 2])
        // The sheet carries no download buttons without a download action.
        p.fixture.answerSeason(2, 2)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const tiles = findAll(episodesSheet().contentItem, "EpisodeSheetTile")
        verify(tiles.length > 0)
        verify(!findAll(tiles[0], "downloadButton")[0].visible)
        tap(tiles[0])
        tryVerify(() => !isShown(episodesSheet()))
        compare(shown.length, 1)
        compare(shown[0].season, 2)
        compare(shown[0].episode, 1)
    }

    // --- screenshots -----------------------------------------------------------------------------------------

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
        // Loading without a title: the shimmers in the title's and the poster's places.
        const loading = openPage(desktopComponent, {id: 5, media_type: "movie"}, {})
        verify(find(loading.page, "titleShimmer").visible)
        shotShowing(loading.page, "desktop_details_loading.png", ["Watch Now"], image => {
            const shimmer = find(loading.page, "titleShimmer")
            const at = shimmer.mapToItem(loading.page, shimmer.width / 2, shimmer.height / 2)
            return Qt.colorEqual(ShotFacts.colourAt(image, Qt.point(at.x, at.y)), AppTheme.background)
                   ? "the title's shimmer is not drawn" : ""
        })
        loading.page.destroy()

        // The mobile page loaded, with the seasons' posters.
        const mobile = openPage(mobileComponent, seriesCard(40), {})
        const seasons = seriesDetails(40, [1, 2, 3])
        for (const season of seasons.seasons)
            season.poster_path = "/season_40_" + season.season_number + ".png"
        mobile.fixture.answerSeries(seasons)
        tryCompare(mobile.face, "status", MediaDetailsFace.SeriesLoaded)
        mobile.fixture.answerSeason(1, 5)
        mobile.fixture.answerSimilars([film(81), film(82), film(83)])
        tryCompare(find(mobile.page, "similarSection"), "visible", true)
        compare(visibleText(mobile.page, "title"), "Loaded Series 40")
        shotShowing(mobile.page, "mobile_details_loaded.png",
                    ["Loaded Series 40", "Watch Now", "Loaded series overview.", "Seasons & Episodes"])
        // Scrolled to the seasons: their posters.
        const seasonsRow = find(mobile.page, "seasonsRow")
        mobile.page.scroller.contentY = seasonsRow.mapToItem(mobile.page.scroller.contentItem, 0, 0).y - 300
        shotShowing(mobile.page, "mobile_details_seasons.png", ["Season 1", "Season 2", "6 Eps"],
                    image => posterFaults(image, mobile.page, "seasonTile", 3))
        mobile.page.scroller.contentY = 0

        // The episodes sheet of season 1: the chips with the chosen one in the accent colour, the episodes.
        const chooser = mobile.page.actions
        chooser.viewWidth = 420
        tap(findAll(mobile.page, "seasonTile")[0])
        tryVerify(() => isOpened(episodesSheet()))
        mobile.fixture.answerSeason(1, 5)
        tryCompare(mobile.face, "isLoadingEpisodes", false)
        const window = testCase.Window.contentItem
        let chips = findAll(episodesSheet().contentItem, "seasonChip")
        compare(chips.length, 3)
        shotShowing(window, "episodes_sheet.png", ["Season 1", "Season 2", "Chapter 1", "Chapter 2"],
                    image => colourFault(image, window, chips[0], AppTheme.primary, "the chosen chip")
                             || (colourFault(image, window, chips[1], AppTheme.primary, "") === ""
                                 ? "another chip is in the accent colour" : ""))
        episodesSheet().close()
        tryVerify(() => !isShown(episodesSheet()))
        mobile.page.destroy()

        // The desktop episodes dialog the same way.
        const desktop = loadedSeries([1, 2, 3])
        desktop.fixture.answerSeason(1, 6)
        tap(find(desktop.page, "watchNowButton"))
        tryVerify(() => isOpened(episodesDialog()))
        desktop.fixture.answerSeason(1, 6)
        tryCompare(desktop.face, "isLoadingEpisodes", false)
        chips = findAll(episodesDialog().contentItem, "seasonChip")
        compare(chips.length, 3)
        shotShowing(window, "episodes_dialog.png", ["Season 1", "Season 3", "Chapter 1", "Chapter 2"],
                    image => colourFault(image, window, chips[0], AppTheme.primary, "the chosen chip")
                             || (colourFault(image, window, chips[2], AppTheme.primary, "") === ""
                                 ? "another chip is in the accent colour" : ""))
    }
}
