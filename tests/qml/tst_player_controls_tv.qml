import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorTest

// The television player controls and settings dialog, with the television answer injected, real key events and
// the D-pad focus root: the key catcher, the seek steps, the seek bar's keys, play/pause while buffering, the
// badges, the settings dialog (its categories, rows, focus and closing) and the MovieBox dialog-open flag.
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
            property var calls: []
            function record(call) { calls = calls.concat([call]) }
            function count(prefix) { return calls.filter(c => c.startsWith(prefix)).length }
            property bool movieBox: false
            property var serverInputs: ({kind: "server", servers: [], sources: [], qualityOptions: []})
            property var movieBoxInputs: ({kind: "movieBox", sources: []})
            readonly property PlayerUiOverlayContract overlay: loader.item

            Loader {
                id: loader
                anchors.fill: parent
                sourceComponent: scene.movieBox ? movieBoxOverlay : serverOverlay
            }
            Component {
                id: serverOverlay
                VideoPlayerUiOverlay {
                    title: "Demo Series"
                    subtitle: "Season 1 • Episode 4"
                    mediaType: "tv"
                    showControls: false
                    isPlaying: true
                    duration: 600000
                    position: 60000
                    currentEpisode: 4
                    hasNextEpisode: true
                    nextEpisodeCountdown: 8
                    dialogInputs: scene.serverInputs
                    onToggleControls: { showControls = !showControls; scene.record("toggle") }
                    onBack: scene.record("back")
                    onPlayPause: scene.record("playPause")
                    onOpenSettings: scene.record("openSettings")
                    onSettingsClosed: scene.record("settingsClosed")
                    onPlayNextEpisode: scene.record("next")
                    onSeekBy: s => scene.record("seekBy:" + s)
                    onSettingChosen: (category, row) => scene.record("chosen:" + category + ":" + row.title)
                }
            }
            Component {
                id: movieBoxOverlay
                MovieBoxPlayerUiOverlay {
                    title: "Demo Film"
                    showControls: false
                    isPlaying: true
                    duration: 3601000
                    dialogInputs: scene.movieBoxInputs
                    onToggleControls: { showControls = !showControls; scene.record("toggle") }
                    onPlayPause: scene.record("playPause")
                    onOpenSettings: scene.record("openSettings")
                    onSettingsClosed: scene.record("settingsClosed")
                    onKeepControlsAlive: scene.record("keepAlive")
                    onSeekBy: s => scene.record("seekBy:" + s)
                    onSettingChosen: (category, row) => scene.record("chosen:" + category + ":" + row.title)
                }
            }
        }
    }

    property var scene: null

    function init() {
        fixture.install(true)
    }
    function open(options) {
        options = options || {}
        scene = createTemporaryObject(sceneComponent, testCase, {movieBox: options.movieBox === true})
        if (options.serverInputs) scene.serverInputs = options.serverInputs
        if (options.movieBoxInputs) scene.movieBoxInputs = options.movieBoxInputs
        tryVerify(() => scene.overlay !== null && scene.overlay.content !== null)
        waitForRendering(scene)
    }
    function cleanup() {
        const dialog = scene && scene.overlay && scene.overlay.content ? scene.overlay.content.dialog : null
        if (dialog) dialog.close()
        scene = null
        fixture.uninstall()
    }

    function child(name) { return findChild(scene, name) }
    function focused() { return scene.currentItem ? scene.currentItem.objectName : "" }
    function showControls() {
        scene.overlay.showControls = true
        tryCompare(testCase, "focusedName", "tvPlayPauseButton")
    }
    property string focusedName: scene && scene.currentItem ? scene.currentItem.objectName : ""

    function test_television_content_is_chosen() {
        open()
        verify(scene.overlay._isTv)
        compare(scene.overlay.content.objectName, "tvVideoPlayerUiOverlayContent")
        verify(!child("tvControlsScrim").visible)
    }

    function test_key_catcher_table_data() {
        return [
            {tag: "select", key: Qt.Key_Select, calls: ["toggle"]},
            {tag: "enter", key: Qt.Key_Return, calls: ["toggle"]},
            {tag: "space", key: Qt.Key_Space, calls: ["toggle"]},
            {tag: "media play", key: Qt.Key_MediaPlay, calls: ["toggle"]},
            {tag: "media pause", key: Qt.Key_MediaPause, calls: ["toggle"]},
            {tag: "up", key: Qt.Key_Up, calls: ["toggle"]},
            {tag: "down", key: Qt.Key_Down, calls: ["toggle"]},
            {tag: "left", key: Qt.Key_Left, calls: ["seekBy:-10"]},
            {tag: "right", key: Qt.Key_Right, calls: ["seekBy:10"]},
            {tag: "the toggle media key passes", key: Qt.Key_MediaTogglePlayPause, calls: []},
            {tag: "movie box left", key: Qt.Key_Left, movieBox: true, calls: ["seekBy:-30"]},
            {tag: "movie box right", key: Qt.Key_Right, movieBox: true, calls: ["seekBy:30"]}
        ]
    }
    function test_key_catcher_table(data) {
        open({movieBox: data.movieBox === true})
        verify(child("tvKeyCatcher").activeFocus)
        fixture.sendKey(scene, data.key)
        compare(scene.calls, data.calls)
        scene.calls = []
        fixture.sendKey(scene, data.key, true)
        compare(scene.calls, [], "a release passes")
    }

    function test_held_arrow_seeks_on_every_repeat() {
        open()
        keyPress(Qt.Key_Left)
        fixture.keyRepeat(scene, Qt.Key_Left, 2)
        keyRelease(Qt.Key_Left)
        compare(scene.calls, ["seekBy:-10", "seekBy:-10", "seekBy:-10"])
    }

    function test_movie_box_step_follows_the_duration_data() {
        return [{tag: "0", duration: 0, step: 15}, {tag: "3600 s", duration: 3600000, step: 15},
                {tag: "3601 s", duration: 3601000, step: 30}, {tag: "7200 s", duration: 7200000, step: 30},
                {tag: "7201 s", duration: 7201000, step: 60}]
    }
    function test_movie_box_step_follows_the_duration(data) {
        open({movieBox: true})
        scene.overlay.duration = data.duration
        keyClick(Qt.Key_Right)
        showControls()
        keyClick(Qt.Key_Select)  // play/pause
        scene.calls = []
        keyClick(Qt.Key_Left)    // to rewind
        compare(focusedName, "tvRewindButton")
        keyClick(Qt.Key_Select)
        compare(scene.calls, ["seekBy:-" + data.step])
    }

    function test_controls_take_focus_on_play_pause_and_the_seek_bar_keys() {
        open()
        keyClick(Qt.Key_Up)
        compare(scene.calls, ["toggle"])
        verify(child("tvControlsScrim").visible)
        tryCompare(testCase, "focusedName", "tvPlayPauseButton")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvSeekBar")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvSeekBar", "down on the seek bar is consumed")
        scene.calls = []
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Right)
        fixture.keyRepeat(scene, Qt.Key_Right, 1)
        compare(scene.calls, ["seekBy:-10", "seekBy:10", "seekBy:10"])
        compare(focusedName, "tvSeekBar")
        scene.calls = []
        keyClick(Qt.Key_Select)
        compare(scene.calls, ["playPause"])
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
        scene.overlay.showControls = false
        tryVerify(() => child("tvKeyCatcher").activeFocus)
        keyClick(Qt.Key_Up)
        verify(child("tvControlsScrim").visible)
        tryCompare(testCase, "focusedName", "tvPlayPauseButton")
        scene.calls = []
        keyClick(Qt.Key_Select)
        compare(scene.calls, ["playPause"])
    }

    function test_movie_box_seek_bar_always_steps_fifteen_and_keeps_controls_alive() {
        open({movieBox: true})
        scene.overlay.duration = 7201000
        showControls()
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvSeekBar")
        scene.calls = []
        keyClick(Qt.Key_Right)
        compare(scene.calls, ["keepAlive", "seekBy:15"])
        scene.calls = []
        keyClick(Qt.Key_Down)
        compare(scene.calls, ["keepAlive"])
    }

    function test_play_pause_does_nothing_while_buffering() {
        open()
        showControls()
        scene.overlay.isBuffering = true
        verify(findChild(child("tvPlayPauseButton"), "tvPlayPauseSpinner").visible)
        scene.calls = []
        keyClick(Qt.Key_Select)
        compare(scene.calls, [])
        scene.overlay.isBuffering = false
        scene.overlay.isResolving = true
        keyClick(Qt.Key_Select)
        compare(scene.calls, [])
        scene.overlay.isResolving = false
        keyClick(Qt.Key_Select)
        compare(scene.calls, ["playPause"])
    }

    function test_badges_only_without_controls_exit_or_swap() {
        open()
        scene.overlay.showSeekForwardBadge = true
        verify(child("seekForwardBadge").visible)
        verify(!child("seekBackBadge").visible)
        scene.overlay.showSeekBackBadge = true
        verify(child("seekBackBadge").visible)
        const back = child("seekBackBadge")
        verify(back.mapToItem(scene, 0, 0).x < testCase.width / 2)
        verify(child("seekForwardBadge").mapToItem(scene, 0, 0).x > testCase.width / 2)
        scene.overlay.isSwappingStream = true
        verify(!child("seekForwardBadge").visible)
        scene.overlay.isSwappingStream = false
        scene.overlay.isExiting = true
        verify(!child("seekForwardBadge").visible)
        scene.overlay.isExiting = false
        scene.overlay.showControls = true
        verify(!child("seekForwardBadge").visible)
        verify(!child("seekBackBadge").visible)
    }

    function test_up_next_card_takes_focus_and_plays() {
        open()
        scene.overlay.showNextEpisodeCard = true
        tryCompare(testCase, "focusedName", "tvUpNextPlayNowButton")
        compare(child("tvUpNextEpisodeText").text, "Episode 5")
        keyClick(Qt.Key_Select)
        compare(scene.calls, ["next"])
    }

    function openDialog() {
        showControls()
        while (focusedName !== "tvSettingsButton") keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Select)
        tryVerify(() => scene.overlay.content.dialog !== null && scene.overlay.content.dialog.opened)
        return scene.overlay.content.dialog
    }

    function test_settings_closed_however_the_dialog_closes_data() {
        return [{tag: "back key", how: "back"}, {tag: "barrier", how: "barrier"}, {tag: "a choice", how: "choice"}]
    }
    function test_settings_closed_however_the_dialog_closes(data) {
        open({serverInputs: {kind: "server", servers: [{id: 1, name: "nitro", rawName: "nitro"}], sources: [],
                             qualityOptions: ["1080p", "720p"], currentQuality: "720p"}})
        const dialog = openDialog()
        compare(scene.calls, ["openSettings"])
        if (data.how === "back") {
            keyClick(Qt.Key_Escape)
        } else if (data.how === "barrier") {
            mouseClick(scene, 20, 20)
        } else {
            compare(focusedName, "tvCategory_quality")
            keyClick(Qt.Key_Right)
            while (focusedName !== "tvOption_1080p") keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Select)
        }
        tryVerify(() => scene.overlay.content.dialog === null)
        compare(scene.calls.filter(c => c === "settingsClosed").length, 1)
        if (data.how === "choice") compare(scene.calls, ["openSettings", "chosen:quality:1080p", "settingsClosed"])
        else compare(scene.calls, ["openSettings", "settingsClosed"])
    }

    function test_one_server_without_qualities_opens_on_server_with_nothing_focused() {
        open({serverInputs: {kind: "server", servers: [{id: 7, name: "nitro-raw", rawName: "nitro-raw"}],
                             currentServer: 0, sources: [], qualityOptions: []}})
        const dialog = openDialog()
        compare(dialog.selectedCategory, "server")
        compare(findChild(dialog.contentItem, "tvCategory_server"), null)
        const row = findChild(dialog.contentItem, "tvOption_nitro-raw")
        verify(row !== null, "the single server is listed by its raw name")
        verify(row.modelData.selected)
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
        const sources = [{id: "a", label: "English", quality: "1080p"}, {id: "b", label: "Hindi", quality: ""}]
        open({serverInputs: {kind: "server", servers: [{id: 7, name: "nitro", rawName: "nitro"}], currentServer: 0,
                             sources: sources, currentSource: 1,
                             qualityOptions: PlayerControlRules.serverQualityOptions([], sources)}})
        const dialog = openDialog()
        compare(dialog.selectedCategory, "quality")
        compare(focusedName, "tvCategory_quality")
        keyClick(Qt.Key_Up)
        compare(focusedName, "tvCategory_source")
        tryCompare(dialog, "shownCategory", "source")
        verify(findChild(dialog.contentItem, "tvOption_Hindi") !== null, "a source without quality shows its label")
        verify(findChild(dialog.contentItem, "tvOption_Hindi").modelData.selected)
        scene.calls = []
        keyClick(Qt.Key_Select)
        verify(dialog.opened, "select on a category does nothing")
        compare(scene.calls, [])
    }

    function test_categories_swap_the_pane_and_list_their_rows() {
        open({serverInputs: {kind: "server", servers: [], sources: [], qualityOptions: [],
                             audioTracks: [{id: 1}, {id: 2, title: "Commentary"}], currentAudioTrack: {id: 2},
                             subtitleTracks: [], speed: 1.0}})
        const dialog = openDialog()
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvCategory_quality")
        keyClick(Qt.Key_Down)
        compare(focusedName, "tvCategory_audio")
        tryCompare(dialog, "shownCategory", "audio")
        verify(findChild(dialog.contentItem, "tvOption_Audio Track") !== null)
        verify(findChild(dialog.contentItem, "tvOption_Commentary").modelData.selected)
        keyClick(Qt.Key_Down)
        tryCompare(dialog, "shownCategory", "subtitles")
        const off = findChild(dialog.contentItem, "tvOption_Off")
        verify(off !== null && off.modelData.selected, "only Off, selected")
        keyClick(Qt.Key_Down)
        tryCompare(dialog, "shownCategory", "speed")
        verify(findChild(dialog.contentItem, "tvOption_1.0x (Normal)").modelData.selected)
        verify(findChild(dialog.contentItem, "tvOption_2.0x") !== null)
    }

    function test_choosing_the_selected_row_still_closes_and_calls() {
        open({serverInputs: {kind: "server", servers: [], sources: [], qualityOptions: ["720p"],
                             currentQuality: "720p"}})
        openDialog()
        compare(focusedName, "tvCategory_quality")
        keyClick(Qt.Key_Right)
        compare(focusedName, "tvOption_720p")
        keyClick(Qt.Key_Select)
        tryVerify(() => scene.overlay.content.dialog === null)
        compare(scene.calls, ["openSettings", "chosen:quality:720p", "settingsClosed"])
    }

    function test_movie_box_one_source_option_listed_without_source_row_and_flag_keeps_controls() {
        open({movieBox: true, movieBoxInputs: {kind: "movieBox",
                                               sources: [{url: "https://m/1", provider: "Hindi", quality: "720p"}],
                                               currentSource: 0}})
        const dialog = openDialog()
        compare(dialog.selectedCategory, "source")
        compare(findChild(dialog.contentItem, "tvCategory_source"), null)
        verify(findChild(dialog.contentItem, "tvOption_Zentaphor (Hindi)") !== null)
        // The screen hides its controls; the layer keeps them while its dialog is open.
        scene.overlay.showControls = false
        verify(child("tvControlsScrim").visible)
        keyClick(Qt.Key_Escape)
        tryVerify(() => scene.overlay.content.dialog === null)
        verify(!child("tvControlsScrim").visible)
        compare(scene.calls.filter(c => c === "settingsClosed").length, 1)
    }
}
