import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorDetailsTest

// One download of a film at width 900 with the real parts: the download button, the sources from the loopback
// MovieBox fake, the choice, the application-wide DownloadsBloc transferring the paced file into a private media
// folder, the ring, the progress sheet and the cancel.
TestCase {
    id: testCase
    name: "MediaDetailsDownloadPath"
    when: windowShown
    width: 900
    height: 800
    visible: true

    FocusRoot {
        id: focusRoot
        anchors.fill: parent
    }

    Component { id: fixtureComponent; DetailsFixture {} }
    Component { id: downloadsComponent; TitleDownloadsFixture {} }
    Component { id: mobileComponent; MobileMediaDetailsScreen { width: 900; height: 800 } }

    // The title page's sheets the openings made, in order; each deletes itself once closed.
    property var sheets: []
    Connections {
        target: TitleSheets
        function onSheetOpened(sheet) {
            testCase.sheets.push(sheet)
        }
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

    function test_download_cancel_end_to_end() {
        const downloads = createTemporaryObject(downloadsComponent, testCase)
        downloads.installEndToEnd()
        const details = createTemporaryObject(fixtureComponent, testCase)
        const card = {id: 5002, title: "The Clockmaker's Daughter", media_type: "movie", poster_path: "/p5002.png"}
        details.request(card.id, card.media_type)
        details.handCard(card)
        const page = createTemporaryObject(mobileComponent, focusRoot, {face: details.face, downloadsEnabled: true})
        verify(page)

        // The button opens the sheet with the fake's file sources (the HLS stream is not one).
        mouseClick(findChild(page, "downloadButton"))
        compare(sheets.length, 1)
        const sheet = sheets[0]
        compare(sheet.objectName, "qualitySelectorSheet")
        tryVerify(() => sheet.opened)
        tryCompare(sheet.face, "isLoading", false, 20000)
        const providers = Array.from(sheet.face.providers)
        compare(providers.slice().sort(), ["Default", "Hindi Dub"])
        sheet.face.selectedTabIndex = providers.indexOf("Default")
        tryCompare(sheet.face.rows, "count", 2, 15000)
        // The list makes its rows at its next polish, which a loaded machine can hold back past a frame.
        const fileRows = () => findAll(sheet.contentItem, "sourceRow").filter(r => r.key.indexOf("_Default_") < 0)
        tryVerify(() => fileRows().length === 2, 15000)
        const rows = fileRows()
        compare(rows.map(r => r.qualityLabel).sort(), ["1080p", "720p"])
        const chosen = rows.find(r => r.qualityLabel === "1080p")

        // The choice starts a real transfer; the ring moves with it.
        mouseClick(chosen)
        tryVerify(() => sheet.visible !== true, 15000)
        tryCompare(downloads, "keys", ["5002_1080p_0_0"], 15000)
        const ring = findChild(page, "downloadRing")
        verify(ring.visible)
        tryVerify(() => downloads.progressOf("5002_1080p_0_0") > 0, 30000, "the transfer made progress")
        tryVerify(() => ring.value > 0 && !ring.indeterminate)
        verify(downloads.mediaFiles().some(f => f.endsWith(".part")), downloads.mediaFiles().join(","))

        // The progress sheet shows the row; cancelling it removes row and ring and closes the sheet.
        mouseClick(findChild(page, "downloadButton"))
        compare(sheets.length, 2)
        const progressSheet = sheets[1]
        compare(progressSheet.objectName, "downloadProgressSheet")
        tryVerify(() => progressSheet.opened, 15000)
        const progressRows = findAll(progressSheet.contentItem, "progressRow")
        compare(progressRows.length, 1)
        compare(progressRows[0].title, "The Clockmaker's Daughter")
        mouseClick(findAll(progressRows[0], "cancelButton")[0])
        tryCompare(downloads, "keys", [], 15000)
        tryVerify(() => progressSheet.visible !== true, 15000)
        verify(!ring.visible)
        verify(!page.titleDownloads.downloading)
        // The cancelled transfer leaves no file behind.
        tryVerify(() => downloads.mediaFiles().length === 0, 10000, downloads.mediaFiles().join(","))
        page.destroy()
        wait(20)
    }
}
