import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The watchlist-and-folders and create-folder sheets over the real application-wide library holder on
// temporary boxes: folder membership by id, the watchlist row's own flag and callback, the folder name rules,
// the library screens' bottom space, and "New Folder" leading to a folder made without the title.
TestCase {
    id: testCase
    name: "LibrarySheets"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var fixture: null
    property int toggles: 0

    Component {
        id: fixtureComponent
        LibrarySheetsFixture {}
    }

    function init() {
        toggles = 0
        fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.start()
    }

    function cleanup() {
        for (const name of ["WatchlistAndFoldersBottomSheet", "CreatePlaylistBottomSheet"]) {
            const sheet = openSheet(name)
            if (sheet)
                sheet.close()
        }
        tryVerify(() => !openSheet("WatchlistAndFoldersBottomSheet") && !openSheet("CreatePlaylistBottomSheet"))
    }

    // The open sheet of that name over this window, or null.
    function openSheet(name) {
        const found = findChild(testCase.Window.window.contentItem, name)
        return found && found.visible ? found : null
    }

    function showFolders(media, inWatchlist) {
        const sheet = WatchlistAndFoldersBottomSheet.open(testCase, inWatchlist, media, () => { testCase.toggles += 1 })
        verify(sheet)
        tryCompare(sheet, "opened", true)
        return sheet
    }

    function folderRow(sheet, index) {
        const row = findChild(sheet.contentItem, "folderRow_" + index)
        verify(row, "folder row " + index)
        return row
    }

    function waitForFolders(sheet, count) {
        const list = findChild(sheet.contentItem, "folderList")
        tryCompare(list, "count", count)
        waitForRendering(list)
        return list
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c)
    }

    function test_a_title_in_two_folders_marks_two_rows_and_a_tap_unmarks_one() {
        const media = fixture.title(42, "Dune")
        fixture.addToFolder("1", media)
        fixture.addToFolder("3", media)
        fixture.addToFolder("3", fixture.title(7, "Alien"))
        fixture.reload()
        const sheet = showFolders(media, false)
        waitForFolders(sheet, 3)
        tryCompare(findChild(folderRow(sheet, 0), "folderCheck"), "checked", true)
        compare(findChild(folderRow(sheet, 1), "folderCheck").checked, false)
        compare(findChild(folderRow(sheet, 2), "folderCheck").checked, true)
        compare(findChild(folderRow(sheet, 0), "folderCount").text, "1 items")
        compare(findChild(folderRow(sheet, 2), "folderCount").text, "2 items")
        compare(findChild(folderRow(sheet, 1), "folderTitle").text, "Sci-Fi Masterpieces")

        const states = fixture.libraryStates()
        mouseClick(folderRow(sheet, 0))
        // The row changes with the holder's next state; the sheet stays open.
        tryVerify(() => fixture.libraryStates() > states)
        tryCompare(findChild(folderRow(sheet, 0), "folderCheck"), "checked", false)
        compare(findChild(folderRow(sheet, 0), "folderCount").text, "0 items")
        compare(findChild(folderRow(sheet, 2), "folderCheck").checked, true)
        verify(sheet.opened)
        compare(fixture.storedFolders(), ["Weekend Binge|local_activity|", "Sci-Fi Masterpieces|rocket_launch|",
                                          "Blockbuster Action|flash_on|42,7"])
    }

    function test_watchlist_row_and_switch_flip_together_one_callback_per_tap() {
        const sheet = showFolders(fixture.title(5, "Heat"), false)
        const row = findChild(sheet.contentItem, "watchlistRow")
        const toggle = findChild(sheet.contentItem, "watchlistSwitch")
        const subtitle = findChild(sheet.contentItem, "watchlistSubtitle")
        compare(toggle.checked, false)
        compare(subtitle.text, "Add to main Watchlist")
        compare(findChild(sheet.contentItem, "watchlistIcon").text, "bookmark_border")

        mouseClick(row, 40, row.height / 2)
        compare(testCase.toggles, 1)
        compare(toggle.checked, true)
        compare(subtitle.text, "Saved to your Watchlist")
        compare(findChild(sheet.contentItem, "watchlistIcon").text, "bookmark")

        mouseClick(toggle)
        compare(testCase.toggles, 2)
        compare(toggle.checked, false)
        compare(subtitle.text, "Add to main Watchlist")

        mouseClick(toggle)
        mouseClick(row, 40, row.height / 2)
        compare(testCase.toggles, 4)
        compare(toggle.checked, false)
        compare(sheet.currentInWatchlist, false)
    }

    function test_a_sheet_opened_in_the_watchlist_starts_marked() {
        const sheet = showFolders(fixture.title(5, "Heat"), true)
        compare(findChild(sheet.contentItem, "watchlistSwitch").checked, true)
        compare(findChild(sheet.contentItem, "watchlistSubtitle").text, "Saved to your Watchlist")
        compare(testCase.toggles, 0)
    }

    function test_no_folders_reads_as_a_line_of_text() {
        fixture.addUnreadableFolder()
        fixture.reload()
        const sheet = showFolders(fixture.title(5, "Heat"), false)
        const empty = findChild(sheet.contentItem, "noFolders")
        tryCompare(empty, "visible", true)
        compare(empty.text, "No custom folders created yet.")
        compare(findChild(sheet.contentItem, "folderList").visible, false)
    }

    function test_a_list_that_scrolls_within_the_window() {
        for (let i = 0; i < 20; ++i)
            fixture.createFolder("Folder " + i, "favorite")
        fixture.reload()
        const sheet = showFolders(fixture.title(5, "Heat"), false)
        const list = waitForFolders(sheet, 23)
        verify(sheet.height <= testCase.height)
        verify(list.interactive)
        verify(list.contentHeight > list.height)
        compare(findChild(folderRow(sheet, 5), "folderIcon").text, "favorite")
        compare(findChild(folderRow(sheet, 0), "folderIcon").text, "local_activity")
    }

    function test_folder_icon_names_outside_the_six_show_the_folder() {
        const icon = createTemporaryQmlObject("import Zentaphor; FolderIcon {}", testCase)
        const table = [["folder_rounded", "folder"], ["local_activity", "local_activity"],
                       ["rocket_launch", "rocket_launch"], ["flash_on", "flash_on"], ["favorite", "favorite"],
                       ["bookmark", "bookmark"], ["star", "folder"], ["", "folder"]]
        for (const [name, glyph] of table) {
            icon.iconName = name
            compare(icon.text, glyph, name)
        }
    }

    function test_create_needs_a_trimmed_name_and_defaults_to_the_folder_icon() {
        const sheet = CreatePlaylistBottomSheet.open(testCase, true)
        tryCompare(sheet, "opened", true)
        const field = findChild(sheet.contentItem, "nameField")
        const button = findChild(sheet.contentItem, "createButton")
        tryCompare(field, "activeFocus", true)
        compare(field.placeholderText, "Folder Name (e.g., Weekend Binge)")
        compare(button.enabled, false)
        typeText("   ")
        compare(button.enabled, false)
        mouseClick(button)
        verify(sheet.opened)
        field.clear()
        typeText("  Foo  ")
        compare(button.enabled, true)
        mouseClick(button)
        tryVerify(() => !openSheet("CreatePlaylistBottomSheet"))
        tryVerify(() => fixture.storedFolders().length === 4)
        compare(fixture.storedFolders(), ["Weekend Binge|local_activity|", "Foo|folder_rounded|",
                                          "Sci-Fi Masterpieces|rocket_launch|", "Blockbuster Action|flash_on|"])
    }

    function test_a_chosen_icon_goes_with_the_folder() {
        const sheet = CreatePlaylistBottomSheet.open(testCase, false)
        tryCompare(sheet, "opened", true)
        for (const name of ["folder_rounded", "local_activity", "rocket_launch", "flash_on", "favorite", "bookmark"])
            verify(findChild(sheet.contentItem, "iconOption_" + name), name)
        mouseClick(findChild(sheet.contentItem, "iconOption_favorite"))
        compare(sheet.selectedIconName, "favorite")
        typeText("Date Night")
        mouseClick(findChild(sheet.contentItem, "createButton"))
        tryVerify(() => fixture.storedFolders().indexOf("Date Night|favorite|") >= 0)
    }

    function test_the_bottom_space_only_with_bottom_padding() {
        const plain = CreatePlaylistBottomSheet.open(testCase, false)
        tryCompare(plain, "opened", true)
        const plainHeight = plain.height
        compare(findChild(plain.contentItem, "bottomSpace").visible, false)
        plain.close()
        tryVerify(() => !openSheet("CreatePlaylistBottomSheet"))

        const padded = CreatePlaylistBottomSheet.open(testCase, true)
        tryCompare(padded, "opened", true)
        const space = findChild(padded.contentItem, "bottomSpace")
        compare(space.visible, true)
        compare(space.height, 100)
        compare(padded.height - plainHeight, 100 + 18)  // the space and the column's spacing above it
        const button = findChild(padded.contentItem, "createButton")
        const buttonBottom = button.mapToItem(padded.contentItem, 0, button.height).y
        compare(space.mapToItem(padded.contentItem, 0, 0).y - buttonBottom, 18)
    }

    function test_new_folder_then_create_makes_the_folder_without_the_title() {
        const media = fixture.title(42, "Dune")
        const sheet = showFolders(media, false)
        waitForFolders(sheet, 3)
        mouseClick(findChild(sheet.contentItem, "newFolderButton"))
        tryVerify(() => !openSheet("WatchlistAndFoldersBottomSheet"))
        tryVerify(() => openSheet("CreatePlaylistBottomSheet") !== null)
        const create = openSheet("CreatePlaylistBottomSheet")
        tryCompare(create, "opened", true)
        compare(findChild(create.contentItem, "bottomSpace").visible, false)
        tryCompare(findChild(create.contentItem, "nameField"), "activeFocus", true)
        typeText("Later")
        mouseClick(findChild(create.contentItem, "createButton"))
        tryVerify(() => fixture.storedFolders().indexOf("Later|folder_rounded|") >= 0)
        compare(fixture.storedFolders().filter(f => f.endsWith("42")).length, 0)
    }

    // Whether the picture's pixel at (x, y) of `item` (default its centre) has the colour `expected`.
    function pixelHas(image, item, expected, x, y) {
        const p = item.mapToItem(testCase.Window.window.contentItem, x ?? item.width / 2, y ?? item.height / 2)
        const c = image.pixel(Math.round(p.x), Math.round(p.y))
        const e = Qt.color(expected)
        return Math.abs(c.r - e.r) < 0.02 && Math.abs(c.g - e.g) < 0.02 && Math.abs(c.b - e.b) < 0.02
    }

    // Grabs `item` until the picture draws `texts` (ShotFacts.faults) and saves it as `file`.
    function save(item, file, texts) {
        const path = fixture.artifactsDir + "/" + file
        let fault = ""
        for (let attempt = 0; attempt < 50; ++attempt) {
            const shot = {image: undefined}
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 3000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, path), "saved " + path)
                return
            }
        }
        compare(fault, "", file)
    }

    function test_screenshots_of_both_sheets() {
        const media = fixture.title(42, "Dune")
        fixture.addToFolder("1", media)
        fixture.addToFolder("3", media)
        fixture.addToFolder("3", fixture.title(7, "Alien"))
        fixture.createFolder("Late Night <b>Picks</b>", "favorite")
        fixture.reload()
        const sheet = showFolders(media, true)
        waitForFolders(sheet, 4)
        tryCompare(findChild(folderRow(sheet, 0), "folderCheck"), "checked", true)
        compare(findChild(folderRow(sheet, 1), "folderTitle").text, "Late Night <b>Picks</b>")
        // Inside the check circle, above its check mark; grabbed again until the rows' colour animations have ended.
        let folders = null
        tryVerify(() => {
            folders = grabImage(testCase.Window.window.contentItem)
            return pixelHas(folders, findChild(folderRow(sheet, 0), "folderCheck"), AppTheme.primary, 12, 3)
                && pixelHas(folders, findChild(folderRow(sheet, 3), "folderCheck"), AppTheme.primary, 12, 3)
        }, 3000, "marked")
        verify(!pixelHas(folders, findChild(folderRow(sheet, 1), "folderCheck"), AppTheme.primary, 12, 3), "unmarked")
        verify(pixelHas(folders, findChild(folderRow(sheet, 3), "folderCheck"), AppTheme.primary, 12, 3), "marked")
        verify(pixelHas(folders, findChild(sheet.contentItem, "switchKnob"), AppTheme.onPrimary), "switch on")
        save(testCase.Window.window.contentItem, "library_sheet_folders.png",
             ["Late Night <b>Picks</b>", findChild(folderRow(sheet, 0), "folderTitle").text])
        sheet.close()
        tryVerify(() => !openSheet("WatchlistAndFoldersBottomSheet"))

        const create = CreatePlaylistBottomSheet.open(testCase, true)
        tryCompare(create, "opened", true)
        tryCompare(findChild(create.contentItem, "nameField"), "activeFocus", true)
        typeText("Weekend Picks")
        const chosen = findChild(create.contentItem, "iconOption_rocket_launch")
        const other = findChild(create.contentItem, "iconOption_folder_rounded")
        mouseClick(chosen)
        tryCompare(chosen, "selected", true)
        // Grabbed again until the tile's colour animation has ended.
        let picture = null
        tryVerify(() => {
            picture = grabImage(testCase.Window.window.contentItem)
            return pixelHas(picture, chosen, AppTheme.primary, chosen.width / 2, 6)
        }, 3000, "the chosen tile has the accent fill")
        verify(!pixelHas(picture, other, AppTheme.primary, other.width / 2, 6), "the others do not")
        compare(findChild(create.contentItem, "nameField").text, "Weekend Picks")
        verify(findChild(create.contentItem, "createButton").enabled)
        save(testCase.Window.window.contentItem, "library_sheet_create.png",
             ["Create Custom Folder", "Weekend Picks", "Create Folder"])
    }
}
