import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorDetailsTest

// Clicks where tappable things of the title page overlap: a row of the source chooser over a row of the page, a
// header button over a scrolled row. Each click is taken by what is drawn on top, and by nothing beneath it.
// Last, the similar titles row shows the titles of the answer in every layout.
TestCase {
    id: testCase
    name: "MediaDetailsOverlaps"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var pushes: []
    property var choosers: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushes.push({location: scope.location, arguments: scope.arguments})
        }
    }

    Connections {
        target: ServerSelector
        function onChooserOpened(chooser) {
            testCase.choosers.push(chooser)
        }
    }

    // The title page's sheets the openings made, in order.
    property var sheets: []
    Connections {
        target: TitleSheets
        function onSheetOpened(sheet) {
            testCase.sheets.push(sheet)
        }
    }

    SignalSpy {
        id: pops
        target: AppRouter
        signalName: "popRequested"
    }

    // The D-pad focus root the application puts around every page.
    FocusRoot {
        id: focusRoot
        anchors.fill: parent
    }

    Component { id: fixtureComponent; DetailsFixture {} }
    Component { id: desktopComponent; DesktopMediaDetailsScreen { width: 1280; height: 800 } }
    Component { id: mobileComponent; MobileMediaDetailsScreen { width: 420; height: 800 } }

    function init() {
        pushes = []
        pops.clear()
    }

    function cleanup() {
        // A chooser deletes itself once closed.
        for (const chooser of choosers)
            if (chooser && typeof chooser.close === "function")
                chooser.close()
        tryVerify(() => choosers.every(c => !c || typeof c.close !== "function" || !c.visible), 2000,
                  "the source choosers closed")
        choosers = []
        // Sheets a header button opened sit over the window, not the page.
        tryVerify(() => {
            const open = openPopupItems()
            if (open.length > 0)
                keyClick(Qt.Key_Escape)
            return open.length === 0
        }, 3000, "the sheets closed")
    }

    function openPopupItems() {
        const overlay = focusRoot.Overlay.overlay
        const out = []
        for (let i = 0; i < overlay.children.length; ++i)
            if (overlay.children[i].visible && overlay.children[i].width > 0 && overlay.children[i].height > 0)
                out.push(overlay.children[i])
        return out
    }

    property var fixtures: []
    function cleanupTestCase() {
        for (const f of fixtures)
            f.destroy()
    }

    function film(id) {
        return {id: id, title: "Film " + id, media_type: "movie", vote_average: 6 + (id % 3), release_date: "20" + (10 + id % 10) + "-03-01",
                overview: "About " + id, poster_path: "/p" + id + ".png"}
    }

    function movieDetails(id) {
        const cast = []
        for (let i = 1; i <= 12; ++i)
            cast.push({id: 900 + i, name: "Actor " + i, character: "Role " + i, profile_path: "/a" + i + ".png"})
        return {id: id, title: "Loaded Film " + id, overview: "Loaded overview.", vote_average: 6.4, runtime: 125,
                release_date: "2024-05-05", genres: [{id: 28, name: "Action"}], credits: {cast: cast}}
    }

    function similars() {
        const out = []
        for (let i = 81; i <= 90; ++i)
            out.push(film(i))
        return out
    }

    // A loaded film page with its cast and similar titles, as the route opens it.
    function loadedFilm(component) {
        const fixture = fixtureComponent.createObject(testCase)
        fixtures.push(fixture)
        fixture.request(5, "movie")
        fixture.handCard(film(5))
        const page = createTemporaryObject(component, focusRoot, {face: fixture.face})
        verify(page)
        fixture.answerMovie(movieDetails(5))
        tryCompare(fixture.face, "status", MediaDetailsFace.MovieLoaded)
        fixture.answerSimilars(similars())
        tryVerify(() => fixture.face.similarTitles.count === 10)
        settle(page)
        return {fixture: fixture, page: page, face: fixture.face}
    }

    // Whether `item` or an item below it still has its layout to do (a column that has not placed a section
    // that just arrived draws it over the page's top until then).
    function polishPending(item) {
        if (isPolishScheduled(item))
            return true
        for (let i = 0; i < item.children.length; ++i)
            if (polishPending(item.children[i]))
                return true
        return false
    }

    // Waits until the page has laid out what it shows and drawn it: a click then lands where the page shows things.
    function settle(page) {
        tryVerify(() => !polishPending(page), 5000, "the page laid out")
        waitForRendering(page)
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

    function sceneCentre(item) {
        return item.mapToItem(null, item.width / 2, item.height / 2)
    }

    function horizontalListOf(item) {
        for (let p = item.parent; p; p = p.parent)
            if (p instanceof ListView && p.orientation === ListView.Horizontal)
                return p
        return null
    }

    // Scrolls the page, and the tile's own row, so that `tile` lies under the scene point.
    function placeUnder(scroller, tile, point) {
        let centre = sceneCentre(tile)
        scroller.contentY += centre.y - point.y
        const row = horizontalListOf(tile)
        centre = sceneCentre(tile)
        if (row)
            row.contentX += centre.x - point.x
        settle(scroller)
        const local = tile.mapFromItem(null, point.x, point.y)
        verify(tile.contains(local), "the tile lies under " + point.x + "," + point.y)
    }

    // What would take a click at the scene point, topmost first: the tiles (named `name`) of the page under it.
    function tilesAt(page, name, point) {
        return findAll(page, name).filter(t => t.visible && t.contains(t.mapFromItem(null, point.x, point.y)))
    }

    function openChooser(p) {
        mouseClick(findChild(p.page, "watchNowButton"))
        tryCompare(choosers, "length", 1)
        const chooser = choosers[0]
        compare(chooser.objectName, "ServerSelectorBottomSheet")
        tryVerify(() => chooser.opened)
        // The web players' section resizes the sheet when their list arrives, and the sheet keeps to the bottom
        // edge: the rows above it move up. Aim only once the list is in.
        tryVerify(() => !chooser.face.webPlayersLoading, 5000, "the web players listed")
        tryVerify(() => chooser.height === chooser.implicitHeight)
        waitForRendering(chooser.contentItem)
        return chooser
    }

    // --- the source chooser over the page's rows --------------------------------------------------------------

    function test_chooser_row_over_a_page_row_starts_only_the_player_data() {
        return [
            {tag: "over the cast row", tile: "castTile", row: "nativeRow", location: "/moviebox-player"},
            {tag: "over the similar titles", tile: "mediaPosterTile", row: "nativeRow", location: "/moviebox-player"},
            {tag: "server over the cast row", tile: "castTile", row: "serverRow", location: "/player"},
        ]
    }
    function test_chooser_row_over_a_page_row_starts_only_the_player(data) {
        const p = loadedFilm(desktopComponent)
        const chooser = openChooser(p)
        const row = findChild(chooser.contentItem, data.row)
        verify(row && row.visible)
        const point = sceneCentre(row)
        const tiles = findAll(p.page, data.tile).filter(t => t.visible)
        verify(tiles.length > 3, data.tile)
        placeUnder(p.page.scroller, tiles[2], point)
        verify(tilesAt(p.page, data.tile, point).length > 0)
        mouseClick(row, row.width / 2, row.height / 2)
        tryCompare(pushes, "length", 1)
        compare(pushes[0].location, data.location)
        tryVerify(() => !chooser.visible)
        compare(pushes.map(x => x.location), [data.location])
    }

    // The sheet's own surface, its heading and the scrim over the page take a click and give it to nothing.
    function test_the_sheet_and_its_scrim_swallow_clicks() {
        const p = loadedFilm(desktopComponent)
        const chooser = openChooser(p)
        const heading = findChild(chooser.contentItem, "chooserHeading")
        const point = heading.mapToItem(null, heading.width + 40, heading.height / 2)
        const tiles = findAll(p.page, "castTile").filter(t => t.visible)
        placeUnder(p.page.scroller, tiles[3], point)
        mouseClick(heading, heading.width + 40, heading.height / 2)
        verify(chooser.opened)
        compare(pushes.length, 0)
        // The scrim: the click closes the sheet and reaches nothing beneath.
        const above = sceneCentre(tiles[3])
        const scrimPoint = Qt.point(above.x, chooser.y - 30)
        placeUnder(p.page.scroller, tiles[4], scrimPoint)
        mouseClick(testCase, scrimPoint.x, scrimPoint.y)
        tryVerify(() => !chooser.visible)
        compare(pushes.length, 0)
    }

    // --- the mobile header over the scrolled rows -------------------------------------------------------------

    function test_mobile_header_button_over_a_row_acts_alone_data() {
        return [
            {tag: "back over the cast", button: "backButton", tile: "castTile", pops: 1},
            {tag: "folders over the cast", button: "foldersButton", tile: "castTile", pops: 0},
            {tag: "share over the similar titles", button: "shareButton", tile: "mediaPosterTile", pops: 0},
            {tag: "back over the similar titles", button: "backButton", tile: "mediaPosterTile", pops: 1},
        ]
    }
    function test_mobile_header_button_over_a_row_acts_alone(data) {
        const p = loadedFilm(mobileComponent)
        const button = findAll(p.page, data.button).filter(b => b.visible)[0]
        verify(button, data.button)
        const spy = createTemporaryObject(spyComponent, testCase, {target: button, signalName: "activated"})
        const point = sceneCentre(button)
        const tiles = findAll(p.page, data.tile).filter(t => t.visible)
        verify(tiles.length > 3)
        placeUnder(p.page.scroller, tiles[2], point)
        verify(p.page.showTitle, "the header is collapsed over the scrolled page")
        mouseClick(button)
        compare(spy.count, 1)
        compare(pops.count, data.pops)
        compare(pushes.length, 0)
    }

    Component { id: spyComponent; SignalSpy {} }

    // --- keys on the chooser ----------------------------------------------------------------------------------

    function test_return_chooses_the_highlighted_row_once_and_closes_the_sheet_data() {
        return [{tag: "Return", key: Qt.Key_Return}, {tag: "Enter", key: Qt.Key_Enter},
                {tag: "Space", key: Qt.Key_Space}]
    }
    function test_return_chooses_the_highlighted_row_once_and_closes_the_sheet(data) {
        const p = loadedFilm(desktopComponent)
        // The page had the keyboard before the sheet opened.
        findChild(p.page, "watchNowButton").DpadFocus.requestFocus()
        const chooser = openChooser(p)
        const nativeRow = findChild(chooser.contentItem, "nativeRow")
        tryVerify(() => nativeRow.DpadFocus.focused, 2000, "the highlighted row has the focus")
        keyClick(data.key)
        keyClick(data.key)
        tryCompare(pushes, "length", 1)
        compare(pushes[0].location, "/moviebox-player")
        tryVerify(() => !chooser.visible)
        compare(pushes.length, 1)
        compare(choosers.length, 1)
    }

    function test_arrows_move_between_the_rows_and_escape_closes_only_the_sheet() {
        const p = loadedFilm(desktopComponent)
        findChild(p.page, "watchNowButton").DpadFocus.requestFocus()
        const chooser = openChooser(p)
        const nativeRow = findChild(chooser.contentItem, "nativeRow")
        const server = findChild(chooser.contentItem, "serverRow")
        tryVerify(() => nativeRow.DpadFocus.focused)
        keyClick(Qt.Key_Down)
        tryVerify(() => server.DpadFocus.focused)
        keyClick(Qt.Key_Up)
        tryVerify(() => nativeRow.DpadFocus.focused)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !chooser.visible)

        // Escape (and a remote's Back) closes the sheet and leaves the page where it is.
        for (const key of [Qt.Key_Escape, Qt.Key_Back]) {
            choosers = []
            const again = openChooser(p)
            keyClick(key)
            tryVerify(() => !again.visible)
            compare(pops.count, 0)
        }
    }

    // The episodes dialog of a series: Escape or Back closes the dialog, and the series page stays.
    function test_back_in_the_episodes_dialog_closes_only_the_dialog_data() {
        return [{tag: "Escape", key: Qt.Key_Escape}, {tag: "Back", key: Qt.Key_Back}]
    }
    function test_back_in_the_episodes_dialog_closes_only_the_dialog(data) {
        const fixture = fixtureComponent.createObject(testCase)
        fixtures.push(fixture)
        fixture.request(40, "tv")
        fixture.handCard({id: 40, name: "Series 40", media_type: "tv"})
        const page = createTemporaryObject(desktopComponent, focusRoot, {face: fixture.face})
        fixture.answerSeries({id: 40, name: "Loaded Series 40", overview: "A series.", vote_average: 7.7,
                              first_air_date: "2018-02-02", number_of_seasons: 2, genres: [], credits: {cast: []},
                              seasons: [{season_number: 1, name: "Season 1", episode_count: 3, id: 401},
                                        {season_number: 2, name: "Season 2", episode_count: 3, id: 402}]})
        tryCompare(fixture.face, "status", MediaDetailsFace.SeriesLoaded)
        settle(page)
        sheets = []
        mouseClick(findChild(page, "watchNowButton"))
        compare(sheets.length, 1)
        const dialog = sheets[0]
        compare(dialog.objectName, "episodesDialog")
        tryVerify(() => dialog.opened)
        const chips = findAll(dialog.contentItem, "seasonChip")
        tryVerify(() => chips[0].DpadFocus.focused, 2000, "the first chip has the focus")
        keyClick(data.key)
        tryVerify(() => dialog.visible !== true)
        compare(pops.count, 0)
        compare(pushes.length, 0)
    }

    // --- the similar titles row -------------------------------------------------------------------------------

    function test_similar_titles_show_the_answer_in_every_layout_data() {
        return [{tag: "desktop", component: desktopComponent}, {tag: "mobile", component: mobileComponent}]
    }
    function test_similar_titles_show_the_answer_in_every_layout(data) {
        const p = loadedFilm(data.component)
        const row = findAll(p.page, "similarRow")[0]
        verify(row, "the similar titles row")
        tryVerify(() => findAll(row, "mediaPosterTile").length > 0)
        const first = findAll(row, "mediaPosterTile").find(t => t.item.id === 81)
        verify(first, "the first similar film's tile")
        compare(findChild(first, "tileTitle").text, "Film 81")
        compare(findChild(first, "tileRating").text, "6.0 • 2011")
        verify(String(findChild(first, "posterImage").url).endsWith("/p81.png"), String(findChild(first, "posterImage").url))
        compare(first.item.title, "Film 81")
        // The picture: the row scrolled into the page's view, its heading, the first tile's texts and poster.
        const scroller = p.page.scroller
        const below = first.mapToItem(p.page, 0, first.height).y - p.page.height + 24
        scroller.contentY = Math.min(scroller.contentHeight - scroller.height, scroller.contentY + below)
        settle(p.page)
        shotShowing(p.page, "similar_titles_" + data.tag + ".png", ["Similar Titles", "Film 81", "6.0 • 2011"],
                    image => ShotFacts.pictureFaults(image, findChild(first, "posterImage"), p.page))
    }

    // Grabs `item` until the picture shows `texts` whole (ShotFacts.faults) and `check(image)` finds no fault, then
    // saves it as artifacts/`file`. Pictures on their way are awaited first.
    function shotShowing(item, file, texts, check) {
        tryVerify(() => ShotFacts.picturesInFlight(item).length === 0, 10000, "the pictures arrive")
        let fault = ""
        for (let attempt = 0; attempt < 100; ++attempt) {
            const shot = {image: undefined}
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts) || check(shot.image)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, "artifacts/" + file), "could not save artifacts/" + file)
                return
            }
        }
        compare(fault, "", file)
    }
}
