import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorTest

// The television player controls and settings dialog over the real face of each player page (scripted holders,
// an engine that records what the core asks of it), with the television answer injected, real key events and
// the D-pad focus root: the key catcher, the seek steps, the seek bar's keys, play/pause while buffering, the
// badges, the settings dialog (its categories, rows, focus, choices and closing) and the MovieBox dialog-open
// flag.
TestCase {
    id: testCase
    name: "PlayerControlsTv"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    PlayerControlsFixture { id: fixture }

    Component {
        id: sceneComponent
        FocusRoot {
            id: scene
            anchors.fill: parent
            alwaysShowFocus: true
            required property PlayerFace face
            readonly property PlayerControlsLayer controls: controlsLayer
            readonly property Item content: controlsLayer.content

            PlayerControlsLayer {
                id: controlsLayer
                anchors.fill: parent
                face: scene.face
            }
        }
    }

    property var scene: null
    property PlayerFace face: null
    readonly property PlayerScreenCore core: face ? face.core : null

    function init() {
        fixture.install(true)
    }
    // Server: episode 4 of 6 of a series at 1:00 of 10:00. MovieBox: a film at 1:00 of 1:00:01. Playing, the
    // controls hidden.
    function open(options) {
        options = options || {}
        fixture.systemVolume = 0.6
        face = options.movieBox
            ? fixture.movieBoxFace({mediaId: 7, mediaType: "movie", title: "Demo Film"})
            : fixture.serverFace({mediaId: 7, mediaType: "tv", title: "Demo Series", seasonNumber: 1, episodeNumber: 4})
        fixture.showReady(Object.assign({counts: {"1": 6}}, options.ready || {}))
        if (options.tracks) fixture.setTracks(options.tracks)
        tryCompare(core, "volume", 0.6)
        fixture.setTime(60000, options.movieBox ? 3601000 : 600000)
        fixture.setPlaying(true)
        core.toggleControls()
        scene = createTemporaryObject(sceneComponent, testCase, {face: face})
        tryVerify(() => scene.content !== null)
        waitForRendering(scene)
        fixture.clearEngineCalls()
    }
    function cleanup() {
        const dialog = scene && scene.content ? scene.content.dialog : null
        if (dialog) dialog.close()
        scene = null
        face = null
        fixture.uninstall()
    }

    function calls() { return fixture.engineCalls }
    function child(name) { return findChild(scene, name) }
    function showControls() {
        if (!core.controlsVisible) core.toggleControls()
        tryCompare(testCase, "focusedName", "tvPlayPauseButton")
    }
    property string focusedName: scene && scene.currentItem ? scene.currentItem.objectName : ""

    function test_television_content_is_chosen() {
        open()
        verify(scene.controls._isTv)
        compare(scene.content.objectName, "tvVideoPlayerUiOverlayContent")
        verify(!child("tvControlsScrim").visible)
        compare(child("tvTitle").text, "Demo Series")
        compare(child("tvSubtitle").text, "Season 1 • Episode 4")
    }

    function test_key_catcher_table_data() {
        return [
            {tag: "select", key: Qt.Key_Select, shows: true, calls: []},
            {tag: "enter", key: Qt.Key_Return, shows: true, calls: []},
            {tag: "space", key: Qt.Key_Space, shows: true, calls: []},
            {tag: "media play", key: Qt.Key_MediaPlay, shows: true, calls: []},
            {tag: "media pause", key: Qt.Key_MediaPause, shows: true, calls: []},
            {tag: "up", key: Qt.Key_Up, shows: true, calls: []},
            {tag: "down", key: Qt.Key_Down, shows: true, calls: []},
            {tag: "left", key: Qt.Key_Left, shows: false, calls: ["seek:50000"]},
            {tag: "right", key: Qt.Key_Right, shows: false, calls: ["seek:70000"]},
            {tag: "the toggle media key passes", key: Qt.Key_MediaTogglePlayPause, shows: false, calls: []},
            {tag: "movie box left", key: Qt.Key_Left, movieBox: true, shows: false, calls: ["seek:30000"]},
            {tag: "movie box right", key: Qt.Key_Right, movieBox: true, shows: false, calls: ["seek:90000"]}
        ]
    }
    function test_key_catcher_table(data) {
        open({movieBox: data.movieBox === true})
        verify(child("tvKeyCatcher").activeFocus)
        fixture.sendKey(scene, data.key)
        compare(calls(), data.calls)
        compare(core.controlsVisible, data.shows)
        fixture.sendKey(scene, data.key, true)
        compare(calls(), data.calls, "a release passes")
        compare(core.controlsVisible, data.shows)
    }

    function test_held_arrow_seeks_on_every_repeat() {
        open()
        keyPress(Qt.Key_Left)
        fixture.keyRepeat(scene, Qt.Key_Left, 2)
        keyRelease(Qt.Key_Left)
        compare(calls(), ["seek:50000", "seek:50000", "seek:50000"])
    }

    function test_movie_box_step_follows_the_duration_data() {
        return [{tag: "0", duration: 0, step: 15}, {tag: "3600 s", duration: 3600000, step: 15},
                {tag: "3601 s", duration: 3601000, step: 30}, {tag: "7200 s", duration: 7200000, step: 30},
                {tag: "7201 s", duration: 7201000, step: 60}]
    }
    function test_movie_box_step_follows_the_duration(data) {
        open({movieBox: true})
        fixture.setTime(600000, data.duration)
        keyClick(Qt.Key_Right)
        compare(calls(), ["seek:" + (600000 + data.step * 1000)])
        showControls()
        keyClick(Qt.Key_Select)  // play/pause
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Left)    // to rewind
        compare(focusedName, "tvRewindButton")
        keyClick(Qt.Key_Select)
        compare(calls(), ["seek:" + (600000 - data.step * 1000)])
    }

    function test_controls_take_focus_on_play_pause_and_the_seek_bar_keys() {
        open()
        keyClick(Qt.Key_Up)
        verify(core.controlsVisible)
        verify(child("tvControlsScrim").visible)
        tryCompare(testCase, "focusedName", "tvPlayPauseButton")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvSeekBar")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvSeekBar", "down on the seek bar is consumed")
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Right)
        fixture.keyRepeat(scene, Qt.Key_Right, 1)
        compare(calls(), ["seek:50000", "seek:70000", "seek:70000"])
        compare(focusedName, "tvSeekBar")
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Select)
        compare(calls(), ["pause"])
        keyClick(Qt.Key_Up)
        verify(["tvRewindButton", "tvPlayPauseButton", "tvForwardButton", "tvSettingsButton"].includes(focusedName),
               focusedName)
    }

    // Select right after the controls come back pauses: every showing focuses play/pause, not the button that
    // had the focus when they went.
    function test_every_showing_of_the_controls_focuses_play_pause() {
        open()
        showControls()
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focusedName, "tvSettingsButton")
        core.toggleControls()
        tryVerify(() => child("tvKeyCatcher").activeFocus)
        keyClick(Qt.Key_Up)
        verify(child("tvControlsScrim").visible)
        tryCompare(testCase, "focusedName", "tvPlayPauseButton")
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Select)
        compare(calls(), ["pause"])
    }

    // The MovieBox seek bar steps 15 s whatever the duration, and each of its keys keeps the controls another
    // 4 s.
    function test_movie_box_seek_bar_always_steps_fifteen_and_keeps_controls_alive() {
        open({movieBox: true})
        fixture.setTime(60000, 7201000)
        showControls()
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvSeekBar")
        fixture.advance(3000)
        keyClick(Qt.Key_Right)
        compare(calls(), ["seek:75000"])
        fixture.advance(3000)
        verify(core.controlsVisible, "the key kept the controls")
        keyClick(Qt.Key_Down)
        compare(calls(), ["seek:75000"], "down only keeps them")
        fixture.advance(3999)
        verify(core.controlsVisible)
        fixture.advance(1)
        verify(!core.controlsVisible)
    }

    function test_play_pause_does_nothing_while_buffering() {
        open()
        showControls()
        fixture.setBuffering(true)
        verify(findChild(child("tvPlayPauseButton"), "tvPlayPauseSpinner").visible)
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Select)
        compare(calls(), [])
        fixture.setBuffering(false)
        fixture.showResolving("Finding streams...")
        verify(face.resolving)
        keyClick(Qt.Key_Select)
        compare(calls(), [])
        fixture.showReady({})
        verify(!face.resolving)
        keyClick(Qt.Key_Select)
        compare(calls(), ["pause"])
    }

    function test_badges_only_without_controls_exit_or_swap() {
        open({movieBox: true})
        face.seekBy(15)
        verify(child("seekForwardBadge").visible)
        verify(!child("seekBackBadge").visible)
        verify(child("seekForwardBadge").mapToItem(scene, 0, 0).x > testCase.width / 2)
        face.seekBy(-15)
        verify(child("seekBackBadge").visible)
        verify(!child("seekForwardBadge").visible)
        verify(child("seekBackBadge").mapToItem(scene, 0, 0).x < testCase.width / 2)
        fixture.setBusy(true)
        verify(face.swappingStream)
        verify(!child("seekBackBadge").visible)
        fixture.setBusy(false)
        verify(child("seekBackBadge").visible)
        core.toggleControls()
        verify(!child("seekBackBadge").visible)
        core.toggleControls()
        verify(child("seekBackBadge").visible)
        core.handleBack()
        verify(!child("seekBackBadge").visible)
    }

    function test_up_next_card_takes_focus_and_plays() {
        open()
        fixture.startCountdown()
        tryCompare(testCase, "focusedName", "tvUpNextPlayNowButton")
        compare(child("tvUpNextEpisodeText").text, "Episode 5")
        keyClick(Qt.Key_Select)
        compare(calls(), ["next:1:5"])
    }

    function openDialog() {
        showControls()
        while (focusedName !== "tvSettingsButton") keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Select)
        tryVerify(() => scene.content.dialog !== null && scene.content.dialog.opened)
        return scene.content.dialog
    }
    function option(dialog, title) { return findChild(dialog.contentItem, "tvOption_" + title) }
    // Into the options pane, then up or down to the row titled `title`.
    function focusOption(title) {
        keyClick(Qt.Key_Right)
        for (let i = 0; i < 8 && focusedName !== "tvOption_" + title; ++i) keyClick(Qt.Key_Up)
        for (let i = 0; i < 8 && focusedName !== "tvOption_" + title; ++i) keyClick(Qt.Key_Down)
        compare(focusedName, "tvOption_" + title)
    }

    // Two video tracks, the 720p one playing.
    readonly property var qualityTracks: ({video: [{id: 1, title: "1080p"}, {id: 2, title: "720p", selected: true}]})

    // The server screen keeps its controls while its dialog is open, however the dialog closes.
    function test_settings_closed_however_the_dialog_closes_data() {
        return [{tag: "back key", how: "back"}, {tag: "barrier", how: "barrier"}, {tag: "a choice", how: "choice"}]
    }
    function test_settings_closed_however_the_dialog_closes(data) {
        open({ready: {servers: [{id: 1, name: "nitro"}]}, tracks: qualityTracks})
        const dialog = openDialog()
        fixture.advance(10000)
        verify(core.controlsVisible, "the controls stay while the dialog is open")
        if (data.how === "back") {
            keyClick(Qt.Key_Escape)
        } else if (data.how === "barrier") {
            mouseClick(scene, 20, 20)
        } else {
            compare(focusedName, "tvCategory_quality")
            focusOption("1080p")
            keyClick(Qt.Key_Select)
        }
        tryVerify(() => scene.content.dialog === null)
        verify(core.controlsVisible)
        fixture.advance(3999)
        verify(core.controlsVisible)
        fixture.advance(1)
        verify(!core.controlsVisible, "closed, the controls hide again")
    }

    function test_one_server_without_qualities_opens_on_server_with_nothing_focused() {
        open({ready: {servers: [{id: 7, name: "nitro-raw"}], currentServer: 0}})
        const dialog = openDialog()
        compare(dialog.selectedCategory, "server")
        compare(findChild(dialog.contentItem, "tvCategory_server"), null)
        const row = option(dialog, "nitro-raw")
        verify(row !== null, "the single server is listed by its raw name")
        verify(row.selected)
        verify(!focusedName.startsWith("tvCategory_") && !focusedName.startsWith("tvOption_"), focusedName)
        // The dialog is modal: the first arrow lands on a row inside it.
        keyClick(Qt.Key_Down)
        verify(focusedName.startsWith("tvCategory_"), focusedName)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Left)
        verify(focusedName.startsWith("tvCategory_"), "focus never reaches the page behind: " + focusedName)
    }

    function test_one_server_several_sources_opens_on_quality() {
        open({ready: {servers: [{id: 7, name: "nitro"}], currentServer: 0,
                      sources: [{id: "a", label: "English", quality: "1080p"}, {id: "b", label: "Hindi", quality: ""}],
                      currentSource: 1}})
        const dialog = openDialog()
        compare(dialog.selectedCategory, "quality")
        compare(focusedName, "tvCategory_quality")
        keyClick(Qt.Key_Up)
        compare(focusedName, "tvCategory_source")
        tryCompare(dialog, "shownCategory", "source")
        verify(option(dialog, "Hindi") !== null, "a source without quality shows its label")
        verify(option(dialog, "Hindi").selected)
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Select)
        verify(dialog.opened, "select on a category does nothing")
        compare(calls(), [])
    }

    function test_categories_swap_the_pane_and_list_their_rows() {
        open({tracks: {audio: [{id: 1}, {id: 2, title: "Commentary"}], audioId: 2}})
        const dialog = openDialog()
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvCategory_quality")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvCategory_audio")
        tryCompare(dialog, "shownCategory", "audio")
        verify(option(dialog, "Audio Track") !== null)
        verify(option(dialog, "Commentary").selected)
        keyClick(Qt.Key_Down)
        tryCompare(dialog, "shownCategory", "subtitles")
        const off = option(dialog, "Off")
        verify(off !== null && off.selected, "only Off, selected")
        keyClick(Qt.Key_Down)
        tryCompare(dialog, "shownCategory", "speed")
        verify(option(dialog, "1.0x (Normal)").selected)
        verify(option(dialog, "2.0x") !== null)
        // A speed plays at once, and the rows follow it.
        focusOption("1.5x")
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Select)
        tryVerify(() => scene.content.dialog === null)
        compare(calls(), ["speed:1.5"])
        compare(core.speed, 1.5)
        verify(face.dialogRows("speed").get(4).selected)
    }

    function test_choosing_the_selected_row_still_closes_and_chooses() {
        open({tracks: {video: [{id: 2, title: "720p", selected: true}]}})
        const dialog = openDialog()
        compare(focusedName, "tvCategory_quality")
        keyClick(Qt.Key_Right)
        compare(focusedName, "tvOption_720p")
        verify(option(dialog, "720p").selected)
        keyClick(Qt.Key_Select)
        tryVerify(() => scene.content.dialog === null)
    }

    function test_movie_box_one_source_option_listed_without_source_row_and_flag_keeps_controls() {
        open({movieBox: true, ready: {sources: [{url: "https://m.test/1", provider: "Hindi", quality: "720p"}],
                                      currentSource: 0}})
        const dialog = openDialog()
        compare(dialog.selectedCategory, "source")
        compare(findChild(dialog.contentItem, "tvCategory_source"), null)
        verify(option(dialog, "Zentaphor (Hindi)") !== null)
        // The screen's timer hides its controls; the layer keeps them while its dialog is open.
        fixture.advance(10000)
        verify(!core.controlsVisible)
        verify(child("tvControlsScrim").visible)
        keyClick(Qt.Key_Escape)
        tryVerify(() => scene.content.dialog === null)
        verify(!child("tvControlsScrim").visible)
    }

    function test_movie_box_rows_and_a_speed_choice() {
        open({movieBox: true, ready: {sources: [{url: "https://m.test/1", provider: "Hindi Dub", quality: "720p"},
                                                {url: "https://m.test/2", provider: "Hindi Dub", quality: "1080p"}],
                                      currentSource: 0}})
        const dialog = openDialog()
        // One source name: its row is not listed, and the dialog starts on it with nothing focused.
        compare(dialog.selectedCategory, "source")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvCategory_quality")
        tryCompare(dialog, "shownCategory", "quality")
        verify(option(dialog, "720p").selected)
        verify(option(dialog, "1080p") !== null)
        for (let i = 0; i < 5 && focusedName !== "tvCategory_speed"; ++i) keyClick(Qt.Key_Down)
        compare(focusedName, "tvCategory_speed")
        tryCompare(dialog, "shownCategory", "speed")
        focusOption("0.5x")
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Select)
        tryVerify(() => scene.content.dialog === null)
        compare(calls(), ["speed:0.5"])
    }
}
