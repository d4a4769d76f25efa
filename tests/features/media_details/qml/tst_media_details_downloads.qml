import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorDetailsTest
import "../../../qml/clicks.js" as Clicks

// The mobile title page's downloads over the real application-wide DownloadsBloc: the download button and its
// tap, the source sheet (tabs, rows, the tap's order and guards) and the progress sheet; last, one download from
// the loopback MovieBox fake into a private media folder at width 900.
TestCase {
    id: testCase
    name: "MediaDetailsDownloads"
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

    property var detailFixtures: []
    property var downloads: null

    // The sheets the openings made, in order, with their names: {name, sheet}. They sit over the window, not
    // the page; each deletes itself once closed, and then reads as neither opened nor visible.
    property var sheets: []
    Connections {
        target: TitleSheets
        function onSheetOpened(sheet) {
            testCase.sheets.push({name: sheet.objectName, sheet: sheet})
        }
    }

    function init() {
        downloads = downloadsComponent.createObject(testCase)
        downloads.install()
    }

    function cleanup() {
        for (const sheet of openSheets())
            sheet.close()
        tryVerify(() => openSheets().length === 0, 3000, "the sheets closed")
        sheets = []
        downloads.destroy()
        downloads = null
        wait(20)
    }

    function cleanupTestCase() {
        for (const f of detailFixtures)
            f.destroy()
    }

    function openSheets() {
        return sheets.map(s => s.sheet).filter(isShown)
    }
    // The sheet the last opening of `name` made; null before any.
    function lastSheet(name) {
        for (let i = sheets.length - 1; i >= 0; --i)
            if (sheets[i].name === name)
                return sheets[i].sheet
        return null
    }
    function sourceSheet() {
        return lastSheet("qualitySelectorSheet")
    }
    function progressSheet() {
        return lastSheet("downloadProgressSheet")
    }
    function episodesSheet() {
        return lastSheet("episodesSheet")
    }
    function isOpened(sheet) {
        return sheet !== null && sheet.opened === true
    }
    function isShown(sheet) {
        return sheet !== null && (sheet.opened === true || sheet.visible === true)
    }

    function film(id) {
        return {id: id, title: "Film " + id, media_type: "movie", vote_average: 7.0, release_date: "2021-03-01",
                overview: "A film.", poster_path: "/p" + id + ".png", backdrop_path: "/hb" + id + ".png"}
    }
    function seriesCard(id) {
        return {id: id, name: "Series " + id, media_type: "tv", vote_average: 8.0, first_air_date: "2019-01-01",
                overview: "A series.", poster_path: "/p" + id + ".png", backdrop_path: "/hb" + id + ".png"}
    }
    function seriesDetails(id, numbers) {
        const seasons = []
        for (const n of numbers)
            seasons.push({season_number: n, name: n === 0 ? "Specials" : "Season " + n, episode_count: 6, id: id * 10 + n})
        return {id: id, name: "Series " + id, overview: "A series.", vote_average: 7.7, first_air_date: "2018-02-02",
                number_of_seasons: numbers.length, seasons: seasons, genres: [], credits: {cast: []}}
    }

    // A mobile page as the route opens it, downloads on unless told otherwise.
    function openPage(card, properties) {
        const fixture = fixtureComponent.createObject(testCase)
        detailFixtures.push(fixture)
        fixture.request(card.id, card.media_type)
        fixture.handCard(card)
        const props = {face: fixture.face, downloadsEnabled: true}
        for (const k in properties) props[k] = properties[k]
        const page = createTemporaryObject(mobileComponent, focusRoot, props)
        verify(page)
        return {fixture: fixture, page: page, face: fixture.face}
    }

    function loadedSeries(id, numbers) {
        const p = openPage(seriesCard(id), {})
        p.fixture.answerSeries(seriesDetails(id, numbers))
        tryCompare(p.face, "status", MediaDetailsFace.SeriesLoaded)
        return p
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

    // Clicks near the item's centre, a little elsewhere each time, so two clicks in a row are never taken for a
    // double click.
    property int taps: 0
    function tap(item) {
        taps += 1
        const dx = [0, -8, 8, -4, 4][taps % 5] * Math.min(1, item.width / 40)
        const dy = [0, 4, -4][taps % 3] * Math.min(1, item.height / 40)
        tryVerify(() => Clicks.landsOn(item, item.width / 2 + dx, item.height / 2 + dy), 5000,
                  item.objectName + " laid out and at rest")
        mouseClick(item, item.width / 2 + dx, item.height / 2 + dy)
    }

    function downloadButton(page) {
        return find(page, "downloadButton")
    }

    function source(url, quality, format, provider) {
        return {url: url, quality: quality, format: format, provider: provider}
    }

    // The row items of the open source sheet, in model order.
    function sourceRows() {
        const items = findAll(sourceSheet().contentItem, "sourceRow")
        const out = []
        const rows = sourceSheet().face.rows
        for (let i = 0; i < rows.count; ++i)
            out.push(items.find(r => r.key === rows.get(i).key && r.index === i))
        return out
    }

    // --- the download button ---------------------------------------------------------------------------------

    function test_title_downloading_by_id_and_underscore_data() {
        return [{tag: "12 running, page 12", running: 12, page: 12, downloading: true},
                {tag: "12 running, page 123", running: 12, page: 123, downloading: false},
                {tag: "123 running, page 12", running: 123, page: 12, downloading: false},
                {tag: "123 running, page 123", running: 123, page: 123, downloading: true}]
    }
    function test_title_downloading_by_id_and_underscore(data) {
        const p = openPage(film(data.page), {})
        downloads.start(data.running, "Running", "720p")
        tryCompare(downloads, "keys", [data.running + "_720p_0_0"])
        tryCompare(p.page.titleDownloads, "downloading", data.downloading)
        compare(find(downloadButton(p.page), "downloadRing").visible, data.downloading)
    }

    function test_ring_shows_the_average() {
        const p = openPage(seriesCard(12), {})
        downloads.start(12, "Series 12 (S1 E1)", "720p", 1, 1)
        downloads.start(12, "Series 12 (S1 E2)", "720p", 1, 2)
        downloads.start(123, "Other", "720p")
        tryCompare(downloads.keys, "length", 3)
        const ring = find(downloadButton(p.page), "downloadRing")
        verify(ring.visible)
        compare(ring.value, 0)
        verify(ring.indeterminate)
        downloads.progress("12_720p_1_1", 0.2)
        downloads.progress("12_720p_1_2", 0.6)
        downloads.progress("123_720p_0_0", 0.9)
        tryVerify(() => Math.abs(ring.value - 0.4) < 1e-9)
        verify(!ring.indeterminate)
    }

    function test_flag_off_shows_no_button_and_no_episode_downloads_data() {
        return [{tag: "on", enabled: true}, {tag: "off", enabled: false}]
    }
    function test_flag_off_shows_no_button_and_no_episode_downloads(data) {
        const p = openPage(seriesCard(40), {downloadsEnabled: data.enabled})
        compare(downloadButton(p.page).visible, data.enabled)
        p.fixture.answerSeries(seriesDetails(40, [1, 2]))
        tryCompare(p.face, "status", MediaDetailsFace.SeriesLoaded)
        p.fixture.answerSeason(1, 3)
        // Watch Now's own click is the title page's views' business; here only what it opens.
        find(p.page, "watchNowButton").clicked()
        tryVerify(() => isOpened(episodesSheet()))
        p.fixture.answerSeason(1, 3)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const tiles = findAll(episodesSheet().contentItem, "EpisodeSheetTile")
        verify(tiles.length > 0)
        compare(findAll(tiles[0], "downloadButton")[0].visible, data.enabled)
    }

    function test_button_tap_data() {
        return [
            {tag: "film opens the source sheet", kind: "film", opens: "sources"},
            {tag: "downloading opens the progress sheet", kind: "downloading", opens: "progress"},
            {tag: "loaded series opens the first season", kind: "series", numbers: [1, 2], opens: "episodes", season: 1},
            {tag: "series numbered from 2 opens season 2", kind: "series", numbers: [2, 3], opens: "episodes", season: 2},
            {tag: "only a season 0 does nothing", kind: "series", numbers: [0], opens: "nothing"},
            {tag: "series still loading", kind: "loading", opens: "snack"},
            {tag: "series without seasons", kind: "series", numbers: [], opens: "snack"},
        ]
    }
    function test_button_tap(data) {
        let p
        if (data.kind === "film") {
            p = openPage(film(5), {})
        } else if (data.kind === "downloading") {
            p = openPage(film(5), {})
            downloads.start(5, "Film 5", "720p")
            tryCompare(p.page.titleDownloads, "downloading", true)
        } else if (data.kind === "loading") {
            p = openPage(seriesCard(40), {})
        } else {
            p = loadedSeries(40, data.numbers)
        }
        const requestsBefore = p.fixture.seasonRequests.length
        tap(downloadButton(p.page))
        if (data.opens === "episodes")
            tryVerify(() => isOpened(episodesSheet()))
        else if (data.opens === "sources")
            tryVerify(() => isShown(sourceSheet()))
        else if (data.opens === "progress")
            tryVerify(() => isShown(progressSheet()))
        // Only to see that nothing else opens.
        wait(50)
        compare(isShown(sourceSheet()), data.opens === "sources")
        compare(isShown(progressSheet()), data.opens === "progress")
        compare(isOpened(episodesSheet()), data.opens === "episodes")
        compare(lastSheet("episodesDialog"), null)
        const snack = find(p.page, "pageSnack")
        compare(snack.visible, data.opens === "snack")
        if (data.opens === "snack")
            compare(snack.message, "Episodes are still loading...")
        if (data.opens === "episodes") {
            compare(p.fixture.seasonRequests[requestsBefore], data.season)
            verify(episodesSheet().face.offersDownload)
        } else if (data.opens === "nothing") {
            compare(p.fixture.seasonRequests.length, requestsBefore)
        }
    }

    Component { id: spyComponent; SignalSpy {} }

    // The download button of an episode lies on the episode's own tile: its click opens the download sheet over
    // the episodes sheet, which stays, and plays nothing.
    function test_episode_download_button_opens_only_the_download_sheet() {
        downloads.setSources([source("https://cdn.example/e.mkv", "720p", "mkv", "")])
        const shows = createTemporaryObject(spyComponent, testCase, {target: ServerSelector, signalName: "openRequested"})
        const p = loadedSeries(1399, [1, 2])
        tap(downloadButton(p.page))
        tryVerify(() => isOpened(episodesSheet()))
        const episodes = episodesSheet()
        p.fixture.answerSeason(1, 3)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const tiles = findAll(episodes.contentItem, "EpisodeSheetTile")
        verify(tiles.length > 1)
        const button = findAll(tiles[1], "downloadButton")[0]
        verify(button.visible)
        waitForRendering(episodes.contentItem)
        tap(button)
        tryVerify(() => isOpened(sourceSheet()))
        tryCompare(sourceSheet().face, "isLoading", false)
        compare(sourceRows()[0].key, "1399_720p_1_2")
        verify(episodes.visible && episodes.opened)
        compare(shows.count, 0)
        // The picture: the source sheet with its tab and row over the episodes sheet, which stays beneath.
        const row = sourceRows()[0]
        shotShowing(testCase.Window.contentItem, "episode_download_sheet.png",
                    ["Select Download Source", "Default", row.qualityLabel, row.formatLine, "Series 1399",
                     "1. Chapter 1", "2. Chapter 2"])
    }

    // --- the source sheet -------------------------------------------------------------------------------------

    function openSources(p) {
        tap(downloadButton(p.page))
        tryVerify(() => isOpened(sourceSheet()))
        tryCompare(sourceSheet().face, "isLoading", false)
    }

    function test_provider_tabs_in_first_appearance_order() {
        downloads.setSources([source("https://cdn.example/a.mp4", "360p", "mp4", ""),
                              source("https://cdn.example/b.mkv", "720p", "mkv", ""),
                              source("https://cdn.example/c.mp4", "1080p", "mp4", "B"),
                              source("https://cdn.example/d.mp4", "480p", "mp4", "A")])
        const p = openPage(film(603), {})
        openSources(p)
        const tabs = findAll(sourceSheet().contentItem, "providerTab").map(t => t.label)
        compare(tabs, ["Default", "B", "A"])
        compare(sourceSheet().face.selectedTabIndex, 0)
        compare(sourceRows().map(r => r.qualityLabel), ["360p", "720p"])
        compare(sourceRows().map(r => r.formatLine), ["Format: MP4 • Quality: 360p", "Format: MKV • Quality: 720p"])
        tap(findAll(sourceSheet().contentItem, "providerTab")[2])
        tryCompare(sourceSheet().face, "selectedTabIndex", 2)
        const rows = sourceSheet().face.rows
        compare(rows.count, 1)
        compare(rows.get(0).qualityLabel, "480p")
    }

    function test_empty_quality_reads_default() {
        downloads.setSources([source("https://cdn.example/a.mp4", "", "mp4", "")])
        const p = openPage(film(603), {})
        openSources(p)
        const row = sourceRows()[0]
        compare(row.qualityLabel, "Default")
        compare(row.formatLine, "Format: MP4 • Quality: ")
        compare(row.key, "603_Default_0_0")
        tap(row)
        tryCompare(downloads, "keys", ["603_Default_0_0"])
        compare(downloads.transfers[0].quality, "Default")
    }

    function test_addresses_other_than_http_are_not_listed() {
        downloads.setSources([source("ftp://cdn.example/a.mp4", "360p", "mp4", ""),
                              source("file:///tmp/b.mp4", "480p", "mp4", ""),
                              source("https://cdn.example/c.mp4", "720p", "mp4", "")])
        const p = openPage(film(603), {})
        openSources(p)
        compare(sourceRows().map(r => r.qualityLabel), ["720p"])
    }

    function test_no_sources_show_the_empty_state() {
        downloads.setSources([])
        const p = openPage(film(603), {})
        openSources(p)
        verify(find(sourceSheet().contentItem, "emptyState").visible)
        compare(find(sourceSheet().contentItem, "emptyText").text, "No MovieBox Download Sources Found")
        verify(!find(sourceSheet().contentItem, "providerTabs").visible)
        compare(sourceRows().length, 0)
    }

    function test_a_running_quality_is_not_requested_twice() {
        downloads.setSources([source("https://cdn.example/a.mp4", "720p", "mp4", ""),
                              source("https://cdn.example/b.mp4", "1080p", "mp4", "")])
        const p = openPage(film(603), {})
        openSources(p)
        tap(sourceRows()[0])
        tryCompare(downloads, "keys", ["603_720p_0_0"])
        tryVerify(() => !isShown(sourceSheet()))
        compare(find(p.page, "startedSnack").message, "Direct file download started in background!")
        verify(find(p.page, "startedSnack").visible)
        compare(downloads.transfers[0].title, "Film 603")
        // Again through the button (now the progress sheet), so straight to the sheet's handler.
        p.page.handleDownloadRequest(undefined, undefined)
        tryVerify(() => isOpened(sourceSheet()))
        tryCompare(sourceSheet().face, "isLoading", false)
        const rows = sourceRows()
        compare(rows[0].downloading, true)
        compare(rows[1].downloading, false)
        tap(rows[0])
        tryCompare(find(p.page, "pageSnack"), "message", "This quality is already downloading...")
        verify(isShown(sourceSheet()))
        compare(downloads.transfers.length, 1)
        // Another quality of the same film is a second download.
        tap(rows[1])
        tryCompare(downloads, "keys", ["603_720p_0_0", "603_1080p_0_0"])
        compare(downloads.transfers.length, 2)
    }

    function test_an_episode_is_named_and_keyed_by_season_and_episode() {
        downloads.setSources([source("https://cdn.example/e.mkv", "720p", "mkv", "")])
        const p = loadedSeries(1399, [1, 2])
        p.page.handleDownloadRequest(2, 5)
        tryVerify(() => isOpened(sourceSheet()))
        tryCompare(sourceSheet().face, "isLoading", false)
        compare(sourceRows()[0].key, "1399_720p_2_5")
        tap(sourceRows()[0])
        tryCompare(downloads, "keys", ["1399_720p_2_5"])
        compare(downloads.transfers[0].title, "Series 1399 (S2 E5)")
        compare(downloads.transfers[0].extension, "mkv")
    }

    function test_advertisement_gate_and_order_data() {
        return [{tag: "show_ads off", ads: false, log: ["close", "permission", "request"]},
                {tag: "show_ads on", ads: true, log: ["ad", "close", "permission", "request"]}]
    }
    function test_advertisement_gate_and_order(data) {
        downloads.flags = {show_ads: data.ads}
        downloads.holdGate = true
        downloads.setSources([source("https://cdn.example/a.mp4", "720p", "mp4", "")])
        const p = openPage(film(603), {})
        openSources(p)
        sourceSheet().face.closeRequested.connect(() => downloads.note("close"))
        tap(sourceRows()[0])
        if (data.ads) {
            tryCompare(downloads, "gatesWaiting", 1)
            // Only to see that nothing starts while the gate waits.
            wait(50)
            verify(isOpened(sourceSheet()))
            compare(downloads.keys, [])
            downloads.releaseGates()
        }
        tryVerify(() => !isShown(sourceSheet()))
        tryCompare(downloads, "keys", ["603_720p_0_0"])
        compare(downloads.log, data.log)
    }

    function test_closed_during_the_advertisement_requests_nothing_data() {
        return [{tag: "sheet closed", leave: false}, {tag: "page left", leave: true}]
    }
    function test_closed_during_the_advertisement_requests_nothing(data) {
        downloads.flags = {show_ads: true}
        downloads.holdGate = true
        downloads.setSources([source("https://cdn.example/a.mp4", "720p", "mp4", "")])
        const p = openPage(film(603), {})
        openSources(p)
        tap(sourceRows()[0])
        tryCompare(downloads, "gatesWaiting", 1)
        if (data.leave) {
            p.page.destroy()
        } else {
            sourceSheet().close()
            tryVerify(() => !isShown(sourceSheet()))
        }
        wait(20)  // the page's deletion runs
        downloads.releaseGates()
        // Only to see that nothing starts after the gates answer.
        wait(50)
        compare(downloads.keys, [])
        compare(downloads.log, ["ad"])
    }

    function test_a_fetch_ending_after_close_changes_nothing() {
        downloads.holdSources = true
        downloads.setSources([source("https://cdn.example/a.mp4", "720p", "mp4", "")])
        const p = openPage(film(603), {})
        tap(downloadButton(p.page))
        tryVerify(() => isOpened(sourceSheet()))
        tryCompare(downloads, "fetches", 1)
        const sheet = sourceSheet()
        verify(find(sheet.contentItem, "loadingRows").visible)
        // The sources arrive as the sheet closes, while its face is still there: the face takes nothing.
        const seen = {changes: 0}
        sheet.closed.connect(() => {
            sheet.face.sourcesChanged.connect(() => seen.changes += 1)
            downloads.releaseSources()
            seen.isLoading = sheet.face.isLoading
            seen.providers = Array.from(sheet.face.providers)
            seen.rows = sheet.face.rows.count
        })
        sheet.close()
        tryVerify(() => seen.isLoading !== undefined)
        compare(seen.isLoading, true)
        compare(seen.providers, [])
        compare(seen.rows, 0)
        tryVerify(() => !isShown(sheet))
        // Only to see that no late change follows.
        wait(50)
        compare(seen.changes, 0)
    }

    // --- the progress sheet -----------------------------------------------------------------------------------

    function progressRows() {
        const items = findAll(progressSheet().contentItem, "progressRow")
        const out = []
        const rows = progressSheet().face.rows
        for (let i = 0; i < rows.count; ++i)
            out.push(items.find(r => r.key === rows.get(i).key))
        return out
    }

    function test_progress_sheet_rows_and_closing_once() {
        const p = openPage(seriesCard(12), {})
        downloads.start(12, "Series 12 (S1 E2)", "720p", 1, 2)
        downloads.start(123, "Other title", "720p")
        downloads.start(12, "Series 12 (S1 E1)", "720p", 1, 1)
        tryCompare(downloads.keys, "length", 3)
        tap(downloadButton(p.page))
        tryVerify(() => isOpened(progressSheet()))
        let closes = 0
        progressSheet().closed.connect(() => closes += 1)
        compare(progressRows().map(r => r.title), ["Series 12 (S1 E2)", "Series 12 (S1 E1)"])
        const first = progressRows()[0]
        compare(findAll(first, "progressText")[0].text, "Progress: 0%")
        compare(findAll(first, "completedText")[0].text, "Starting...")
        verify(findAll(first, "progressBar")[0].indeterminate)
        // Cancelling one keeps the sheet with the other.
        tap(findAll(first, "cancelButton")[0])
        tryCompare(downloads.keys, "length", 2)
        tryVerify(() => progressRows().length === 1)
        verify(isShown(progressSheet()))
        compare(progressRows()[0].title, "Series 12 (S1 E1)")
        // Another title's download ending leaves it open.
        downloads.end("123_720p_0_0")
        tryCompare(downloads.keys, "length", 1)
        // Only to see that the sheet stays open.
        wait(50)
        verify(isShown(progressSheet()))
        tap(findAll(progressRows()[0], "cancelButton")[0])
        tryVerify(() => !isShown(progressSheet()))
        downloads.start(123, "Other title", "720p")
        tryCompare(downloads.keys, "length", 1)
        // Only to see that no second close follows.
        wait(50)
        compare(closes, 1)
    }

    function test_progress_texts_data() {
        return [{tag: "0.5", progress: 0.5, left: "Progress: 50%", right: "50% completed"},
                {tag: "0.999", progress: 0.999, left: "Progress: 99%", right: "99% completed"},
                {tag: "0.29", progress: 0.29, left: "Progress: 29%", right: "29% completed"}]
    }
    function test_progress_texts(data) {
        const p = openPage(film(12), {})
        downloads.start(12, "Film 12", "720p")
        tryCompare(p.page.titleDownloads, "downloading", true)
        downloads.progress("12_720p_0_0", data.progress)
        tryCompare(p.page.titleDownloads, "averageProgress", data.progress)
        tap(downloadButton(p.page))
        tryVerify(() => isOpened(progressSheet()))
        const row = progressRows()[0]
        compare(findAll(row, "progressText")[0].text, data.left)
        compare(findAll(row, "completedText")[0].text, data.right)
        const bar = findAll(row, "progressBar")[0]
        verify(!bar.indeterminate)
        compare(bar.value, data.progress)
    }

    function test_progress_sheet_opened_without_a_download_closes_at_once() {
        const p = openPage(film(12), {})
        TitleSheets.openDownloadProgress(p.page, p.face)
        const sheet = progressSheet()
        compare(sheet.face.titleId, 12)
        let closes = 0
        let closing = false
        sheet.closed.connect(() => {
            closes += 1
            closing = sheet.closing
        })
        tryVerify(() => closes === 1)
        verify(closing)
        tryVerify(() => !isShown(sheet))
    }

    // --- the openers -------------------------------------------------------------------------------------------

    // The episode chooser's face is made by its opener with the series of the page's face and the season asked
    // for: the sheet up to 900 wide (with downloads when asked), else the dialog (never with downloads).
    function test_episodes_opener_makes_the_face_with_its_keys_data() {
        return [{tag: "sheet with downloads", width: 420, downloads: true, name: "episodesSheet", offers: true},
                {tag: "sheet without", width: 900, downloads: false, name: "episodesSheet", offers: false},
                {tag: "dialog", width: 901, downloads: true, name: "episodesDialog", offers: false}]
    }
    function test_episodes_opener_makes_the_face_with_its_keys(data) {
        const p = loadedSeries(1399, [1, 2, 3])
        const requestsBefore = p.fixture.seasonRequests.length
        const episodes = TitleSheets.openEpisodes(p.page, p.face, 3, data.width, data.downloads)
        const chooser = lastSheet(data.name)
        verify(chooser, data.name)
        compare(chooser.face, episodes)
        compare(episodes.seriesId, 1399)
        compare(episodes.seasonNumber, 3)
        compare(episodes.title, "Series 1399")
        compare(episodes.offersDownload, data.offers)
        compare(p.fixture.seasonRequests.slice(requestsBefore), [3])
        tryCompare(p.face, "selectedSeason", 3)
        p.page.destroy()
        tryVerify(() => !isShown(chooser), 3000, "the chooser went with its layout")
    }

    // An episode's download button opens the source sheet of that episode: the title, season and episode reach
    // its face, and so its fetch and its rows' keys.
    function test_the_chosen_episode_reaches_the_source_sheet() {
        downloads.setSources([source("https://cdn.example/e.mkv", "720p", "mkv", "")])
        const p = loadedSeries(1399, [1, 2, 3])
        tap(findAll(p.page, "seasonTile")[2])
        tryVerify(() => isOpened(episodesSheet()))
        p.fixture.answerSeason(3, 4)
        tryCompare(p.face, "isLoadingEpisodes", false)
        const tiles = findAll(episodesSheet().contentItem, "EpisodeSheetTile")
        verify(tiles.length > 1)
        waitForRendering(episodesSheet().contentItem)
        tap(findAll(tiles[1], "downloadButton")[0])
        tryVerify(() => isOpened(sourceSheet()))
        const face = sourceSheet().face
        compare(face.item.id, 1399)
        compare(face.item.mediaType, "tv")
        compare(face.seasonNumber, 3)
        compare(face.episodeNumber, 2)
        compare(downloads.fetched, [{id: 1399, mediaType: "tv", season: 3, episode: 2}])
        tryCompare(face, "isLoading", false)
        compare(sourceRows()[0].key, "1399_720p_3_2")
    }

    // --- screenshots ------------------------------------------------------------------------------------------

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

    // Whether the point (`x`, `y`) of `part` is drawn in `colour` in the grab of `root`.
    function colourFault(image, root, part, x, y, colour, what) {
        const at = part.mapToItem(root, x, y)
        const seen = ShotFacts.colourAt(image, Qt.point(at.x, at.y))
        const near = Math.abs(seen.r - colour.r) <= 0.08 && Math.abs(seen.g - colour.g) <= 0.08
                     && Math.abs(seen.b - colour.b) <= 0.08
        return near ? "" : what + " is " + seen + ", not " + colour
    }

    // What is wrong with the download ring in the grab of `root`: along its circle, the accent colour from the top
    // clockwise over `done` of a turn, and none of it beyond.
    function ringFaults(image, root, ring, done) {
        const radius = ring.width / 2 - 1.25
        const faults = []
        for (const turn of [0.04, done / 2, done - 0.04, done + 0.08, 0.5, 0.75, 0.96]) {
            const angle = turn * 2 * Math.PI
            const accent = AppTheme.primary
            let drawn = false
            for (const r of [radius - 1, radius, radius + 1]) {
                const at = ring.mapToItem(root, ring.width / 2 + r * Math.sin(angle),
                                          ring.height / 2 - r * Math.cos(angle))
                const seen = ShotFacts.colourAt(image, Qt.point(at.x, at.y))
                drawn = drawn || (Math.abs(seen.r - accent.r) <= 0.1 && Math.abs(seen.g - accent.g) <= 0.1
                                  && Math.abs(seen.b - accent.b) <= 0.1)
            }
            if (drawn !== turn < done)
                faults.push("the ring at " + turn.toFixed(2) + " of a turn is " + (drawn ? "" : "not ") + "drawn")
        }
        return faults.join("; ")
    }

    function test_zz_screenshots() {
        downloads.setSources([source("https://cdn.example/a.mp4", "720p", "mp4", ""),
                              source("https://cdn.example/b.mkv", "1080p", "mkv", ""),
                              source("https://cdn.example/c.mp4", "", "mp4", "Hindi Dub")])
        const card = film(5002)
        card.title = "The Clockmaker's Daughter"
        const p = openPage(card, {})
        p.fixture.answerMovie({id: 5002, title: "The Clockmaker's Daughter", overview: "A watch that runs backwards.",
                               vote_average: 7.4, runtime: 112, release_date: "2022-06-01",
                               genres: [{id: 18, name: "Drama"}], credits: {cast: []}})
        tryCompare(p.face, "status", MediaDetailsFace.MovieLoaded)
        const window = testCase.Window.contentItem
        // The source sheet over the page: its title and the first tab's rows.
        openSources(p)
        const rows = sourceRows()
        compare(rows.length, 2)
        shotShowing(window, "download_source_sheet.png",
                    ["Select Download Source", rows[0].qualityLabel, rows[0].formatLine, rows[1].qualityLabel])
        tap(rows[1])
        tryCompare(downloads, "keys", ["5002_1080p_0_0"])
        downloads.start(5002, "The Clockmaker's Daughter", "720p")
        tryCompare(downloads.keys, "length", 2)
        downloads.progress("5002_1080p_0_0", 0.62)
        tryVerify(() => !isShown(sourceSheet()))
        // The page downloading: its title, and the ring around the download button drawn over the average
        // progress of the title's downloads (62 % and 0 %), from the top clockwise.
        const ring = find(p.page, "downloadRing")
        tryVerify(() => ring.visible)
        fuzzyCompare(ring.value, 0.31, 0.001)
        shotShowing(window, "mobile_details_downloading.png", ["The Clockmaker's Daughter"],
                    image => ringFaults(image, window, ring, ring.value))
        // The progress sheet: both downloads, the one at 62 % with its bar in the accent colour.
        tap(downloadButton(p.page))
        tryVerify(() => isOpened(progressSheet()))
        const progress = progressRows()
        compare(progress.length, 2)
        const bar = findAll(progress.find(r => r.key === "5002_1080p_0_0"), "progressBar")[0]
        shotShowing(window, "download_progress_sheet.png", ["Active Downloads", "Progress: 62%", "Progress: 0%"],
                    image => colourFault(image, window, bar, 4, bar.height / 2, AppTheme.primary, "the bar's done part"))
    }
}
