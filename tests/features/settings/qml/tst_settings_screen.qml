import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorSettingsTest

// The settings page and its sheets over the real settings holder and the application's own folders (private
// temporary ones here): rows and values, the pickers, the accent sheet, the version, the storage total and the
// storage manager.
TestCase {
    id: testCase
    name: "SettingsScreen"
    when: windowShown
    width: 800
    height: 900
    visible: true

    Component { id: fixtureComponent; SettingsFixture {} }
    Component { id: screenComponent; SettingsScreen { width: 800; height: 900 } }
    Component { id: focusRootComponent; FocusRoot { width: 800; height: 900 } }

    property SettingsFixture fixture: null
    property SettingsScreen page: null

    function init() {
        fixture = createTemporaryObject(fixtureComponent, testCase)
        page = createTemporaryObject(screenComponent, testCase, {face: fixture.makePageFace()})
        tryCompare(page.face, "storageText", "0 B")
    }

    function cleanup() {
        if (page && page.openSheet) {
            page.openSheet.close()
            tryVerify(() => !page.openSheet, 2000, "the sheet closed")
        }
    }

    function find(parent, name) {
        if (!parent)
            return null
        const children = parent.children !== undefined ? parent.children : []
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.objectName === name)
                return child
            const inner = find(child, name)
            if (inner)
                return inner
        }
        if (parent.contentItem && parent.contentItem !== parent && parent.contentItem.parent !== parent) {
            const inContent = find(parent.contentItem, name)
            if (inContent)
                return inContent
        }
        return null
    }

    function findAll(parent, prefix, into) {
        const found = into || []
        const children = parent.children !== undefined ? parent.children : []
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName.startsWith(prefix))
                found.push(children[i])
            findAll(children[i], prefix, found)
        }
        return found
    }

    function valueText(name) { return find(find(page, name), name + "Value") }
    function rowValue(name) { return valueText(name).text }

    function tap(item) {
        verify(item, "an item to tap")
        mouseClick(item)
    }

    function openedSheet() {
        tryVerify(() => page.openSheet !== null && page.openSheet.opened, 3000, "a sheet opened")
        return page.openSheet
    }

    function options(sheet) {
        const rows = findAll(sheet.contentItem, "pickerOption_")
        rows.sort((a, b) => a.y - b.y)
        return rows
    }

    function optionName(row) { return find(row, "optionName").text }

    // Whether the pixel of the window's picture at the centre of `item` has the colour `expected`.
    function pixelHas(image, item, expected, dx, dy) {
        const p = item.mapToItem(testCase.Window.window.contentItem, dx ?? item.width / 2, dy ?? item.height / 2)
        const c = image.pixel(Math.round(p.x), Math.round(p.y))
        const e = Qt.color(expected)
        return Math.abs(c.r - e.r) < 0.03 && Math.abs(c.g - e.g) < 0.03 && Math.abs(c.b - e.b) < 0.03
    }

    function saveShot(file) {
        let saved = false
        testCase.Window.window.contentItem.grabToImage(result => { saved = result.saveToFile("artifacts/" + file) })
        tryVerify(() => saved, 5000, "could not save artifacts/" + file + " (run from the build folder)")
    }

    // --- the page ----------------------------------------------------------------------------------------------

    function test_sections_rows_and_their_values() {
        compare(find(page, "screenTitle").text, "Settings")
        compare(find(page, "appearanceHeader").text, "APPEARANCE")
        compare(find(page, "storageHeader").text, "STORAGE & PRIVACY")
        compare(find(page, "aboutHeader").text, "ABOUT")
        const rows = [["themeRow", "Theme", "Dark", true], ["accentColorRow", "Accent Color", "Neon Green", true],
                      ["manageStorageRow", "Manage Storage", "0 B", true],
                      ["autoDeleteRow", "Auto-Delete History", "Never", true], ["versionRow", "Version", "1.0.0", false]]
        for (const [name, title, value, chevron] of rows) {
            const row = find(page, name)
            compare(find(row, "rowTitle").text, title)
            compare(rowValue(name), value, name)
            compare(find(row, "rowChevron").visible, chevron, name)
        }
    }

    function test_the_version_row_shows_the_package_information_once_it_answers() {
        compare(rowValue("versionRow"), "1.0.0")
        tryCompare(fixture, "appInfoRequests", 1)
        fixture.answerAppInfo()
        tryCompare(valueText("versionRow"), "text", "v1.0.0 (1)")
        // The row has no action.
        tap(find(page, "versionRow"))
        // Only to see that no sheet opens.
        wait(50)
        compare(page.openSheet, null)
    }

    function test_the_storage_text_is_calculating_until_the_first_total() {
        const state = fixture.makePageFace()
        compare(state.storageText, "Calculating...")
        tryCompare(state, "storageText", "0 B")
    }

    function test_the_total_counts_temporary_cache_download_folders_and_media() {
        fixture.writeFile(fixture.tempPath + "/a.bin", 1024)
        fixture.writeFile(fixture.cachePath + "/network_images/b.bin", 1024)
        fixture.writeFile(fixture.documentsPath + "/download_7/c.bin", 1024)
        fixture.writeFile(fixture.mediaPath + "/Film_1080p.mp4", 1024)
        fixture.writeFile(fixture.documentsPath + "/library_box.hive", 4096)  // not storage the screen counts
        const state = fixture.makePageFace()
        tryCompare(state, "storageText", "4.0 KB")
    }

    // --- pickers -----------------------------------------------------------------------------------------------

    function test_pickers_data() {
        return [
            {tag: "theme", row: "themeRow", title: "Choose Theme", options: ["Dark", "Light", "System Default"],
             current: "Dark", pick: "Light", field: "theme"},
            {tag: "auto-delete", row: "autoDeleteRow", title: "Auto-Delete Watch History",
             options: ["Never", "After 30 Days", "After 90 Days"], current: "Never", pick: "After 90 Days",
             field: "autoDelete"},
        ]
    }

    function test_pickers(data) {
        tap(find(page, data.row))
        let sheet = openedSheet()
        compare(find(sheet.contentItem, "pickerTitle").text, data.title)
        const rows = options(sheet)
        compare(rows.map(optionName), data.options)
        for (const row of rows)
            compare(find(row, "checkMark").visible, optionName(row) === data.current, optionName(row))

        // The current value is sent again, and the sheet closes.
        const before = fixture.settingsStates
        tap(rows[data.options.indexOf(data.current)])
        tryCompare(fixture, "settingsStates", before + 1)
        tryVerify(() => page.openSheet === null, 3000, "the sheet closed")
        compare(fixture[data.field], data.current)

        tap(find(page, data.row))
        sheet = openedSheet()
        tap(options(sheet)[data.options.indexOf(data.pick)])
        tryCompare(fixture, data.field, data.pick)
        tryVerify(() => page.openSheet === null, 3000, "the sheet closed")
        tryCompare(valueText(data.row), "text", data.pick)
    }

    // With the keyboard: the arrows reach an option and Return picks it, as a tap does.
    function test_a_picker_option_is_picked_from_the_keyboard() {
        const root = createTemporaryObject(focusRootComponent, testCase)
        tap(find(page, "themeRow"))
        const rows = options(openedSheet())
        for (let i = 0; i < 6 && root.currentItem !== rows[1]; ++i)
            keyClick(Qt.Key_Down)
        compare(root.currentItem, rows[1], "the arrows reach \"Light\"")
        keyClick(Qt.Key_Return)
        tryCompare(fixture, "theme", "Light")
        tryVerify(() => page.openSheet === null, 3000, "the sheet closed")
    }

    function test_the_accent_sheet_lists_the_table_in_order_and_repaints_the_page_in_place() {
        tap(find(page, "accentColorRow"))
        const sheet = openedSheet()
        compare(find(sheet.contentItem, "pickerTitle").text, "Accent Color")
        const rows = options(sheet)
        compare(rows.map(optionName), ["Neon Green", "Vibrant Orange", "Ocean Blue", "Amethyst Purple", "Crimson Red",
                                       "Golden Yellow"])
        const table = page.settings.accentColors
        for (let i = 0; i < rows.length; ++i) {
            compare(find(rows[i], "accentDot").color, table[i].color, optionName(rows[i]))
            compare(find(rows[i], "checkMark").visible, i === 0)
        }
        const header = find(page, "appearanceHeader")
        tap(rows[2])
        tryCompare(fixture, "accentColorName", "Ocean Blue")
        tryVerify(() => page.openSheet === null, 3000, "the sheet closed")
        // The same page, drawn in the new accent.
        compare(find(page, "appearanceHeader"), header)
        compare(AppTheme.primary, table[2].color)
        compare(header.color, table[2].color)
        compare(rowValue("accentColorRow"), "Ocean Blue")
    }

    function test_the_current_accent_is_sent_again() {
        tap(find(page, "accentColorRow"))
        const before = fixture.settingsStates
        tap(options(openedSheet())[0])
        tryCompare(fixture, "settingsStates", before + 1)
        compare(fixture.accentColorName, "Neon Green")
    }

    function test_a_light_theme_repaints_the_open_page() {
        const background = String(AppTheme.background)
        tap(find(page, "themeRow"))
        tap(options(openedSheet())[1])
        tryCompare(AppTheme, "dark", false)
        verify(String(AppTheme.background) !== background, background)
        compare(find(page, "screenTitle").color, AppTheme.textPrimary)
    }

    // --- the storage manager -----------------------------------------------------------------------------------

    function openStorageManager() {
        tap(find(page, "manageStorageRow"))
        const sheet = openedSheet()
        compare(sheet.objectName, "_StorageManagerBottomSheet")
        tryCompare(sheet.face, "calculating", false)
        return sheet
    }

    function row(sheet, name) { return find(sheet.contentItem, name) }

    function test_the_total_is_measured_again_after_the_sheet_closes() {
        const sheet = openStorageManager()
        fixture.writeFile(fixture.cachePath + "/late.bin", 2048)
        // The old text stays while the sheet is open (only to see that it does not change).
        wait(50)
        compare(rowValue("manageStorageRow"), "0 B")
        sheet.close()
        tryCompare(valueText("manageStorageRow"), "text", "2.0 KB")
    }

    function test_empty_folders_show_zero_and_disable_clear() {
        const sheet = openStorageManager()
        compare(find(sheet.contentItem, "sheetTitle").text, "Storage Management")
        const cache = row(sheet, "appCacheRow")
        compare(find(cache, "rowTitle").text, "App Cache")
        compare(find(cache, "rowDescription").text, "Temporary files, network images, and streaming buffer.")
        compare(find(cache, "rowFigure").text, "0 B")
        compare(find(cache, "clearButton").enabled, false)
        const media = row(sheet, "downloadedMediaRow")
        compare(find(media, "rowFigure").text, "0 B")
        compare(find(media, "rowDescription").text, "0 items saved for offline playback.")
        compare(find(media, "clearButton").enabled, false)
    }

    function test_a_stray_media_file_without_records_counts_as_orphaned() {
        fixture.writeFile(fixture.mediaPath + "/Stray_720p.mp4", 1536)
        const sheet = openStorageManager()
        const media = row(sheet, "downloadedMediaRow")
        compare(find(media, "rowFigure").text, "1.5 KB")
        compare(find(media, "rowDescription").text, "0 items saved (Contains incomplete/orphaned files).")
        verify(find(media, "clearButton").enabled)
    }

    function test_clearing_the_cache_keeps_nothing_but_files_in_use_and_says_so() {
        fixture.writeFile(fixture.cachePath + "/mpv/demux.cache", 4096)
        fixture.writeFile(fixture.tempPath + "/scratch.bin", 1024)
        const sheet = openStorageManager()
        const cache = row(sheet, "appCacheRow")
        compare(find(cache, "rowFigure").text, "5.0 KB")
        tap(find(cache, "clearButton"))
        tryCompare(sheet.face, "clearingCache", false)
        verify(!fixture.exists(fixture.cachePath + "/mpv/demux.cache"))
        compare(fixture.filesIn(fixture.tempPath), [])
        // What stays is what the image cache holds open: its index.
        for (const name of fixture.filesIn(fixture.cachePath + "/network_images"))
            verify(name.startsWith("index.sqlite"), name)
        compare(find(cache, "rowFigure").text, sheet.face.cacheText)
        tryCompare(page.messages, "visible", true)
        compare(page.messages.message, "App cache cleared successfully.")
    }

    function test_cancel_in_the_delete_dialog_changes_nothing() {
        const file = fixture.mediaPath + "/Stray_720p.mp4"
        fixture.writeFile(file, 100)
        const sheet = openStorageManager()
        tap(find(row(sheet, "downloadedMediaRow"), "clearButton"))
        const dialog = sheet.deleteDialog
        tryCompare(dialog, "opened", true)
        compare(dialog.header.text, "Delete All Downloads?")
        compare(dialog.contentItem.text,
                "This will remove all downloaded media and orphaned files from your device. This action cannot be undone.")
        tap(find(dialog.footer, "cancelButton"))
        tryCompare(dialog, "visible", false)
        // Only to see that nothing is deleted.
        wait(50)
        verify(fixture.exists(file))
        compare(sheet.face.clearingDownloads, false)
        compare(find(row(sheet, "downloadedMediaRow"), "rowFigure").text, "100.0 B")
    }

    function test_finished_downloads_data() {
        return [
            {tag: "one", sizes: [1536], figure: "1.5 KB", text: "1 item saved for offline playback."},
            {tag: "two", sizes: [1024, 2048], figure: "3.0 KB", text: "2 items saved for offline playback."},
        ]
    }

    // Finished downloads lie in the media folder only: they are measured, counted, and can be cleared.
    function test_finished_downloads(data) {
        for (let i = 0; i < data.sizes.length; ++i)
            fixture.addFinishedDownload(11 + i, "Film Number " + i, data.sizes[i])
        fixture.loadDownloads()
        tryCompare(fixture, "listedDownloads", data.sizes.length)
        const sheet = openStorageManager()
        const media = row(sheet, "downloadedMediaRow")
        compare(find(media, "rowFigure").text, data.figure)
        compare(find(media, "rowDescription").text, data.text)
        verify(find(media, "clearButton").enabled)
        compare(find(row(sheet, "appCacheRow"), "rowFigure").text, "0 B")
    }

    function test_delete_all_removes_every_finished_download_but_not_a_running_one() {
        const first = fixture.addFinishedDownload(11, "First Film", 1024)
        const second = fixture.addFinishedDownload(12, "Second Film", 2048)
        const stray = fixture.mediaPath + "/Left_Over_480p.mkv.part"
        fixture.writeFile(stray, 100)
        fixture.writeFile(fixture.documentsPath + "/download_5/chunk.bin", 512)
        fixture.loadDownloads()
        tryCompare(fixture, "listedDownloads", 2)
        const part = fixture.startRunningDownload(21, "Still Coming", 300)
        tryCompare(fixture, "runningDownloads", 1)
        const sheet = openStorageManager()
        const media = row(sheet, "downloadedMediaRow")
        compare(find(media, "rowFigure").text, "3.9 KB")  // 1024 + 2048 + 100 + 512 + 300 bytes
        compare(find(media, "rowDescription").text, "2 items saved for offline playback.")

        tap(find(media, "clearButton"))
        tryCompare(sheet.deleteDialog, "opened", true)
        tap(find(sheet.deleteDialog.footer, "deleteAllButton"))
        tryCompare(sheet.deleteDialog, "visible", false)
        tryCompare(sheet.face, "clearingDownloads", false, 10000)

        tryCompare(page.messages, "visible", true)
        compare(page.messages.message, "Downloaded media and orphaned files cleared.")
        compare(fixture.listedDownloads, 0)
        compare(fixture.storedDownloads(), 0)
        verify(!fixture.exists(first))
        verify(!fixture.exists(second))
        verify(!fixture.exists(stray))
        verify(!fixture.exists(fixture.documentsPath + "/download_5"))
        // The running download and its partial file are left alone; the figures are measured again.
        verify(fixture.exists(part))
        compare(fixture.runningDownloads, 1)
        compare(find(media, "rowFigure").text, "300.0 B")
        compare(find(media, "rowDescription").text, "0 items saved (Contains incomplete/orphaned files).")
    }

    function test_delete_all_keeps_the_partial_file_of_a_running_download_with_a_long_title() {
        const part = fixture.startRunningDownload(22, "A Very Long Title ".repeat(20), 300)
        verify(part !== "")
        tryCompare(fixture, "runningDownloads", 1)
        const sheet = openStorageManager()
        const media = row(sheet, "downloadedMediaRow")
        tap(find(media, "clearButton"))
        tryCompare(sheet.deleteDialog, "opened", true)
        tap(find(sheet.deleteDialog.footer, "deleteAllButton"))
        tryCompare(sheet.deleteDialog, "visible", false)
        tryCompare(sheet.face, "clearingDownloads", false, 10000)
        verify(fixture.exists(part))
        compare(fixture.runningDownloads, 1)
    }

    // --- screenshots -------------------------------------------------------------------------------------------

    function test_zz_screenshots() {
        fixture.writeFile(fixture.cachePath + "/network_images/picture.bin", 3 * 1024 * 1024)
        const state = fixture.makePageFace()
        page.face = state
        tryVerify(() => fixture.appInfoRequests >= 2)
        fixture.answerAppInfo()
        tryCompare(state, "storageText", "3.0 MB")
        tryCompare(state, "versionText", "v1.0.0 (1)")
        waitForRendering(page)
        let picture = grabImage(testCase.Window.window.contentItem)
        verify(pixelHas(picture, find(page, "appearanceHeader"), AppTheme.background, 1, 1), "page background")
        compare(rowValue("manageStorageRow"), "3.0 MB")
        saveShot("settings_screen.png")

        tap(find(page, "accentColorRow"))
        let sheet = openedSheet()
        const dots = options(sheet).map(r => find(r, "accentDot"))
        tryVerify(() => {
            picture = grabImage(testCase.Window.window.contentItem)
            return dots.every((dot, i) => pixelHas(picture, dot, page.settings.accentColors[i].color))
        }, 5000, "the accent dots are drawn")
        for (let i = 0; i < dots.length; ++i)
            verify(pixelHas(picture, dots[i], page.settings.accentColors[i].color), "dot " + i)
        saveShot("settings_accent.png")
        sheet.close()
        tryVerify(() => page.openSheet === null)

        fixture.writeFile(fixture.mediaPath + "/Stray_720p.mp4", 700 * 1024)
        sheet = openStorageManager()
        tryCompare(find(row(sheet, "appCacheRow"), "rowFigure"), "text", "3.0 MB")
        tryCompare(find(row(sheet, "downloadedMediaRow"), "rowFigure"), "text", "700.0 KB")
        tryVerify(() => {
            picture = grabImage(testCase.Window.window.contentItem)
            return pixelHas(picture, find(sheet.contentItem, "sheetTitle"), AppTheme.surfaceContainer, 1, 1)
        }, 5000, "the sheet is drawn")
        verify(pixelHas(picture, find(sheet.contentItem, "sheetTitle"), AppTheme.surfaceContainer, 1, 1), "sheet surface")
        saveShot("settings_storage.png")
    }
}
