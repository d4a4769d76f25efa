import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest
import "clicks.js" as Clicks

// The library, watch history, watchlist and folder pages over the real application-wide holders on temporary
// boxes: the layout each width and the television answer give, what each layout lists and labels, and what
// its actions send and push.
TestCase {
    id: testCase
    name: "LibraryScreens"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var fixture: null
    property var pushed: []
    property var resumed: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushed.push(scope ? scope.location : "")
        }
    }
    Connections {
        target: ServerSelector
        function onOpenRequested(item, season, episode) {
            testCase.resumed.push({id: item.id, season: season, episode: episode})
        }
        // The real source chooser is modal over the window: closed at once, without its exit animation, so
        // the next click reaches the page.
        function onChooserOpened(chooser) {
            chooser.exit = null
            chooser.close()
        }
    }

    Component {
        id: fixtureComponent
        LibraryScreensFixture {}
    }
    Component {
        id: libraryComponent
        FocusRoot {
            property alias screen: screen
            LibraryScreen { id: screen; anchors.fill: parent }
        }
    }
    Component {
        id: historyComponent
        FocusRoot {
            property alias screen: screen
            WatchHistoryScreen { id: screen; anchors.fill: parent }
        }
    }
    Component {
        id: watchlistComponent
        FocusRoot {
            property alias screen: screen
            WatchlistScreen { id: screen; anchors.fill: parent }
        }
    }
    Component {
        id: folderComponent
        FocusRoot {
            id: folderScene
            property alias screen: screen
            property RouteScope route: null
            PlaylistDetailsScreen { id: screen; anchors.fill: parent; route: folderScene.route }
        }
    }

    function init() {
        pushed = []
        resumed = []
        fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.start()
    }

    function cleanup() {
        const sheet = findChild(testCase.Window.window.contentItem, "CreatePlaylistBottomSheet")
        if (sheet && sheet.visible)
            sheet.close()
        tryVerify(() => !sheet || !sheet.visible)
    }

    // A picture of the demo catalogue on the tests' image server, in sizes no other test file asks for, so their
    // request counts stay theirs.
    function picture(kind, id) {
        return ImageFake.url("/t/p/" + (kind === "p" ? "w185" : "w1280") + "/fx_" + kind + "_" + (5001 + id % 24) + ".png")
    }

    // Titles 1..count into the history, the first the newest.
    function addHistory(count, extra) {
        for (let i = 1; i <= count; ++i) {
            const fields = {id: i, title: "Title " + i, mediaType: i % 3 === 0 ? "tv" : "movie", voteAverage: 7 + (i % 3) / 10,
                            overview: "Overview of title " + i + ".", releaseDate: (2000 + i) + "-01-01",
                            posterPath: picture("p", i), backdropPath: picture("b", i), progress: (i % 10) / 10,
                            minutesAgo: i}
            if (fields.mediaType === "tv") {
                fields.seasonNumber = 1 + i % 4
                fields.episodeNumber = 2 + i % 7
            }
            fixture.addHistory(Object.assign(fields, extra ? extra(i) : {}))
        }
        fixture.reload()
    }

    function open(component, width, props) {
        const scene = createTemporaryObject(component, testCase, Object.assign({width: width, height: 800}, props || {}))
        verify(scene)
        return scene
    }

    // The folder page as its route opens it.
    function openFolder(width, folder) {
        const scope = AppRouter.open("/playlist-details", folder)
        verify(scope && !scope.failed)
        const scene = open(folderComponent, width, {route: scope})
        scope.adopt(scene)
        return scene
    }

    function loadedLibrary(scene, historyCount) {
        tryCompare(scene.screen.face, "status", LoadStatus.Loaded)
        tryCompare(scene.screen.face.history, "count", historyCount)
        waitForRendering(scene)
    }

    function children(root, name) {
        const found = []
        const walk = (item) => {
            const kids = item.children
            for (let i = 0; kids && i < kids.length; ++i) {
                const child = kids[i]
                if (child.objectName === name && child.visible)
                    found.push(child)
                walk(child)
            }
        }
        walk(root)
        return found.filter((v, i, all) => all.indexOf(v) === i)
    }

    function textOf(root, name) {
        const item = findChild(root, name)
        verify(item, name)
        return item.text
    }

    // --- labels -------------------------------------------------------------------------------------------

    function test_labels_table() {
        const rows = [
            {rule: "byKindDefaultOne", args: ["tv", undefined, undefined], text: "S1 E1"},
            {rule: "byKindAndSeason", args: ["tv", undefined, undefined, "TV Series"], text: "TV Series"},
            {rule: "byKindAndSeason", args: ["tv", 3, undefined, "TV Series"], text: "S3 • E1"},
            {rule: "byKindDefaultOne", args: ["movie", undefined, undefined], text: "Movie"},
            {rule: "byEpisode", args: ["tv", 2, 5], text: "S2 • E5"},
            {rule: "byEpisode", args: ["tv", null, null], text: "Series"},
            {rule: "byEpisode", args: ["movie", null, null], text: "Movie"},
        ]
        for (const row of rows)
            compare(LibraryLabels[row.rule](...row.args), row.text, row.rule + " " + row.args)
        compare(LibraryLabels.ratingText(0, "0.0", false), "")
        compare(LibraryLabels.ratingText(0, "0.0", true), "0.0")
        compare(LibraryLabels.folderCount(1), "1 items")
    }

    Component {
        id: folderIconComponent
        FolderIcon {}
    }

    // A folder's icon name comes from its box: names of JavaScript's own object members are names like any other.
    function test_folder_icon_names_table() {
        const rows = [["folder_rounded", "folder"], ["local_activity", "local_activity"],
                      ["rocket_launch", "rocket_launch"], ["flash_on", "flash_on"], ["favorite", "favorite"],
                      ["bookmark", "bookmark"], ["", "folder"], ["Bookmark", "folder"], ["constructor", "folder"],
                      ["toString", "folder"], ["__proto__", "folder"], ["hasOwnProperty", "folder"],
                      ["valueOf", "folder"]]
        for (const [name, glyph] of rows) {
            const icon = createTemporaryObject(folderIconComponent, testCase, {iconName: name})
            compare(icon.text, glyph, name)
        }
    }

    // --- layout choice ----------------------------------------------------------------------------------------

    function test_layout_by_width_and_television_on_every_page_data() {
        return [
            {tag: "library", component: libraryComponent,
             names: ["MobileLibraryScreen", "DesktopLibraryScreen", "TvLibraryScreen"]},
            {tag: "history", component: historyComponent,
             names: ["_MobileWatchHistoryScreen", "_DesktopWatchHistoryScreen", "_TvWatchHistoryScreen"]},
            {tag: "watchlist", component: watchlistComponent,
             names: ["MobileWatchlistScreen", "DesktopWatchlistScreen", "TvWatchlistScreen"]},
            {tag: "folder", component: folderComponent,
             names: ["MobilePlaylistDetailsScreen", "DesktopPlaylistDetailsScreen", "DesktopPlaylistDetailsScreen"]},
        ]
    }

    function test_layout_by_width_and_television_on_every_page(data) {
        const make = () => data.tag === "folder" ? openFolder(1000, fixture.folder("1")) : open(data.component, 1000)
        const scene = make()
        compare(scene.screen.content.objectName, data.names[0], "1000 is mobile")
        scene.width = 1001
        compare(scene.screen.content.objectName, data.names[1], "1001 is desktop")
        scene.width = 1000
        compare(scene.screen.content.objectName, data.names[0])
        fixture.setTelevision(true)
        const tv = make()
        compare(tv.screen.content.objectName, data.names[2], "television")
        tv.width = 1600
        compare(tv.screen.content.objectName, data.names[2], "a television keeps its layout")
    }

    // --- library -------------------------------------------------------------------------------------------

    function test_library_desktop_with_an_empty_history_shows_the_box_and_the_folders() {
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 0)
        const page = scene.screen.content
        compare(page.objectName, "DesktopLibraryScreen")
        compare(findChild(page, "continueWatchingRow").visible, false)
        compare(findChild(page, "seeAll"), null)
        verify(findChild(page, "noHistory").visible)
        compare(findChild(page, "noHistory").text, "No watch history recorded yet.")
        tryCompare(findChild(page, "folderGrid"), "count", 3)
        compare(children(page, "_DesktopPlaylistCard").length, 3)
        compare(findChild(page, "noFolders").visible, false)
    }

    function test_library_desktop_seven_titles_seven_cards_six_history_cards() {
        addHistory(7)
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 7)
        const page = scene.screen.content
        const row = findChild(page, "continueWatchingRow")
        compare(row.count, 7)
        compare(findChild(page, "historyGrid").count, 6)
        compare(children(page, "_DesktopHistoryCard").length, 6)
        verify(findChild(page, "seeAll").visible)
        // Title 3 is a series (season 4, episode 5); title 1 a film.
        const card1 = row.itemAtIndex(0).children[0]
        compare(textOf(card1, "coverTitle"), "Title 1")
        compare(textOf(card1, "coverLabel"), "Movie")
        compare(textOf(row.itemAtIndex(2).children[0], "coverLabel"), "S4 E5")
        const cards = children(page, "_DesktopHistoryCard")
        compare(textOf(cards[2], "historyLabel"), "S4 • E5")
        compare(textOf(cards[0], "historyLabel"), "Movie")
        compare(textOf(cards[0], "historyRating"), "7.1 •")
        compare(textOf(cards[0], "historyOverview"), "Overview of title 1.")
    }

    function test_library_series_without_numbers_and_zero_rating() {
        fixture.addHistory({id: 5, title: "", mediaType: "tv", voteAverage: 0, overview: ""})
        fixture.addHistory({id: 6, title: "Later", mediaType: "tv", seasonNumber: 3, voteAverage: 0, minutesAgo: 5})
        fixture.reload()
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 2)
        const page = scene.screen.content
        const row = findChild(page, "continueWatchingRow")
        compare(textOf(row.itemAtIndex(0).children[0], "coverLabel"), "S1 E1")
        compare(textOf(row.itemAtIndex(0).children[0], "coverTitle"), "Untitled")
        const cards = children(page, "_DesktopHistoryCard")
        compare(textOf(cards[0], "historyLabel"), "TV Series")
        compare(textOf(cards[1], "historyLabel"), "S3 • E1")
        compare(findChild(cards[0], "historyRating").visible, false)
        compare(textOf(cards[0], "historyTitle"), "Untitled")
        compare(textOf(cards[0], "historyOverview"), "No synopsis available.")
    }

    function test_library_resume_open_remove_and_delete() {
        fixture.addHistory({id: 11, title: "Show", mediaType: "tv", seasonNumber: 2, episodeNumber: 7})
        fixture.addHistory({id: 12, title: "Film", minutesAgo: 3})
        fixture.reload()
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 2)
        const page = scene.screen.content
        const row = findChild(page, "continueWatchingRow")
        mouseClick(row.itemAtIndex(0))
        compare(resumed.length, 1)
        compare(resumed[0].id, 11)
        compare(resumed[0].season, 2)
        compare(resumed[0].episode, 7)
        mouseClick(row.itemAtIndex(1))
        compare(resumed[1].id, 12)
        compare(resumed[1].season, undefined)
        compare(resumed[1].episode, undefined)

        const cards = children(page, "_DesktopHistoryCard")
        mouseClick(cards[1], 20, 20)
        compare(pushed[pushed.length - 1], "/media/movie/12")
        mouseClick(findChild(page, "seeAll"))
        compare(pushed[pushed.length - 1], "/library/history")

        // Remove and delete act at once, without a question.
        mouseClick(findChild(cards[0], "historyRemove"))
        tryCompare(scene.screen.face.history, "count", 1)
        compare(fixture.storedHistory(), 1)
        const folders = children(page, "_DesktopPlaylistCard")
        mouseClick(folders[0], 30, 20)
        compare(pushed[pushed.length - 1], "/playlist-details")
        mouseClick(findChild(folders[0], "playlistDelete"))
        tryCompare(scene.screen.face.playlists, "count", 2)
    }

    function test_library_deleting_the_last_folder_brings_the_defaults_back() {
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 0)
        const faceFolders = scene.screen.face.playlists
        tryCompare(faceFolders, "count", 3)
        for (let left = 3; left > 0; --left) {
            tryVerify(() => children(scene.screen.content, "_DesktopPlaylistCard").length === left)
            const folders = children(scene.screen.content, "_DesktopPlaylistCard")
            mouseClick(findChild(folders[0], "playlistDelete"))
            tryVerify(() => faceFolders.count === left - 1 || (left === 1 && faceFolders.count === 3), 5000,
                      "left " + left + " count " + faceFolders.count)
        }
        tryCompare(faceFolders, "count", 3)
        compare(fixture.storedFolders(), ["Weekend Binge|local_activity|", "Sci-Fi Masterpieces|rocket_launch|",
                                          "Blockbuster Action|flash_on|"])
    }

    // --- many folders ----------------------------------------------------------------------------------------

    // The three default folders and `more` others (and `titles` history titles); the desktop library at 1280 by
    // `height` (800 by default) once they are listed.
    function openWithFolders(more, titles, height) {
        for (let i = 1; i <= more; ++i)
            fixture.createFolder("Folder " + i, "bookmark")
        if (titles)
            addHistory(titles)
        fixture.reload()
        const scene = open(libraryComponent, 1280, {height: height || 800})
        loadedLibrary(scene, titles || 0)
        tryCompare(findChild(scene.screen.content, "folderGrid"), "count", 3 + more)
        waitForRendering(scene)
        return scene
    }

    // The folder cards the page holds now (made and not on their way out).
    function madeFolderCards(page) {
        return children(page, "_DesktopPlaylistCard").filter(card => card.parent !== null)
    }

    // Every cell of the folder grid that shows in the page's view is made, in its place, with its folder.
    function verifyFolderCellsInView(page, where) {
        const flick = findChild(page, "desktopLibraryPage")
        const grid = findChild(page, "folderGrid")
        const folders = page.face.playlists
        const gridTop = grid.mapToItem(flick.contentItem, 0, 0).y
        let shown = 0
        for (let i = 0; i < grid.count; ++i) {
            const top = gridTop + Math.floor(i / grid.columns) * (grid.tileHeight + grid.spacing)
            if (top + grid.tileHeight <= flick.contentY || top >= flick.contentY + flick.height)
                continue
            ++shown
            const cell = grid.view.itemAtIndex(i)
            verify(cell, where + ": cell " + i + " is made")
            fuzzyCompare(cell.mapToItem(flick.contentItem, 0, 0).y, top, 1, where + ": cell " + i + " in its place")
            compare(cell.row.title, folders.get(i).title, where + ": cell " + i)
        }
        return shown
    }

    function test_library_desktop_many_folders_made_near_the_view_data() {
        return [
            {tag: "the grid's first row in view", titles: 0, height: 800},
            {tag: "the grid below the view", titles: 7, height: 560},
        ]
    }

    // With 200 folders the page makes the folder cards in and near its view only, while the grid keeps the height
    // of all its rows for the page's layout; the cards of the rows scrolled into view come at once, also after
    // scrolling back and forth, and the last folder's card opens its folder.
    function test_library_desktop_many_folders_made_near_the_view(data) {
        const scene = openWithFolders(197, data.titles, data.height)
        const page = scene.screen.content
        const flick = findChild(page, "desktopLibraryPage")
        const grid = findChild(page, "folderGrid")
        compare(grid.count, 200)
        compare(grid.height, grid.rowsHeight)
        verify(flick.contentHeight > grid.rowsHeight, "the page is as tall as all the folders' rows")
        // The view's rows and one screen's worth below them, a row more on either side for partial rows.
        const rowsPerScreen = Math.ceil(flick.height / (grid.tileHeight + grid.spacing)) + 2
        const atMost = 2 * rowsPerScreen * grid.columns
        tryVerify(() => madeFolderCards(page).length <= atMost, 5000,
                  madeFolderCards(page).length + " folder cards made, at most " + atMost + " expected")
        const inView = verifyFolderCellsInView(page, "opened")
        if (data.titles > 0)
            compare(inView, 0, "no folder shows yet")

        const end = flick.contentHeight - flick.height
        const steps = [end / 2, end, 0, end / 3, end - flick.height / 2, end]
        for (const y of steps) {
            flick.contentY = y
            waitForRendering(scene)
            verify(verifyFolderCellsInView(page, "at " + y) > 0 || (y === 0 && data.titles > 0),
                   "some folder shows at " + y)
            tryVerify(() => madeFolderCards(page).length <= atMost, 5000,
                      madeFolderCards(page).length + " folder cards made at " + y)
        }

        // The page stopped at its end: the last folder's card is there and opens that folder.
        const last = grid.view.itemAtIndex(199)
        verify(last)
        compare(last.row.title, page.face.playlists.get(199).title)
        if (data.titles === 0) {
            // The picture: the page's title over the last row of folders, each card on its ground with its title.
            const shot = {image: undefined}
            verify(scene.grabToImage(result => shot.image = result.image))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of the page's end")
            verify(ShotFacts.save(shot.image, "artifacts/library_desktop_folders_end.png"),
                   "could not save artifacts/library_desktop_folders_end.png")
            const lastTitles = [196, 197, 198, 199].map(i => page.face.playlists.get(i).title)
            compare(ShotFacts.faults(scene, shot.image, ["Library & History"].concat(lastTitles)), "")
            const ground = last.mapToItem(scene, 6, last.height / 2)
            const seen = ShotFacts.colourAt(shot.image, Qt.point(ground.x, ground.y))
            const want = AppTheme.surfaceContainer
            verify(Math.abs(seen.r - want.r) <= 0.03 && Math.abs(seen.g - want.g) <= 0.03
                   && Math.abs(seen.b - want.b) <= 0.03, "the last card's ground is " + seen + ", not " + want)
        }
        mouseClick(last, 30, 20)
        compare(pushed[pushed.length - 1], "/playlist-details")
    }

    // A click on the bin of a card the view's bottom edge cuts deletes that folder where the page stands: the
    // click's focus scrolls nothing.
    function test_library_desktop_click_on_a_cut_folder_card_stays_put() {
        const scene = openWithFolders(57)
        const page = scene.screen.content
        const flick = findChild(page, "desktopLibraryPage")
        const grid = findChild(page, "folderGrid")
        const index = 5 * grid.columns
        const gridTop = grid.mapToItem(flick.contentItem, 0, 0).y
        flick.contentY = Math.round(gridTop + 5 * (grid.tileHeight + grid.spacing) + grid.tileHeight * 0.85
                                    - flick.height)
        waitForRendering(scene)
        const cell = grid.view.itemAtIndex(index)
        verify(cell)
        const title = cell.row.title
        const bin = findChild(cell, "playlistDelete")
        const binTop = bin.mapToItem(flick, 0, 0).y
        verify(binTop + bin.height < flick.height, "the bin shows")
        verify(cell.mapToItem(flick, 0, 0).y + cell.height > flick.height, "the card is cut")
        const where = flick.contentY
        mouseClick(bin)
        tryCompare(page.face.playlists, "count", 59)
        compare(flick.contentY, where)
        for (let i = 0; i < page.face.playlists.count; ++i)
            verify(page.face.playlists.get(i).title !== title, title + " is gone")
    }

    // Tab walks the folders' bins from the first to the last; the page scrolls each focused one into view.
    function test_library_desktop_tab_walks_every_folder_in_view() {
        const scene = openWithFolders(57)
        const page = scene.screen.content
        const flick = findChild(page, "desktopLibraryPage")
        const grid = findChild(page, "folderGrid")
        const first = findChild(grid.view.itemAtIndex(0), "playlistDelete")
        first.forceActiveFocus(Qt.TabFocusReason)
        verify(first.activeFocus)
        const seen = []
        for (let i = 0; i < 80; ++i) {
            const focused = testCase.Window.window.activeFocusItem
            if (!focused || focused.objectName !== "playlistDelete")
                break
            const card = focused.parent
            seen.push(card.row.title)
            const inView = () => {
                const top = focused.mapToItem(flick, 0, 0).y
                return top >= 0 && top + focused.height <= flick.height
            }
            tryVerify(inView, 5000, card.row.title + "'s bin comes into view")
            // The next folder's card is made next to the view by then.
            tryVerify(() => seen.length >= grid.count || grid.view.itemAtIndex(seen.length) !== null, 5000,
                      "the card after " + card.row.title + " is made")
            keyClick(Qt.Key_Tab)
        }
        compare(seen.length, 60)
        compare(seen[59], page.face.playlists.get(59).title)
    }

    function test_library_create_folder_opens_the_sheet_with_bottom_padding() {
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 0)
        mouseClick(findChild(scene.screen.content, "createPlaylist"))
        let sheet = null
        tryVerify(() => (sheet = findChild(testCase.Window.window.contentItem, "CreatePlaylistBottomSheet")) !== null)
        tryCompare(sheet, "opened", true)
        compare(findChild(sheet.contentItem, "bottomSpace").visible, true)
    }

    function test_library_mobile_cover_and_five_tiles() {
        addHistory(8)
        const scene = open(libraryComponent, 900)
        loadedLibrary(scene, 8)
        const page = scene.screen.content
        compare(page.objectName, "MobileLibraryScreen")
        const cover = findChild(page, "_HeroContinueWatchingCover")
        compare(textOf(cover, "coverTitle"), "Title 1")
        compare(textOf(cover, "coverLabel"), "Movie")
        const tiles = children(page, "_HistoryListTile")
        compare(tiles.length, 5)
        compare(textOf(tiles[0], "historyLabel"), "Movie • 2001")
        compare(textOf(tiles[2], "historyLabel"), "TV Series • 2003")
        compare(children(page, "_PlaylistListTile").length, 3)
        compare(textOf(children(page, "_PlaylistListTile")[0], "playlistCount"), "0 items")
        mouseClick(cover)
        compare(resumed[0].id, 1)
        mouseClick(findChild(page, "downloadsButton"))
        compare(pushed[pushed.length - 1], "/downloads")
        mouseClick(findChild(page, "settingsButton"))
        compare(pushed[pushed.length - 1], "/library/settings")
    }

    function test_library_mobile_cover_labels() {
        fixture.addHistory({id: 1, mediaType: "tv", seasonNumber: 2, episodeNumber: 5})
        fixture.reload()
        const scene = open(libraryComponent, 900)
        loadedLibrary(scene, 1)
        const cover = findChild(scene.screen.content, "_HeroContinueWatchingCover")
        compare(textOf(cover, "coverLabel"), "S2 • E5")
        fixture.addHistory({id: 2, mediaType: "tv"})
        fixture.reload()
        tryCompare(scene.screen.face.history, "count", 2)
        tryCompare(findChild(cover, "coverLabel"), "text", "Series")
    }

    function test_library_television_twenty_five_titles() {
        addHistory(25)
        fixture.setTelevision(true)
        const scene = open(libraryComponent, 1280)
        loadedLibrary(scene, 25)
        const page = scene.screen.content
        compare(page.objectName, "TvLibraryScreen")
        compare(textOf(page, "historyBadgeText"), "25 History Items")
        compare(findChild(page, "tvContinueRow").count, 10)
        compare(findChild(page, "tvHistoryGrid").count, 20)
        const first = findChild(page, "tvContinueRow").itemAtIndex(0)
        tryVerify(() => first.DpadFocus.focused, 3000, "the first card takes the focus")
        keyClick(Qt.Key_Return)
        compare(resumed.length, 1)
        compare(resumed[0].id, 1)
        // A series without numbers: S1 E1 on the card, "TV Series" on the tile.
        compare(textOf(findChild(page, "tvContinueRow").itemAtIndex(2), "coverLabel"), "S4 E5")
    }

    // --- capped history lists --------------------------------------------------------------------------------

    // The shown cards of a capped list, in order: {item, title}; a card its view has not made yet is left out.
    function cappedCards(page, data) {
        const view = findChild(page, data.view)
        verify(view, data.view)
        const cards = []
        for (let i = 0; i < view.count; ++i) {
            const item = data.kind === "repeater" ? view.itemAt(i)
                       : data.kind === "grid" ? view.view.itemAtIndex(i) : view.itemAtIndex(i)
            if (item)
                cards.push({item: item, title: item.row.title})
        }
        return cards
    }

    function test_capped_history_lists_follow_inserts_removals_and_moves_data() {
        return [
            {tag: "desktop history grid", width: 1280, view: "historyGrid", kind: "grid", cap: 6},
            {tag: "mobile history list", width: 900, view: "historyTiles", kind: "repeater", cap: 5},
            {tag: "television row", width: 1280, view: "tvContinueRow", kind: "list", cap: 10, tv: true},
            {tag: "television grid", width: 1280, view: "tvHistoryGrid", kind: "grid", cap: 20, tv: true},
        ]
    }

    // The history changes while the page is open (the tab stays alive): the list keeps its cap, and only the
    // cards of titles that come or go are made or destroyed; the others, and the focus one of them holds, stay.
    function test_capped_history_lists_follow_inserts_removals_and_moves(data) {
        addHistory(data.cap + 3)
        fixture.setTelevision(data.tv === true)
        const scene = open(libraryComponent, data.width)
        loadedLibrary(scene, data.cap + 3)
        const page = scene.screen.content
        const view = findChild(page, data.view)
        const titles = n => Array.from({length: n}, (_, i) => "Title " + (i + 1))
        compare(view.count, data.cap)
        let before = cappedCards(page, data)
        verify(before.length >= 4, "cards made: " + before.length)
        compare(before.map(c => c.title), titles(data.cap).slice(0, before.length))
        // On a television the card of Title 4 holds the focus throughout.
        const focused = data.tv ? before[3].item : null
        if (focused) {
            verify(focused.DpadFocus.requestFocus())
            tryVerify(() => focused.DpadFocus.focused)
        }

        // A new title: it comes first, the last one goes, every other card stays.
        scene.screen.face.saveProgress(fixture.record({id: 100, title: "New Title", mediaType: "movie"}))
        tryCompare(scene.screen.face.history, "count", data.cap + 4)
        compare(view.count, data.cap, "cap after an insert")
        // A view makes the card of a new row when it lays itself out.
        tryVerify(() => cappedCards(page, data)[0].title === "New Title", 3000, "the new title's card is made")
        let after = cappedCards(page, data)
        compare(after[0].title, "New Title")
        compare(after.slice(1).map(c => c.title), titles(data.cap - 1).slice(0, after.length - 1))
        // (The first cards: a row makes and drops the cards at its far end as it scrolls.)
        for (let i = 1; i < 4; ++i)
            verify(after[i].item === before[i - 1].item, "the card of " + after[i].title + " was made again")

        // Two titles removed: the ones past the cap move up; the cards that stay are the same.
        before = after
        scene.screen.face.removeItem(2)
        scene.screen.face.removeItem(3)
        tryCompare(scene.screen.face.history, "count", data.cap + 2)
        compare(view.count, data.cap, "cap after two removals")
        tryVerify(() => cappedCards(page, data)[2].title === "Title 4", 3000, "the cards closed up")
        after = cappedCards(page, data)
        const expected = ["New Title", "Title 1"].concat(titles(data.cap + 1).slice(3))
        compare(after.map(c => c.title), expected.slice(0, after.length))
        for (const card of after.slice(0, 4)) {
            const old = before.find(c => c.title === card.title)
            if (old)
                verify(card.item === old.item, "the card of " + card.title + " was made again")
        }

        // A title of the list watched again: its card moves to the front, no card is made or destroyed.
        before = after
        scene.screen.face.saveProgress(fixture.record({id: 4, title: "Title 4", mediaType: "movie"}))
        tryVerify(() => cappedCards(page, data)[0].title === "Title 4", 5000, "the title watched again comes first")
        compare(view.count, data.cap, "cap after a move")
        after = cappedCards(page, data)
        compare(after.map(c => c.title), ["Title 4", "New Title", "Title 1"].concat(titles(data.cap + 1).slice(4))
                                         .slice(0, after.length))
        for (const card of after.slice(0, 4)) {
            const old = before.find(c => c.title === card.title)
            verify(old, card.title)
            verify(card.item === old.item, "the card of " + card.title + " was made again")
        }
        if (focused) {
            verify(after[0].item === focused)
            verify(focused.DpadFocus.focused, "the focused card kept the focus")
        }
    }

    // --- history -------------------------------------------------------------------------------------------

    function test_history_lists_every_title() {
        addHistory(200)
        const scene = open(historyComponent, 900)
        loadedLibrary(scene, 200)
        const list = findChild(scene.screen.content, "historyList")
        compare(list.count, 200)
        list.positionViewAtEnd()
        waitForRendering(list)
        const last = list.itemAtIndex(199)
        verify(last)
        compare(textOf(last, "historyTitle"), "Title 200")
    }

    function test_history_clear_all_confirmed_and_dismissed_data() {
        return [{tag: "desktop", width: 1280}, {tag: "mobile", width: 900}]
    }

    function test_history_clear_all_confirmed_and_dismissed(data) {
        addHistory(3)
        const scene = open(historyComponent, data.width)
        loadedLibrary(scene, 3)
        const page = scene.screen.content
        const clear = findChild(page, "clearHistory")
        verify(clear.visible)
        const dialog = scene.screen._showClearHistoryConfirmation()
        tryCompare(dialog, "opened", true)
        mouseClick(findChild(dialog.footer, "cancelClear"))
        tryCompare(dialog, "visible", false)
        // A tap outside closes it too; neither sends anything.
        scene.screen._showClearHistoryConfirmation()
        tryCompare(dialog, "opened", true)
        mouseClick(testCase, 5, 5)
        tryCompare(dialog, "visible", false)
        // Only to see that nothing is removed.
        wait(50)
        compare(fixture.storedHistory(), 3)
        compare(scene.screen.face.history.count, 3)

        mouseClick(clear)
        tryCompare(dialog, "opened", true)
        mouseClick(findChild(dialog.footer, "confirmClear"))
        tryCompare(scene.screen.face.history, "count", 0)
        compare(fixture.storedHistory(), 0)
        verify(findChild(page, "emptyHistory").visible)
        compare(clear.visible, false)
    }

    function test_history_television_panel_follows_focus_and_resets_after_a_reload() {
        addHistory(12)
        fixture.setTelevision(true)
        const scene = open(historyComponent, 1280)
        loadedLibrary(scene, 12)
        const page = scene.screen.content
        compare(page.objectName, "_TvWatchHistoryScreen")
        tryCompare(findChild(page, "panelTitle"), "text", "Title 1")
        const grid = findChild(page, "tvHistoryGrid")
        tryVerify(() => grid.itemAtIndex(0).DpadFocus.focused)
        keyClick(Qt.Key_Right)
        tryCompare(findChild(page, "panelTitle"), "text", "Title 2")
        compare(textOf(page, "panelOverview"), "Overview of title 2.")
        fixture.reload()
        tryCompare(findChild(page, "panelTitle"), "text", "Title 1")
        tryCompare(scene.screen.face, "status", LoadStatus.Loaded)
        verify(grid.itemAtIndex(1).DpadFocus.requestFocus())
        tryCompare(findChild(page, "panelTitle"), "text", "Title 2")
        keyClick(Qt.Key_Return)
        compare(pushed[pushed.length - 1], "/media/movie/2")

        // The chip opens the television confirmation; "Clear All" holds the focus when it opens; the holder
        // clears after it has closed.
        const chip = findChild(page, "clearHistory")
        verify(chip.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        const dialog = findChild(scene.screen, "tvClearHistoryDialog")
        verify(dialog)
        tryCompare(dialog, "opened", true)
        compare(findChild(scene.screen, "clearHistoryDialog").visible, false)
        tryVerify(() => findChild(dialog.contentItem, "tvConfirmClear").DpadFocus.focused)
        keyClick(Qt.Key_Return)
        tryCompare(scene.screen.face.history, "count", 0)
        verify(findChild(page, "emptyHistory").visible)
        compare(findChild(page, "panelTitle").visible, false)
    }

    // The television confirmation closes on Back and on Escape, clears nothing, and leaves the page where it is:
    // the next Back goes back.
    function test_history_television_clear_confirmation_closes_on_back_data() {
        return [{tag: "Back", key: Qt.Key_Back}, {tag: "Escape", key: Qt.Key_Escape}]
    }
    function test_history_television_clear_confirmation_closes_on_back(data) {
        addHistory(3)
        fixture.setTelevision(true)
        const scene = open(historyComponent, 1280)
        loadedLibrary(scene, 3)
        const page = scene.screen.content
        let backs = 0
        scene.backRequested.connect(() => backs += 1)
        verify(findChild(page, "clearHistory").DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        const dialog = findChild(scene.screen, "tvClearHistoryDialog")
        tryCompare(dialog, "opened", true)
        tryVerify(() => findChild(dialog.contentItem, "tvConfirmClear").DpadFocus.focused)
        keyClick(data.key)
        tryVerify(() => !dialog.visible, 2000, "the confirmation closes")
        compare(backs, 0)
        compare(scene.screen.face.history.count, 3)
        compare(fixture.storedHistory(), 3)
        tryVerify(() => findChild(page, "clearHistory").DpadFocus.focused, 2000, "the chip has the focus again")
        keyClick(data.key)
        compare(backs, 1)
    }

    // --- watchlist -----------------------------------------------------------------------------------------

    function addWatchlist() {
        fixture.addToWatchlist({id: 21, title: "Film A", mediaType: "movie", voteAverage: 0, popularity: 30,
                                posterPath: picture("p", 21), releaseDate: "2021-05-01"})
        fixture.addToWatchlist({id: 22, title: "Series B", mediaType: "tv", voteAverage: 8.2, popularity: 20,
                                posterPath: picture("p", 22)})
        fixture.addToWatchlist({id: 23, title: "Film C", mediaType: "movie", voteAverage: 6.5, popularity: 10,
                                posterPath: picture("p", 23), releaseDate: "2019"})
    }

    function choose(page, value, tv) {
        const chip = findChild(page, "filterChip_" + value)
        verify(chip)
        mouseClick(chip)
    }

    function test_watchlist_badge_and_filters_data() {
        return [{tag: "mobile", width: 900, badge: " Saved", card: "_WatchlistPosterCard"},
                {tag: "desktop", width: 1280, badge: " Saved Titles", card: "_DesktopWatchlistCard"}]
    }

    function test_watchlist_badge_and_filters(data) {
        addWatchlist()
        const scene = open(watchlistComponent, data.width)
        const page = scene.screen.content
        tryCompare(scene.screen.face.items, "count", 3)
        const grid = findChild(page, "watchlistGrid")
        tryCompare(grid, "count", 3)
        for (const [filter, count] of [["tv", 1], ["movie", 2], ["All", 3]]) {
            choose(page, filter)
            tryCompare(grid, "count", count)
            compare(textOf(page, "countBadgeText"), "3" + data.badge, filter)
        }
        waitForRendering(page)
        const cards = children(page, data.card)
        compare(textOf(cards[0], "tileRating"), "0.0 • 2021")
        compare(textOf(cards[1], "tileRating"), "8.2")
        mouseClick(cards[1], 20, 20)
        compare(pushed[pushed.length - 1], "/media/tv/22")
    }

    // A saved title without a name or a year, on every layout that shows saved titles.
    function test_saved_tile_of_an_untitled_undated_title_data() {
        return [{tag: "watchlist mobile", width: 900, card: "_WatchlistPosterCard", title: "Untitled", glyph: "bookmark"},
                {tag: "watchlist desktop", width: 1280, card: "_DesktopWatchlistCard", title: "Untitled", glyph: "bookmark"},
                {tag: "watchlist television", width: 1280, tv: true, card: "_TvWatchlistPosterTile_0", title: "", glyph: ""},
                {tag: "folder mobile", width: 900, folder: true, card: "_PlaylistPosterCard", title: "Untitled", glyph: "close"},
                {tag: "folder desktop", width: 1280, folder: true, card: "_DesktopPlaylistPosterCard", title: "Untitled",
                 glyph: "close"}]
    }

    function test_saved_tile_of_an_untitled_undated_title(data) {
        let scene
        if (data.folder) {
            fixture.addToFolder("2", fixture.record({id: 44, title: "", mediaType: "movie", voteAverage: 5}))
            fixture.reload()
            tryVerify(() => fixture.folder("2").itemCount === 1)
            scene = openFolder(data.width, fixture.folder("2"))
        } else {
            fixture.addToWatchlist({id: 44, title: "", mediaType: "movie", voteAverage: 5})
            if (data.tv)
                fixture.setTelevision(true)
            scene = open(watchlistComponent, data.width)
        }
        const page = scene.screen.content
        tryVerify(() => children(page, data.card).length === 1)
        const card = children(page, data.card)[0]
        compare(textOf(card, "tileTitle"), data.title)
        compare(textOf(card, "tileRating"), "5.0")
        const corner = findChild(card, "cornerButton")
        compare(corner.visible, data.glyph !== "")
        compare(corner.glyph, data.glyph)
        if (data.glyph === "")
            return
        // The corner button removes the title and opens nothing.
        mouseClick(corner)
        tryVerify(() => children(page, data.card).length === 0)
        compare(pushed.length, 0)
    }

    function test_watchlist_films_only_and_removing_the_last() {
        fixture.addToWatchlist({id: 31, title: "Only Film", mediaType: "movie"})
        const scene = open(watchlistComponent, 1280)
        const page = scene.screen.content
        tryCompare(scene.screen.face.items, "count", 1)
        choose(page, "tv")
        tryCompare(findChild(page, "noneOfFilter"), "visible", true)
        compare(textOf(page, "noneOfFilter"), "No saved series found.")
        verify(findChild(page, "filterChips").visible)
        choose(page, "All")
        waitForRendering(page)
        const corner = findChild(children(page, "_DesktopWatchlistCard")[0], "cornerButton")
        tryVerify(() => Clicks.landsOn(corner), 5000, "the corner button laid out and at rest")
        mouseClick(corner)
        tryCompare(scene.screen.face.items, "count", 0)
        verify(findChild(page, "emptyWatchlist").visible)
        compare(findChild(page, "filterChips").visible, false)
        compare(findChild(page, "countBadge").visible, false)
    }

    function test_watchlist_filter_survives_a_visit_elsewhere_and_resets_across_1000() {
        addWatchlist()
        const scene = open(watchlistComponent, 900)
        const page = scene.screen.content
        tryCompare(scene.screen.face.items, "count", 3)
        choose(page, "tv")
        // The kept-alive tab page is hidden while another tab shows.
        scene.visible = false
        wait(20)  // hidden for a moment; the checks below are that nothing changed
        scene.visible = true
        compare(scene.screen.content, page)
        compare(page._selectedFilter, "tv")
        scene.width = 1200
        scene.width = 900
        compare(scene.screen.content._selectedFilter, "All")
    }

    function test_watchlist_television_regions_restore_their_item() {
        addWatchlist()
        fixture.setTelevision(true)
        const scene = open(watchlistComponent, 1280)
        const page = scene.screen.content
        tryCompare(scene.screen.face.items, "count", 3)
        const grid = findChild(page, "watchlist_tv_grid")
        tryCompare(grid, "count", 3)
        waitForRendering(page)
        const series = findChild(page, "filterChip_tv")
        verify(series.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        tryCompare(grid, "count", 1)
        keyClick(Qt.Key_Down)
        const tile = grid.view.itemAtIndex(0)
        tryVerify(() => tile.DpadFocus.focused, 2000, "down enters the grid")
        keyClick(Qt.Key_Up)
        tryVerify(() => series.DpadFocus.focused, 2000, "the chips region restores the chosen chip")
        keyClick(Qt.Key_Down)
        tryVerify(() => tile.DpadFocus.focused, 2000, "the grid restores its tile")
        keyClick(Qt.Key_Return)
        compare(pushed[pushed.length - 1], "/media/tv/22")
    }

    // --- folder page ---------------------------------------------------------------------------------------

    function test_folder_empty_has_no_badge_and_no_chips() {
        const scene = openFolder(1280, fixture.folder("1"))
        const page = scene.screen.content
        tryCompare(scene.screen.face.library, "status", LoadStatus.Loaded)
        compare(textOf(page, "folderTitle"), "Weekend Binge")
        compare(findChild(page, "countBadge").visible, false)
        compare(findChild(page, "filterChips").visible, false)
        verify(findChild(page, "emptyFolder").visible)
    }

    function test_folder_filters_removal_and_deletion_elsewhere_data() {
        return [{tag: "mobile", width: 900, badge: " Saved", card: "_PlaylistPosterCard"},
                {tag: "desktop", width: 1280, badge: " Saved Titles", card: "_DesktopPlaylistPosterCard"}]
    }

    function test_folder_filters_removal_and_deletion_elsewhere(data) {
        fixture.addToFolder("2", fixture.record({id: 41, title: "F1", mediaType: "movie", voteAverage: 7.4}))
        fixture.addToFolder("2", fixture.record({id: 42, title: "S1", mediaType: "tv", releaseDate: "2012-01-01"}))
        fixture.addToFolder("2", fixture.record({id: 43, title: "F2", mediaType: "movie"}))
        fixture.reload()
        tryVerify(() => fixture.folder("2").itemCount === 3)
        const scene = openFolder(data.width, fixture.folder("2"))
        const page = scene.screen.content
        tryCompare(scene.screen.face.library, "status", LoadStatus.Loaded)
        const grid = findChild(page, "folderGrid")
        tryCompare(grid, "count", 3)
        for (const [filter, count] of [["tv", 1], ["movie", 2], ["All", 3]]) {
            choose(page, filter)
            tryCompare(grid, "count", count)
            compare(textOf(page, "countBadgeText"), "3" + data.badge)
        }
        waitForRendering(page)
        let cards = children(page, data.card)
        compare(textOf(cards[0], "tileRating"), "7.4")
        compare(textOf(cards[1], "tileRating"), "0.0 • 2012")
        mouseClick(cards[1], 20, 20)
        compare(pushed[pushed.length - 1], "/media/tv/42")

        for (let left = 2; left >= 0; --left) {
            cards = children(page, data.card)
            mouseClick(findChild(cards[0], "cornerButton"))
            tryCompare(grid, "count", left)
            // Only the removed card goes; the others stay as they were.
            tryVerify(() => children(page, data.card).length === left)
            compare(children(page, data.card).filter(c => cards.indexOf(c) < 0).length, 0)
        }
        verify(findChild(page, "emptyFolder").visible)
        compare(findChild(page, "filterChips").visible, false)

        // Deleted elsewhere: the route's copy stays on screen.
        scene.screen.face.library.deletePlaylist("2")
        tryVerify(() => fixture.storedFolders().length === 2)
        tryCompare(scene.screen.face.library.playlists, "count", 2)
        compare(textOf(page, "folderTitle"), "Sci-Fi Masterpieces")
        compare(findChild(page, "folderGrid").count, 3)
    }

    // --- screenshots ---------------------------------------------------------------------------------------

    // Saves the grab of `item` once it draws `texts` (ShotFacts.faults) and checks that the pictures it shows
    // whole show what the server sent.
    function saveShot(item, file, texts) {
        const shot = {image: undefined}
        let fault = ""
        for (let attempt = 0; attempt < 50; ++attempt) {
            shot.image = undefined
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts)
            if (fault === "")
                break
        }
        compare(fault, "", file)
        verify(ShotFacts.save(shot.image, "artifacts/" + file), "could not save artifacts/" + file
               + " (run from the build folder)")
        // Square pictures, and rounded ones (whose own picture is drawn through a mask). The very wide cards of a
        // narrow window crop their picture to its middle, which has no plain part to compare.
        const pictures = children(item, "picture").concat(children(item, "posterImage"))
                                                  .filter(p => p.url !== "" && ShotFacts.shownWhole(p, item)
                                                          && p.width < p.height * 3)
        verify(pictures.length > 0, "no picture shown whole in " + file)
        for (const picture of pictures)
            compare(ShotFacts.pictureFaults(shot.image, picture, item), "", file)
    }

    // Waits until every picture of that view has loaded and faded in: square ones, and the posters of the saved
    // titles' tiles (rounded: their own picture is hidden behind the mask).
    function waitForPictures(root) {
        const statusOf = p => p.objectName === "posterImage" ? findChild(p, "picture").status : p.status
        tryVerify(() => {
            const pictures = children(root, "picture").concat(children(root, "posterImage"))
            return pictures.length > 0 && pictures.every(p => statusOf(p) === Image.Ready || p.url === "")
        }, 10000, "pictures load")
        tryVerify(() => ShotFacts.picturesInFlight(root).length === 0, 10000, "pictures fade in")
        waitForRendering(root)
    }

    function shootLibraryPages(width, suffix) {
        addHistory(9)
        const library = open(libraryComponent, width)
        loadedLibrary(library, 9)
        waitForPictures(library.screen.content)
        saveShot(library, "library_" + suffix + ".png",
                 ["Library", "Continue Watching", "Watch History", "Title 1", "Overview of title 1."])
        library.destroy()
        const history = open(historyComponent, width)
        loadedLibrary(history, 9)
        waitForPictures(history.screen.content)
        saveShot(history, "history_" + suffix + ".png", ["Watch History", "Title 1", "Overview of title 1."])
        history.destroy()
        addWatchlist()
        const watchlist = open(watchlistComponent, width)
        tryCompare(watchlist.screen.face.items, "count", 3)
        waitForPictures(watchlist.screen.content)
        saveShot(watchlist, "watchlist_" + suffix + ".png", ["Watchlist", "Film A", "Series B", "Film C"])
        watchlist.destroy()
    }

    function test_zz_screenshots_desktop() {
        shootLibraryPages(1280, "desktop")
        for (let i = 1; i <= 7; ++i)
            fixture.addToFolder("3", fixture.record({id: 60 + i, title: "Folder title " + i, voteAverage: 6 + i / 3,
                                                     mediaType: i % 2 ? "movie" : "tv", releaseDate: "201" + i,
                                                     posterPath: picture("p", 60 + i)}))
        fixture.reload()
        tryVerify(() => fixture.folder("3").itemCount === 7)
        const folder = openFolder(1280, fixture.folder("3"))
        tryCompare(findChild(folder.screen.content, "folderGrid"), "count", 7)
        waitForPictures(folder.screen.content)
        saveShot(folder, "playlist_details_desktop.png", ["Blockbuster Action", "Folder title 1"])
    }

    function test_zz_screenshots_mobile() {
        shootLibraryPages(900, "mobile")
        for (let i = 1; i <= 5; ++i)
            fixture.addToFolder("3", fixture.record({id: 60 + i, title: "Folder title " + i, voteAverage: 6 + i / 3,
                                                     mediaType: i % 2 ? "movie" : "tv", releaseDate: "201" + i,
                                                     posterPath: picture("p", 60 + i)}))
        fixture.reload()
        tryVerify(() => fixture.folder("3").itemCount === 5)
        const folder = openFolder(900, fixture.folder("3"))
        tryCompare(findChild(folder.screen.content, "folderGrid"), "count", 5)
        waitForPictures(folder.screen.content)
        saveShot(folder, "playlist_details_mobile.png", ["Blockbuster Action", "Folder title 1"])
    }

    function test_zz_screenshots_tv() {
        fixture.setTelevision(true)
        shootLibraryPages(1280, "tv")
    }
}
