import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorTest

// The source chooser as ServerSelector.show opens it: the rows it offers, the web players as their list
// loads, the choice sequences (history record, route and parameter map) and the advertisement gate.
TestCase {
    id: testCase
    name: "SourceChooser"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var opened: null

    Connections {
        target: ServerSelector
        function onChooserOpened(chooser) { testCase.opened = chooser }
    }

    Component { id: fixtureComponent; SourceChooserFixture {} }

    Rectangle {
        id: caller
        anchors.fill: parent
        color: "#101512"
    }
    // The D-pad focus root the application puts around every page.
    FocusRoot {
        anchors.fill: parent
    }

    property var fixture: null

    function init() {
        opened = null
        fixture = createTemporaryObject(fixtureComponent, testCase)
    }
    function cleanup() {
        if (opened) {
            opened.close()
            tryVerify(() => opened === null || !opened.visible, 2000)
        }
        opened = null
        fixture.uninstall()
    }

    function players() {
        return [{_id: "w1", name: "Fake Web One", baseUrl: "https://w.example/one", badge: "HD", priority: 1},
                {_id: "w2", name: "Fake Web Two", baseUrl: "https://w.example/two", query: "autoplay=1", priority: 2}]
    }

    // Opens the chooser for `json` (movie-database style) with the given episode.
    function openChooser(json, season, episode, options) {
        options = options || {}
        if (options.flags) fixture.flags = options.flags
        fixture.television = options.television === true
        fixture.install()
        if (options.players !== undefined) fixture.answerWebPlayers(options.players)
        ServerSelector.open(caller, fixture.item(json), season, episode)
        tryVerify(() => testCase.opened !== null, 2000, "a chooser opened")
        tryVerify(() => testCase.opened.opened, 2000, "the chooser finished opening")
        return testCase.opened
    }

    function child(chooser, name) {
        return findChild(chooser.contentItem, name)
    }

    function episodeItem() {
        return {id: 1399, name: "Show", media_type: "tv", first_air_date: "2019-04-26", last_position_ms: 95000,
                progress: 0.6}
    }

    function choose(chooser, rowName) {
        tryVerify(() => child(chooser, rowName) !== null, 2000, rowName)
        const row = child(chooser, rowName)
        verify(row, rowName)
        verify(row.visible, rowName + " visible")
        mouseClick(row)
    }

    // --- What the chooser offers ---

    function test_sheet_lists_both_native_rows_then_the_web_players_once_loaded() {
        const sheet = openChooser({id: 5, title: "Film", media_type: "movie"}, undefined, undefined)
        compare(sheet.objectName, "ServerSelectorBottomSheet")
        compare(child(sheet, "chooserHeading").text, "Select Streaming Source")
        verify(child(sheet, "nativeRow").visible)
        verify(child(sheet, "serverRow").visible)
        // Loading: the placeholder while the sheet is open, then the rows replace it.
        const loader = child(sheet, "_ShimmerSkeletonLoader")
        verify(loader.visible)
        fixture.answerWebPlayers(players())
        tryVerify(() => !loader.visible)
        const list = child(sheet, "webPlayerList")
        tryCompare(list, "count", 2)
        tryVerify(() => child(sheet, "webPlayerRow_1") !== null)
        verify(child(sheet, "webPlayersHeading").visible)
        compare(child(sheet, "webPlayerRow_0").title, "Fake Web One")
        compare(child(sheet, "webPlayerRow_0").badge, "HD")
        compare(child(sheet, "webPlayerRow_1").badge, "")
        // As tall as its content, resting on the window's bottom edge.
        tryVerify(() => Math.abs(sheet.y + sheet.height - testCase.Window.window.height) < 1)
        const last = child(sheet, "webPlayerRow_1")
        verify(last.mapToItem(null, 0, last.height).y <= testCase.Window.window.height)
        // The picture: the rows' texts, the native row with the keyboard (filled with the accent), the page above
        // the sheet.
        const nativeRow = child(sheet, "nativeRow")
        tryVerify(() => nativeRow.DpadFocus.focused, 2000, "the native row has the focus")
        tryCompare(nativeRow, "scale", 1.05)
        saveScreenshot("source_chooser_sheet.png",
                       ["Select Streaming Source", "Zentaphor Native Player",
                        "Multi-Quality • Subtitles • Fast & Stable", "Zentaphor Server 2",
                        "Multi-Server • Multi-Quality • Multi-Lang", "Alternative Web Players", "Fake Web One", "HD",
                        "Fake Web Two"],
                       image => colourFault(image, nativeRow, 8, nativeRow.height / 2, AppTheme.primary,
                                            "the focused native row")
                                || colourFault(image, caller, caller.width / 2, 40, caller.color, "the page above"))
    }

    function test_flags_off_and_an_empty_list_leave_only_the_heading() {
        const table = [
            {television: false, hint: false},
            {television: true, hint: true},
        ]
        for (const row of table) {
            const chooser = openChooser({id: 5, title: "Film", media_type: "movie"}, undefined, undefined,
                                        {television: row.television, players: [],
                                         flags: {server_1_player: false, server_2_player: false}})
            tryVerify(() => !chooser.face.webPlayersLoading)
            compare(child(chooser, "chooserHeading").visible, true)
            compare(child(chooser, "nativeRow").visible, false)
            compare(child(chooser, "serverRow").visible, false)
            compare(child(chooser, "webPlayerArea").visible, false)
            compare(child(chooser, "chooserHint") !== null, row.hint)
            chooser.close()
            tryVerify(() => testCase.opened === null || !testCase.opened.visible, 2000)
            testCase.opened = null
            fixture.uninstall()
        }
    }

    function test_television_dialog_focuses_the_native_row_and_has_no_second_line_on_the_server_row() {
        const dialog = openChooser(episodeItem(), 3, 7, {television: true, players: players()})
        compare(dialog.objectName, "TvServerSelectorDialog")
        compare(child(dialog, "chooserHint").text, "Choose an alternative web source if the native player fails.")
        compare(child(dialog, "serverRow").detail, "")
        compare(dialog.width, 480)
        tryCompare(child(dialog, "webPlayerList"), "count", 2)
        // The picture: the native row focused (filled with the accent, grown), the texts, the barrier over the page.
        const nativeRow = child(dialog, "nativeRow")
        tryVerify(() => nativeRow.DpadFocus.focused, 2000, "the native row has the focus")
        tryCompare(nativeRow, "scale", 1.05)
        saveScreenshot("source_chooser_tv.png",
                       ["Select Streaming Source", "Choose an alternative web source if the native player fails.",
                        "Zentaphor Native Player", "Zentaphor Server 2", "Alternative Web Players", "Fake Web One",
                        "Fake Web Two"],
                       image => colourFault(image, nativeRow, 8, nativeRow.height / 2, AppTheme.primary,
                                            "the focused native row")
                                || colourFault(image, caller, 20, 20, Qt.tint(caller.color, Qt.rgba(0, 0, 0, 0.87)),
                                               "the barrier"))
    }

    // --- Choices ---

    function test_each_writer_builds_its_parameter_map() {
        const table = [
            {name: "native row, episode", row: "nativeRow", tv: false, json: episodeItem(), season: 3, episode: 7,
             location: "/moviebox-player", serverId: "native",
             extra: {mediaId: 1399, mediaType: "tv", title: "Show", subtitle: "Season 3 • Episode 7",
                     seasonNumber: 3, episodeNumber: 7, startPositionMs: 95000}, recorded: true},
            {name: "server row on a desktop", row: "serverRow", tv: false, json: episodeItem(), season: 3, episode: 7,
             location: "/player", serverId: "server_2",
             extra: {mediaId: 1399, mediaType: "tv", title: "Show", subtitle: "Season 3 • Episode 7",
                     seasonNumber: 3, episodeNumber: 7, startPositionMs: 95000}, recorded: true},
            {name: "server row on a television", row: "serverRow", tv: true, json: episodeItem(), season: 3, episode: 7,
             location: "/player", serverId: "server_2",
             extra: {mediaId: 1399, mediaType: "tv", title: "Show", subtitle: "2019",
                     seasonNumber: 3, episodeNumber: 7, startPositionMs: 0}, recorded: false},
            {name: "film without a title", row: "nativeRow", tv: false,
             json: {id: 8, media_type: "movie"}, season: undefined, episode: undefined,
             location: "/moviebox-player", serverId: "native",
             extra: {mediaId: 8, mediaType: "movie", title: "Playing", startPositionMs: 0}, recorded: true},
            {name: "untitled, undated on a television", row: "serverRow", tv: true,
             json: {id: 8, media_type: "movie"}, season: undefined, episode: undefined,
             location: "/player", serverId: "server_2",
             extra: {mediaId: 8, mediaType: "movie", title: "", startPositionMs: 0}, recorded: false},
            {name: "season without an episode", row: "nativeRow", tv: false,
             json: {id: 9, name: "S", media_type: "tv"}, season: 2, episode: undefined,
             location: "/moviebox-player", serverId: "native",
             extra: {mediaId: 9, mediaType: "tv", title: "S", seasonNumber: 2, startPositionMs: 0}, recorded: true},
        ]
        for (const row of table) {
            const chooser = openChooser(row.json, row.season, row.episode, {television: row.tv, players: []})
            choose(chooser, row.row)
            tryCompare(fixture.pushes, "length", 1, 2000, row.name)
            const push = fixture.pushes[0]
            compare(push.location, row.location, row.name)
            compare(Object.keys(push.extra).sort(), Object.keys(row.extra).sort(), row.name)
            for (const key in row.extra) compare(push.extra[key], row.extra[key], row.name + " " + key)
            compare(fixture.playStarts.length, 1)
            compare(fixture.playStarts[0].serverId, row.serverId)
            compare(fixture.playStarts[0].mediaId, String(row.json.id))
            compare(fixture.records.length, row.recorded ? 1 : 0, row.name)
            tryVerify(() => !chooser.visible, 2000, "closed " + row.name)
            testCase.opened = null
            fixture.uninstall()
            fixture.destroy()
            fixture = createTemporaryObject(fixtureComponent, testCase)
        }
    }

    function test_the_record_keeps_the_resume_position_and_takes_the_chosen_episode() {
        const chooser = openChooser(episodeItem(), 3, 7, {players: []})
        choose(chooser, "nativeRow")
        tryCompare(fixture.records, "length", 1)
        const record = fixture.records[0]
        compare(record.id, 1399)
        compare(record.progress, 0.1)
        compare(record.lastPositionMs, 95000)
        compare(record.seasonNumber, 3)
        compare(record.episodeNumber, 7)
        verify(record.lastWatchedAt !== undefined)
    }

    function test_a_web_player_pushes_its_page_and_records_nothing() {
        const table = [
            {json: episodeItem(), season: 2, episode: 5, index: 1, url: "https://w.example/two/tv/1399/2/5?autoplay=1"},
            {json: {id: 100, title: "F", media_type: "movie"}, season: 2, episode: 5, index: 0,
             url: "https://w.example/one/movie/100"},
            {json: episodeItem(), season: undefined, episode: undefined, index: 0, url: "https://w.example/one/tv/1399/1/1"},
        ]
        for (const row of table) {
            const chooser = openChooser(row.json, row.season, row.episode, {players: players()})
            tryCompare(child(chooser, "webPlayerList"), "count", 2)
            choose(chooser, "webPlayerRow_" + row.index)
            tryCompare(fixture.pushes, "length", 1)
            compare(fixture.pushes[0].location, "/embed-player")
            compare(fixture.pushes[0].extra, row.url)
            compare(fixture.playStarts[0].serverId, row.index === 0 ? "Fake Web One" : "Fake Web Two")
            compare(fixture.records.length, 0)
            tryVerify(() => !chooser.visible, 2000)
            testCase.opened = null
            fixture.uninstall()
            fixture.destroy()
            fixture = createTemporaryObject(fixtureComponent, testCase)
        }
    }

    function test_a_gate_answering_after_the_chooser_closed_does_nothing() {
        fixture.holdGate = true
        const chooser = openChooser(episodeItem(), 3, 7, {players: []})
        choose(chooser, "nativeRow")
        tryCompare(fixture, "gatesWaiting", 1)
        compare(fixture.playStarts.length, 1)  // sent before the gate, without waiting
        chooser.close()  // the user closes the sheet during the advertisement
        tryVerify(() => testCase.opened === null)  // and it is gone
        fixture.releaseGates()
        // Only to see that the late gate starts nothing.
        wait(50)
        compare(fixture.records.length, 0)
        compare(fixture.pushes.length, 0)
    }

    function test_a_gate_saying_no_still_plays() {
        fixture.holdGate = true
        fixture.gateAnswer = false
        const chooser = openChooser({id: 5, title: "Film", media_type: "movie"}, undefined, undefined, {players: []})
        choose(chooser, "serverRow")
        tryCompare(fixture, "gatesWaiting", 1)
        compare(fixture.pushes.length, 0)
        verify(chooser.visible)  // stays open while the gate waits
        fixture.releaseGates()
        tryCompare(fixture.pushes, "length", 1)
        compare(fixture.pushes[0].location, "/player")
        compare(fixture.records.length, 1)
    }

    // One choice, one player: a second click or key while the first choice waits for the gate starts nothing.
    function test_a_second_choice_while_the_gate_waits_starts_nothing() {
        fixture.holdGate = true
        const chooser = openChooser({id: 5, title: "Film", media_type: "movie"}, undefined, undefined, {players: []})
        choose(chooser, "nativeRow")
        tryCompare(fixture, "gatesWaiting", 1)
        choose(chooser, "serverRow")
        mouseClick(child(chooser, "nativeRow"), 30, 20)
        compare(fixture.gatesWaiting, 1)
        compare(fixture.playStarts.length, 1)
        fixture.releaseGates()
        tryVerify(() => !chooser.visible)
        compare(fixture.pushes.length, 1)
        compare(fixture.pushes[0].location, "/moviebox-player")
        compare(fixture.records.length, 1)
    }

    // Saves the window's picture as `file` once it shows `texts` whole (ShotFacts.faults) and `check(image)`
    // finds no fault.
    function saveScreenshot(file, texts, check) {
        const root = testCase.Window.window.contentItem
        let fault = ""
        for (let attempt = 0; attempt < 50; ++attempt) {
            const shot = {image: undefined}
            verify(root.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 3000, "the grab of " + file)
            fault = ShotFacts.faults(root, shot.image, texts)
            if (fault === "")
                fault = check(shot.image)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, fixture.artifactsDir + "/" + file), "saved " + file)
                return
            }
            wait(20)
        }
        compare(fault, "", file)
    }
    // Whether the point (`x`, `y`) of `part` is drawn in `colour` in the window's picture.
    function colourFault(image, part, x, y, colour, what) {
        const at = part.mapToItem(null, x, y)
        const seen = ShotFacts.colourAt(image, Qt.point(at.x, at.y))
        const near = Math.abs(seen.r - colour.r) <= 0.08 && Math.abs(seen.g - colour.g) <= 0.08
                     && Math.abs(seen.b - colour.b) <= 0.08
        return near ? "" : what + " is " + seen + ", not " + colour
    }
}
