import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorDownloadsTest

// The downloads screen over a real holder and store: its sections and texts, the cards' percentages and
// fallbacks, cancelling without a question, deleting after one, and the offline player's arguments.
TestCase {
    id: testCase
    name: "DownloadsScreen"
    when: windowShown
    width: 1100
    height: 760
    visible: true

    property var pushes: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushes.push({location: scope.location, arguments: scope.arguments})
        }
    }

    FocusRoot {
        id: focusRoot
        anchors.fill: parent
    }

    Component { id: fixtureComponent; DownloadsFixture {} }
    Component { id: screenComponent; DownloadsScreen { width: 1100; height: 760 } }

    function init() { pushes = [] }

    function open() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        const screen = createTemporaryObject(screenComponent, testCase)
        tryCompare(screen, "status", LoadStatus.Loaded, 5000)
        return {fixture: fixture, screen: screen}
    }

    function findAll(item, name, out) {
        out = out || []
        if (item.objectName === name && item.visible)
            out.push(item)
        const children = item.children || []
        for (let i = 0; i < children.length; ++i)
            findAll(children[i], name, out)
        return out
    }
    function find(item, name) {
        const all = findAll(item, name)
        return all.length > 0 ? all[0] : null
    }
    function texts(item) {
        const out = []
        const walk = (node) => {
            if (!node.visible)
                return
            if (node.text !== undefined && typeof node.text === "string" && node.text !== "" && node.font !== undefined)
                out.push(node.text)
            const children = node.children || []
            for (let i = 0; i < children.length; ++i)
                walk(children[i])
        }
        walk(item)
        return out
    }

    // Saves the picture of `item` as artifacts/`file` once it shows `texts` whole (ShotFacts.faults) and
    // `check(image)` finds no fault.
    function save(item, file, texts, check) {
        let fault = ""
        for (let attempt = 0; attempt < 50; ++attempt) {
            const shot = {image: undefined}
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts)
            if (fault === "")
                fault = check(shot.image)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, "artifacts/" + file),
                       "could not save artifacts/" + file + " (run from the build folder)")
                return
            }
            wait(20)
        }
        compare(fault, "", file)
    }
    function near(seen, colour) {
        return Math.abs(seen.r - colour.r) <= 0.08 && Math.abs(seen.g - colour.g) <= 0.08
               && Math.abs(seen.b - colour.b) <= 0.08
    }
    // Whether the point (`x`, `y`) of `part` is drawn (`drawn`: true) or not drawn in `colour` in the grab of `root`.
    function colourFault(image, root, part, x, y, colour, drawn, what) {
        const at = part.mapToItem(root, x, y)
        const seen = ShotFacts.colourAt(image, Qt.point(at.x, at.y))
        return near(seen, colour) === drawn ? "" : what + " is " + seen + (drawn ? ", not " : ", ") + colour
    }
    // How many pixels of `part`'s box are drawn in `colour` in the grab of `root`.
    function pixelsOf(image, root, part, colour) {
        const box = ShotFacts.boxIn(part, root)
        let count = 0
        for (let y = Math.ceil(box.y); y < box.y + box.height; ++y)
            for (let x = Math.ceil(box.x); x < box.x + box.width; ++x)
                count += near(ShotFacts.colourAt(image, Qt.point(x, y)), colour) ? 1 : 0
        return count
    }

    function test_empty() {
        const t = open()
        const shown = texts(t.screen)
        verify(shown.indexOf("No Downloaded Media") >= 0, shown)
        verify(shown.indexOf("Movies and series downloaded for offline playback will appear here.") >= 0)
        verify(shown.indexOf("Downloads") >= 0)
        compare(find(t.screen, "storageChip"), null)
        // The picture: the texts, and the download glyph in the accent colour on its round tile.
        const tile = find(t.screen, "emptyState").children[0]
        save(t.screen, "downloads_empty.png",
             ["Downloads", "No Downloaded Media",
              "Movies and series downloaded for offline playback will appear here."],
             image => pixelsOf(image, t.screen, tile, AppTheme.primary) > 40 ? ""
                                                                             : "no download glyph in the accent colour")
    }

    function test_runningOnly() {
        const t = open()
        t.fixture.start(550, "Night Train", "1080p")
        t.fixture.start(1399, "Harbour Lights (S1 E2)", "720p", "", 1, 2)
        tryCompare(t.screen, "runningCount", 2)
        t.fixture.progress("550_1080p_0_0", 0.5)
        t.fixture.progress("1399_720p_1_2", 0.996)
        tryVerify(() => texts(t.screen).indexOf("100%") >= 0)
        const shown = texts(t.screen)
        verify(shown.indexOf("DOWNLOADING (2)") >= 0, shown)
        verify(shown.indexOf("50%") >= 0, shown)
        verify(shown.indexOf("COMPLETED") < 0)
        compare(find(t.screen, "storageChip"), null)
        // 0.996 reads 100% while the bar is not quite full.
        const fills = findAll(t.screen, "progressFill")
        compare(fills.length, 2)
        verify(fills[1].width < fills[1].parent.width)
        fuzzyCompare(fills[0].width, fills[0].parent.width / 2, 1)
        // No poster: the plain box, without an icon.
        verify(find(t.screen, "posterBox").visible)
        // The picture: the texts, the bars filled in the accent colour to their progress, the plain poster box.
        save(t.screen, "downloads_running.png",
             ["Downloads", "DOWNLOADING (2)", "Night Train", "1080p", "50%", "Harbour Lights (S1 E2)", "720p", "100%"],
             image => colourFault(image, t.screen, fills[0], 2, 2, AppTheme.primary, true, "the half bar's done part")
                      || colourFault(image, t.screen, fills[0].parent, fills[0].parent.width * 0.75, 2,
                                     AppTheme.primary, false, "the half bar's rest")
                      || colourFault(image, t.screen, fills[1], fills[1].width - 3, 2, AppTheme.primary, true,
                                     "the full bar's end")
                      || colourFault(image, t.screen, find(t.screen, "posterBox"), 24, 36, AppTheme.surfaceElevated,
                                     true, "the plain poster box"))
    }

    function test_finishedOnlyAndBoth() {
        const t = open()
        t.fixture.start(550, "Night Train", "1080p")
        t.fixture.finish("550_1080p_0_0", "Night_Train_1080p.mp4", 734003200)
        tryCompare(t.screen, "finishedCount", 1)
        tryCompare(t.screen, "runningCount", 0)
        let shown = texts(t.screen)
        verify(shown.indexOf("COMPLETED") < 0, shown)
        verify(shown.indexOf("DOWNLOADING (0)") < 0, shown)
        verify(shown.indexOf("Movie") >= 0, shown)
        verify(shown.indexOf("700 MB") >= 0, shown)
        verify(shown.indexOf("Offline copy ready for high-definition playback.") >= 0, shown)
        verify(find(t.screen, "storageChip") !== null)
        compare(find(t.screen, "storageChipText").text, "Storage: 700.0 MB")
        verify(find(t.screen, "_fallbackPoster") !== null, "the film icon stands in for a missing poster")

        t.fixture.start(1399, "Harbour Lights (S1 E2)", "720p", "", 1, 2)
        t.fixture.progress("1399_720p_1_2", 0.25)
        tryCompare(t.screen, "runningCount", 1)
        shown = texts(t.screen)
        verify(shown.indexOf("DOWNLOADING (1)") >= 0, shown)
        verify(shown.indexOf("COMPLETED") >= 0, shown)
        verify(shown.indexOf("COMPLETED") > shown.indexOf("DOWNLOADING (1)"))
        // The picture: both sections and the storage chip, the quarter bar, the film glyph in place of the poster.
        const fill = find(t.screen, "progressFill")
        const fallback = find(t.screen, "_fallbackPoster")
        save(t.screen, "downloads_finished.png",
             ["Downloads", "Storage: 700.0 MB", "DOWNLOADING (1)", "Harbour Lights (S1 E2)", "25%", "COMPLETED",
              "Night Train", "Movie", "1080p", "700 MB", "Offline copy ready for high-definition playback."],
             image => colourFault(image, t.screen, fill, 2, 2, AppTheme.primary, true, "the bar's done part")
                      || colourFault(image, t.screen, fill.parent, fill.parent.width / 2, 2, AppTheme.primary, false,
                                     "the bar's rest")
                      || colourFault(image, t.screen, fallback, 6, 6, AppTheme.surfaceElevated, true,
                                     "the missing poster's box")
                      || (pixelsOf(image, t.screen, fallback, AppTheme.textSecondary) > 40 ? ""
                                                                                           : "no film glyph"))

        // A finished episode: its card turns up first, "Series", and plays offline with exactly these parameters.
        t.fixture.finish("1399_720p_1_2", "Harbour_Lights_S1_E2_S1E2_720p.mp4", 1610612736)
        tryCompare(t.screen, "finishedCount", 2)
        const cards = findAll(t.screen, "_DownloadItemCard")
        compare(cards[0].row.title, "Harbour Lights (S1 E2)")
        compare(cards[0].row.typeLabel, "Series")
        compare(cards[0].row.fileSize, "1.5 GB")
        mouseClick(find(cards[0], "playArea"), 200, 20)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/player")
        const a = pushes[0].arguments.params
        compare(a.isOffline, true)
        compare(a.streamUrl, t.fixture.mediaPath("Harbour_Lights_S1_E2_S1E2_720p.mp4"))
        compare(a.title, "Harbour Lights (S1 E2)")
        compare(a.subtitle, "Offline Mode • 720p")
        compare(a.mediaType, "tv")
        compare(a.mediaId, 1399)
        compare(a.seasonNumber, 1)
        compare(a.episodeNumber, 2)
        verify(a.startPositionMs === undefined || a.startPositionMs === null)
    }

    function test_cancelAtOnceDeleteAsksFirst() {
        const t = open()
        t.fixture.start(7, "Gone Soon", "480p")
        tryCompare(t.screen, "runningCount", 1)
        mouseClick(find(t.screen, "cancelButton"))
        tryCompare(t.screen, "runningCount", 0)
        verify(!t.screen.deleteDialogShown)

        t.fixture.start(8, "Kept", "720p")
        t.fixture.finish("8_720p_0_0", "Kept_720p.mp4", 1024)
        tryCompare(t.screen, "finishedCount", 1)
        const dialog = t.screen.confirmDelete(findAll(t.screen, "_DownloadItemCard")[0].row)
        tryCompare(dialog, "opened", true)
        compare(find(dialog.contentItem, "deleteMessage").text, "Remove \"Kept (720p)\" from your downloaded files?")
        mouseClick(find(dialog.contentItem, "cancelDelete"))
        tryCompare(dialog, "visible", false)
        compare(t.screen.finishedCount, 1)
        verify(t.fixture.stored("8_720p_0_0"))

        mouseClick(find(findAll(t.screen, "_DownloadItemCard")[0], "deleteButton"))
        tryCompare(dialog, "opened", true)
        mouseClick(find(dialog.contentItem, "confirmDelete"))
        tryCompare(t.screen, "finishedCount", 0, 5000)
        verify(!t.fixture.stored("8_720p_0_0"))
        verify(texts(t.screen).indexOf("No Downloaded Media") >= 0)
    }

    // The keyboard reaches a finished card with the arrows and plays it with Return, as a tap does.
    function test_aFinishedCardPlaysFromTheKeyboard() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        const screen = createTemporaryObject(screenComponent, focusRoot)
        tryCompare(screen, "status", LoadStatus.Loaded, 5000)
        fixture.start(8, "Kept", "720p")
        fixture.finish("8_720p_0_0", "Kept_720p.mp4", 1024)
        tryCompare(screen, "finishedCount", 1)
        const card = findAll(screen, "_DownloadItemCard")[0]
        for (let i = 0; i < 6 && focusRoot.currentItem !== card; ++i)
            keyClick(Qt.Key_Down)
        compare(focusRoot.currentItem, card, "the arrows reach the card")
        verify(card.DpadFocus.focused)
        keyClick(Qt.Key_Return)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/player")
        compare(pushes[0].arguments.params.streamUrl, fixture.mediaPath("Kept_720p.mp4"))
    }
}
