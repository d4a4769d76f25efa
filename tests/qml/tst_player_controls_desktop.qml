import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorTest

// The desktop player controls over the real face of each player page (scripted holders, an engine that
// records what the core asks of it): activity and the pointer, the key table, mute, full screen through the
// host's window manager, the volume badge, the seek slider and the up-next card. Real key and pointer events;
// every timer on the manual clock.
TestCase {
    id: testCase
    name: "PlayerControlsDesktop"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    PlayerControlsFixture { id: fixture }

    Component {
        id: sceneComponent
        Item {
            id: scene
            anchors.fill: parent
            required property PlayerFace face
            readonly property PlayerScreenCore core: face.core
            readonly property PlayerControlsLayer controls: controlsLayer
            readonly property Item content: controlsLayer.content
            // Each change of the controls' visibility.
            property int toggles: 0
            readonly property bool controlsVisible: core.controlsVisible
            onControlsVisibleChanged: toggles++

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

    // Episode 4 of 6 of a series at 1:05 of 10:00, playing, at the system volume of 35 %.
    function open(movieBox) {
        fixture.systemVolume = 0.35
        face = movieBox ? fixture.movieBoxFace({mediaId: 7, mediaType: "movie", title: "Demo Film"})
                        : fixture.serverFace({mediaId: 7, mediaType: "tv", title: "Demo Film", seasonNumber: 1,
                                              episodeNumber: 4})
        fixture.showReady({counts: {"1": 6}})
        tryCompare(core, "volume", 0.35)
        fixture.setTime(65000, 600000, 200000)
        fixture.setPlaying(true)
        scene = createTemporaryObject(sceneComponent, testCase, {face: face})
        tryVerify(() => scene.content !== null)
        waitForRendering(scene)
        fixture.clearEngineCalls()
    }
    function init() {
        fixture.install(false)
        open(false)
    }
    function cleanup() {
        scene = null
        face = null
        fixture.uninstall()
    }

    function calls() { return fixture.engineCalls }
    function count(prefix) { return fixture.engineCalls.filter(c => c.startsWith(prefix)).length }
    function content() { return scene.content }
    function child(name) { return findChild(scene, name) }
    // A point on the picture away from the bars and the centre button.
    function emptyX() { return testCase.width * 0.3 }
    function emptyY() { return testCase.height * 0.35 }

    function test_desktop_content_is_chosen_off_a_television() {
        verify(!scene.controls._isTv)
        compare(content().objectName, "desktopVideoPlayerUiOverlayContent")
        verify(child("playerTopBar").visible)
        compare(child("playerTitle").text, "Demo Film")
        compare(child("playerSubtitleLine").text, "Season 1 • Episode 4")
        compare(child("playerPositionText").text, "01:05")
        compare(child("playerDurationText").text, "10:00")
    }

    function test_click_on_empty_space_with_controls_shown_hides_them() {
        const before = scene.toggles
        mouseClick(scene, emptyX(), emptyY())
        compare(scene.toggles, before + 1)
        verify(!core.controlsVisible)
        verify(!child("playerTopBar").visible)
        verify(!child("playerBottomBar").visible)
        verify(content().activity.userActive)
    }

    function test_pointer_move_shows_controls_and_three_still_seconds_hide_both() {
        fixture.advance(3000)
        verify(!core.controlsVisible, "the inactivity timer hid the controls")
        verify(!content().activity.userActive, "and the pointer")
        compare(child("playerSurface").cursorShape, Qt.BlankCursor)

        // The first event over a new surface is its hover entry; the second is a movement.
        mouseMove(scene, emptyX() + 40, emptyY() + 30)
        mouseMove(scene, emptyX() + 60, emptyY() + 40)
        verify(core.controlsVisible)
        verify(content().activity.userActive)
        compare(child("playerSurface").cursorShape, Qt.ArrowCursor)

        fixture.advance(2999)
        verify(core.controlsVisible)
        fixture.advance(1)
        verify(!core.controlsVisible)
        verify(!content().activity.userActive)
    }

    function test_paused_nothing_hides_and_a_click_brings_controls_straight_back() {
        fixture.setPlaying(false)
        verify(!content().activity.timerRunning)
        fixture.advance(10000)
        verify(core.controlsVisible)
        verify(content().activity.userActive)

        const before = scene.toggles
        mouseClick(scene, emptyX(), emptyY())
        tryCompare(scene, "toggles", before + 2)
        verify(core.controlsVisible)
    }

    function test_pausing_brings_back_pointer_and_controls_and_playing_restarts_the_timer() {
        fixture.advance(3000)
        verify(!core.controlsVisible)
        fixture.setPlaying(false)
        tryVerify(() => core.controlsVisible)
        verify(content().activity.userActive)
        fixture.setPlaying(true)
        verify(content().activity.timerRunning)
        fixture.advance(3000)
        verify(!core.controlsVisible)
    }

    // What each key asks of the engine, from 1:05 playing at 35 %.
    function test_key_table_data() {
        return [
            {tag: "Space", key: Qt.Key_Space, calls: ["pause"]},
            {tag: "media play", key: Qt.Key_MediaPlay, calls: ["pause"]},
            {tag: "media pause", key: Qt.Key_MediaPause, calls: ["pause"]},
            {tag: "Left", key: Qt.Key_Left, calls: ["seek:55000"]},
            {tag: "Right", key: Qt.Key_Right, calls: ["seek:75000"]},
            {tag: "Up", key: Qt.Key_Up, calls: ["volume:40"], volume: 0.4},
            {tag: "Down", key: Qt.Key_Down, calls: ["volume:30"], volume: 0.3},
            {tag: "Escape", key: Qt.Key_Escape, calls: ["pause"], exiting: true},
            {tag: "toggle media key passes", key: Qt.Key_MediaTogglePlayPause, calls: []},
            {tag: "a letter passes", key: Qt.Key_Q, calls: []}
        ]
    }
    function test_key_table(data) {
        fixture.sendKey(scene, data.key)
        compare(calls(), data.calls)
        compare(core.volume, data.volume === undefined ? 0.35 : data.volume)
        compare(core.exiting, data.exiting === true)
        fixture.sendKey(scene, data.key, true)
    }

    function test_held_right_seeks_once_per_repeat() {
        keyPress(Qt.Key_Right)
        fixture.keyRepeat(scene, Qt.Key_Right, 3)
        keyRelease(Qt.Key_Right)
        compare(calls(), ["seek:75000", "seek:75000", "seek:75000", "seek:75000"])
    }

    function test_a_key_release_only_counts_as_activity() {
        fixture.advance(3000)
        verify(!core.controlsVisible)
        keyRelease(Qt.Key_Right)
        compare(calls(), [])
        verify(core.controlsVisible)
        verify(content().activity.userActive)
    }

    function test_m_mutes_and_restores() {
        compare(core.volume, 0.35)
        keyClick(Qt.Key_M)
        compare(core.volume, 0)
        keyClick(Qt.Key_M)
        compare(core.volume, 0.35)
        compare(calls(), ["volume:0", "volume:35"])
    }

    function test_m_first_at_zero_restores_half() {
        core.setPlayerVolume(0)
        keyClick(Qt.Key_M)
        compare(core.volume, 0.5)
    }

    function test_speaker_button_mutes_like_m() {
        const speaker = child("volumeSpeakerButton")
        compare(speaker.tooltip, "Mute")
        mouseClick(speaker)
        compare(core.volume, 0)
        compare(speaker.glyph, "volume_muted")
        compare(speaker.tooltip, "Unmute")
        mouseClick(speaker)
        compare(core.volume, 0.35)
        compare(speaker.glyph, "volume_low")
    }

    function test_full_screen_asks_the_window_on_every_press() {
        keyClick(Qt.Key_F)
        tryCompare(fixture, "windowCalls", ["isFullScreen", "setFullScreen:true"])
        keyClick(Qt.Key_F)
        tryCompare(fixture, "windowCalls", ["isFullScreen", "setFullScreen:true", "isFullScreen", "setFullScreen:false",
                                            "setAlwaysOnTop:false"])
        fixture.clearWindowCalls()
        fixture.fullScreen = true
        mouseClick(child("playerFullScreenButton"))
        tryCompare(fixture, "windowCalls", ["isFullScreen", "setFullScreen:false", "setAlwaysOnTop:false"])
        mouseClick(child("playerFullScreenButton"))
        tryCompare(fixture, "windowCalls", ["isFullScreen", "setFullScreen:false", "setAlwaysOnTop:false",
                                            "isFullScreen", "setFullScreen:true"])
    }

    function test_volume_step_shows_the_badge_for_1400_ms() {
        core.setPlayerVolume(0.45)
        const control = child("youtubeVolumeControl")
        // Setting the volume from outside is itself a change: let that badge go first.
        fixture.advance(1400)
        tryVerify(() => !control.badgeShown)
        keyClick(Qt.Key_Up)
        verify(control.badgeShown)
        compare(child("volumeBadgeText").text, "50%")
        fixture.advance(1399)
        verify(control.badgeShown)
        fixture.advance(1)
        tryVerify(() => !control.badgeShown, 2000, "the badge animates out and hides")
    }

    function test_no_badge_while_hovering_the_volume_control() {
        const control = child("youtubeVolumeControl")
        mouseMove(child("volumeSpeakerButton"))
        tryVerify(() => control._isHovering)
        keyClick(Qt.Key_Up)
        compare(core.volume, 0.4)
        verify(!control.badgeShown)
        tryCompare(child("volumeSlider").parent, "width", 80)
    }

    function test_muted_volume_reads_zero_percent() {
        keyClick(Qt.Key_M)
        const control = child("youtubeVolumeControl")
        verify(control.badgeShown)
        compare(child("volumeBadgeText").text, "0%")
        compare(control._volumeIcon, "volume_muted")
        compare(child("volumeSpeakerButton").tooltip, "Unmute")
    }

    function test_zero_duration_gives_slider_maximum_one_and_value_zero() {
        fixture.setTime(0, 0)
        const slider = child("playerSeekSlider")
        compare(slider.to, 1)
        compare(slider.value, 0)
        compare(child("playerDurationText").text, "00:00")
    }

    function seekCalls() { return fixture.engineCalls.filter(c => c.startsWith("seek:")) }
    function seekMs(call) { return Number(call.split(":")[1]) }

    function test_seek_slider_click_seeks_to_the_position() {
        const slider = child("playerSeekSlider")
        mouseClick(slider, slider.width / 2, slider.height / 2)
        const seeks = seekCalls()
        verify(seeks.length >= 1)
        const ms = seekMs(seeks[seeks.length - 1])
        verify(ms > 250000 && ms < 350000, ms)
        verify(!slider.activeFocus, "the slider never takes key focus")
        keyClick(Qt.Key_Space)
        compare(count("pause"), 1)
    }

    // Held, the bar seeks only where the user moves it: positions that arrive meanwhile neither seek nor pull
    // the handle, and a release where the last move landed seeks nothing more.
    function test_holding_the_seek_bar_seeks_only_on_moves_and_release() {
        const slider = child("playerSeekSlider")
        const y = slider.height / 2
        mousePress(slider, slider.width * 0.5, y)
        const pressed = slider.value
        const afterPress = seekCalls().length
        for (const p of [70000, 75000, 80000])
            fixture.setTime(p, 600000, 200000)
        compare(seekCalls().length, afterPress, "positions arriving while held do not seek")
        compare(slider.value, pressed, "nor move the handle")
        mouseMove(slider, slider.width * 0.6, y)
        compare(seekCalls().length, afterPress + 1)
        const ms = seekMs(seekCalls()[afterPress])
        verify(ms > 330000 && ms < 390000, ms)
        fixture.setTime(90000, 600000, 200000)
        compare(seekCalls().length, afterPress + 1)
        mouseRelease(slider, slider.width * 0.6, y)
        compare(seekCalls().length, afterPress + 1, "the release where the move landed seeks nothing more")
        fixture.setTime(360000, 600000, 200000)
        compare(slider.value, 360000, "released, the bar follows the player again")
    }

    // The pointer moving over a button of the bar is activity like anywhere else on the player: it keeps the
    // controls past the 3 s after the first movement (the screen's own 4 s timer still hides them).
    function test_pointer_moving_over_a_button_keeps_the_controls() {
        const button = child("playerPlayButton")
        mouseMove(button, button.width / 2, button.height / 2)
        fixture.advance(2500)
        mouseMove(button, button.width / 2 + 3, button.height / 2 + 2)
        fixture.advance(2500)
        verify(core.controlsVisible, "2.5 s after the last movement, 5 s after the first")
        verify(content().activity.userActive)
        fixture.advance(500)
        verify(!core.controlsVisible, "3 s after it")
    }

    function test_up_next_card() {
        verify(!child("upNextCard").visible)
        fixture.startCountdown()
        verify(child("upNextCard").visible)
        compare(child("upNextEpisodeText").text, "Episode 5")
        compare(child("upNextPlayNowText").text, "Play Now (10)")
        fixture.advance(1000)
        compare(child("upNextPlayNowText").text, "Play Now (9)")
        mouseClick(child("upNextPlayNowButton"))
        compare(calls(), ["next:1:5"])
        verify(!child("upNextCard").visible)
        // The next episode is on its way: no next one until it arrives.
        fixture.startCountdown()
        mouseClick(child("upNextPlayNowButton"))
        compare(calls(), ["next:1:5"], "disabled without a next episode")
        verify(!child("playerNextEpisodeButton").visible)
    }

    function test_buttons_call_their_callbacks_and_keep_the_key_focus_away() {
        const table = [
            ["playerRewindButton", () => compare(calls(), ["seek:55000"])],
            ["playerForwardButton", () => compare(calls(), ["seek:75000"])],
            ["playerAspectRatioButton", () => compare(core.aspectRatio, 16 / 9)],
            ["playerNextEpisodeButton", () => compare(calls(), ["next:1:5"])],
            ["playerPlayButton", () => compare(calls(), ["pause"])],
            ["playerSettingsButton", () => {
                verify(core.drawerOpen)
                tryVerify(() => scene.controls.drawer.opened)
                scene.controls.drawer.close()
                tryVerify(() => !scene.controls.drawer.visible)
            }],
        ]
        for (const [name, check] of table) {
            fixture.clearEngineCalls()
            mouseClick(child(name))
            check()
        }
        compare(child("playerRewindButton").tooltip, "Rewind 10s (-10s)")
        compare(child("playerForwardButton").tooltip, "Fast Forward 10s (+10s)")
        compare(child("playerFullScreenButton").tooltip, "Toggle Fullscreen")
        compare(child("playerAspectRatioButton").tooltip, "Aspect Ratio Mode")
        compare(child("playerSettingsButton").tooltip, "Player Settings & Tracks")
        fixture.clearEngineCalls()
        keyClick(Qt.Key_Space)
        compare(calls(), ["pause"], "Space stays with the content")
        fixture.clearEngineCalls()
        mouseClick(child("playerBackButton"))
        verify(core.exiting)
        compare(calls(), ["pause"])
    }

    // A main-page row opens its page and the back arrow returns; a choice closes the drawer and plays.
    function test_drawer_rows_open_their_page_and_a_choice_plays() {
        mouseClick(child("playerSettingsButton"))
        const drawer = scene.controls.drawer
        tryVerify(() => drawer.opened)
        const inDrawer = name => findChild(drawer.contentItem, name)
        compare(inDrawer("drawerRow_speed").value, "1.0x")
        mouseClick(inDrawer("drawerRow_speed"))
        compare(core.drawerPage, "speed")
        tryVerify(() => inDrawer("drawerOption_1.5x") !== null)
        compare(inDrawer("drawerPageTitle").text, "Playback speed")
        mouseClick(inDrawer("drawerBackButton"))
        compare(core.drawerPage, "main")
        mouseClick(inDrawer("drawerRow_speed"))
        tryVerify(() => inDrawer("drawerOption_1.5x") !== null && inDrawer("drawerOption_1.5x").visible)
        mouseClick(inDrawer("drawerOption_1.5x"))
        tryVerify(() => !drawer.visible)
        compare(calls(), ["speed:1.5"])
        verify(!core.drawerOpen)
        compare(core.drawerPage, "main")
        compare(inDrawer("drawerRow_speed").value, "1.5x")
    }

    // A press beside the open drawer closes it, and the control beneath (the centre button) does nothing.
    function test_drawer_closes_on_a_press_beside_it_and_nothing_beneath_fires() {
        mouseClick(child("playerSettingsButton"))
        const drawer = scene.controls.drawer
        tryVerify(() => drawer.opened)
        const before = calls().length
        mouseClick(child("playerCentreButton"))
        tryVerify(() => !drawer.visible)
        verify(!core.drawerOpen)
        compare(calls().length, before)
    }

    function test_loading_indicator_and_resolving_message() {
        fixture.showResolving("Finding streams from 3 servers...")
        verify(child("playerLoadingIndicator").visible)
        compare(child("playerResolvingMessage").text, "Finding streams from 3 servers...")
        verify(!child("playerCentreButton").visible)
        core.handleBack()
        verify(!child("playerLoadingIndicator").visible)
        verify(!child("playerTopBar").visible)
    }

    function test_movie_box_counts_the_pointer_entering() {
        open(true)
        compare(content().objectName, "desktopMovieBoxPlayerUiOverlayContent")
        fixture.advance(3000)
        verify(!core.controlsVisible)
        // The pointer entering the surface alone counts.
        mouseMove(scene, emptyX() + 20, emptyY())
        verify(core.controlsVisible)
    }
}
