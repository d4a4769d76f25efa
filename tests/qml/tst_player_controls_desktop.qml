import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import ZentaphorTest

// The desktop player controls over a stand-in screen that handles the overlay's callbacks as the player
// screens do (toggle flips the controls, volume steps of 0.05): activity and the pointer, the key table, mute,
// full screen through the host's window manager, the volume badge, the seek slider and the up-next card. Real
// key and pointer events; every timer on the manual clock.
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
            property var calls: []
            function record(call) { calls = calls.concat([call]) }
            function count(prefix) { return calls.filter(c => c.startsWith(prefix)).length }

            property bool movieBox: false
            Loader {
                id: overlayLoader
                anchors.fill: parent
                sourceComponent: scene.movieBox ? movieBoxOverlay : serverOverlay
            }
            readonly property PlayerUiOverlayContract overlayItem: overlayLoader.item
            property PlayerUiOverlayContract overlay: overlayItem

            Component {
                id: serverOverlay
                VideoPlayerUiOverlay {
                    title: "Demo Film"
                    subtitle: "Season 1 • Episode 4"
                    mediaType: "tv"
                    showControls: true
                    isPlaying: true
                    duration: 600000
                    position: 65000
                    buffered: 200000
                    volume: 0.35
                    currentEpisode: 4
                    nextEpisodeCountdown: 7
                    hasNextEpisode: true
                    onToggleControls: { showControls = !showControls; scene.record("toggle") }
                    onBack: scene.record("back")
                    onPlayPause: scene.record("playPause")
                    onVolumeUp: { volume = Math.min(1, Math.round((volume + 0.05) * 100) / 100); scene.record("volumeUp") }
                    onVolumeDown: { volume = Math.max(0, Math.round((volume - 0.05) * 100) / 100); scene.record("volumeDown") }
                    onSetVolume: v => { volume = v; scene.record("setVolume:" + v) }
                    onCycleAspectRatio: scene.record("aspect")
                    onOpenSettings: scene.record("openSettings")
                    onPlayNextEpisode: scene.record("next")
                    onSeekBy: s => scene.record("seekBy:" + s)
                    onSeekTo: ms => scene.record("seekTo:" + ms)
                }
            }
            Component {
                id: movieBoxOverlay
                MovieBoxPlayerUiOverlay {
                    title: "Demo Film"
                    showControls: true
                    isPlaying: true
                    duration: 600000
                    volume: 0.5
                    onToggleControls: { showControls = !showControls; scene.record("toggle") }
                    onSeekBy: s => scene.record("seekBy:" + s)
                }
            }
        }
    }

    property var scene: null

    function init() {
        fixture.install(false)
        scene = createTemporaryObject(sceneComponent, testCase)
        tryVerify(() => scene.overlay !== null && scene.overlay.content !== null)
        waitForRendering(scene)
    }
    function cleanup() {
        scene = null
        fixture.uninstall()
    }

    function content() { return scene.overlay.content }
    function child(name) { return findChild(scene, name) }
    // A point on the picture away from the bars and the centre button.
    function emptyX() { return testCase.width * 0.3 }
    function emptyY() { return testCase.height * 0.35 }

    function test_desktop_content_is_chosen_off_a_television() {
        verify(!scene.overlay._isTv)
        compare(content().objectName, "desktopVideoPlayerUiOverlayContent")
        verify(child("playerTopBar").visible)
        compare(child("playerTitle").text, "Demo Film")
        compare(child("playerSubtitleLine").text, "Season 1 • Episode 4")
        compare(child("playerPositionText").text, "01:05")
        compare(child("playerDurationText").text, "10:00")
    }

    function test_click_on_empty_space_with_controls_shown_hides_them() {
        mouseClick(scene, emptyX(), emptyY())
        compare(scene.calls, ["toggle"])
        verify(!scene.overlay.showControls)
        verify(!child("playerTopBar").visible)
        verify(!child("playerBottomBar").visible)
        verify(content().activity.userActive)
    }

    function test_pointer_move_shows_controls_and_three_still_seconds_hide_both() {
        fixture.advance(3000)
        verify(!scene.overlay.showControls, "the inactivity timer hid the controls")
        verify(!content().activity.userActive, "and the pointer")
        compare(child("playerSurface").cursorShape, Qt.BlankCursor)

        // The first event over a new surface is its hover entry; the second is a movement.
        mouseMove(scene, emptyX() + 40, emptyY() + 30)
        mouseMove(scene, emptyX() + 60, emptyY() + 40)
        verify(scene.overlay.showControls)
        verify(content().activity.userActive)
        compare(child("playerSurface").cursorShape, Qt.ArrowCursor)

        fixture.advance(2999)
        verify(scene.overlay.showControls)
        fixture.advance(1)
        verify(!scene.overlay.showControls)
        verify(!content().activity.userActive)
    }

    function test_paused_nothing_hides_and_a_click_brings_controls_straight_back() {
        scene.overlay.isPlaying = false
        verify(!content().activity.timerRunning)
        fixture.advance(10000)
        verify(scene.overlay.showControls)
        verify(content().activity.userActive)

        mouseClick(scene, emptyX(), emptyY())
        tryCompare(scene, "calls", ["toggle", "toggle"])
        verify(scene.overlay.showControls)
    }

    function test_pausing_brings_back_pointer_and_controls_and_playing_restarts_the_timer() {
        fixture.advance(3000)
        verify(!scene.overlay.showControls)
        scene.overlay.isPlaying = false
        tryVerify(() => scene.overlay.showControls)
        verify(content().activity.userActive)
        scene.overlay.isPlaying = true
        verify(content().activity.timerRunning)
        fixture.advance(3000)
        verify(!scene.overlay.showControls)
    }

    function test_key_table_data() {
        return [
            {tag: "Space", key: Qt.Key_Space, call: "playPause"},
            {tag: "media play", key: Qt.Key_MediaPlay, call: "playPause"},
            {tag: "media pause", key: Qt.Key_MediaPause, call: "playPause"},
            {tag: "Left", key: Qt.Key_Left, call: "seekBy:-10"},
            {tag: "Right", key: Qt.Key_Right, call: "seekBy:10"},
            {tag: "Up", key: Qt.Key_Up, call: "volumeUp"},
            {tag: "Down", key: Qt.Key_Down, call: "volumeDown"},
            {tag: "Escape", key: Qt.Key_Escape, call: "back"},
            {tag: "toggle media key passes", key: Qt.Key_MediaTogglePlayPause, call: ""},
            {tag: "a letter passes", key: Qt.Key_Q, call: ""}
        ]
    }
    function test_key_table(data) {
        fixture.sendKey(scene, data.key)
        compare(scene.calls, data.call ? [data.call] : [])
        fixture.sendKey(scene, data.key, true)
    }

    function test_held_right_seeks_once_per_repeat() {
        keyPress(Qt.Key_Right)
        fixture.keyRepeat(scene, Qt.Key_Right, 3)
        keyRelease(Qt.Key_Right)
        compare(scene.calls, ["seekBy:10", "seekBy:10", "seekBy:10", "seekBy:10"])
    }

    function test_a_key_release_only_counts_as_activity() {
        fixture.advance(3000)
        verify(!scene.overlay.showControls)
        scene.calls = []
        keyRelease(Qt.Key_Right)
        compare(scene.calls, ["toggle"])
        verify(scene.overlay.showControls)
        verify(content().activity.userActive)
    }

    function test_m_mutes_and_restores() {
        compare(scene.overlay.volume, 0.35)
        keyClick(Qt.Key_M)
        compare(scene.overlay.volume, 0)
        keyClick(Qt.Key_M)
        compare(scene.overlay.volume, 0.35)
    }

    function test_m_first_at_zero_restores_half() {
        scene.overlay.volume = 0
        keyClick(Qt.Key_M)
        compare(scene.overlay.volume, 0.5)
    }

    function test_speaker_button_mutes_like_m() {
        const speaker = child("volumeSpeakerButton")
        compare(speaker.tooltip, "Mute")
        mouseClick(speaker)
        compare(scene.overlay.volume, 0)
        compare(speaker.glyph, "volume_muted")
        compare(speaker.tooltip, "Unmute")
        mouseClick(speaker)
        compare(scene.overlay.volume, 0.35)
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
        scene.overlay.volume = 0.45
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
        compare(scene.overlay.volume, 0.4)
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
        scene.overlay.duration = 0
        scene.overlay.position = 0
        const slider = child("playerSeekSlider")
        compare(slider.to, 1)
        compare(slider.value, 0)
    }

    function test_seek_slider_click_seeks_to_the_position() {
        const slider = child("playerSeekSlider")
        mouseClick(slider, slider.width / 2, slider.height / 2)
        const seeks = scene.calls.filter(c => c.startsWith("seekTo:"))
        verify(seeks.length >= 1)
        const ms = Number(seeks[seeks.length - 1].split(":")[1])
        verify(ms > 250000 && ms < 350000, ms)
        verify(!slider.activeFocus, "the slider never takes key focus")
        keyClick(Qt.Key_Space)
        compare(scene.count("playPause"), 1)
    }

    function seekCalls() { return scene.calls.filter(c => c.startsWith("seekTo:")) }

    // Held, the bar seeks only where the user moves it: positions that arrive meanwhile neither seek nor pull
    // the handle, and a release where the last move landed seeks nothing more.
    function test_holding_the_seek_bar_seeks_only_on_moves_and_release() {
        const slider = child("playerSeekSlider")
        const y = slider.height / 2
        mousePress(slider, slider.width * 0.5, y)
        const pressed = slider.value
        const afterPress = seekCalls().length
        for (const p of [70000, 75000, 80000])
            scene.overlay.position = p
        compare(seekCalls().length, afterPress, "positions arriving while held do not seek")
        compare(slider.value, pressed, "nor move the handle")
        mouseMove(slider, slider.width * 0.6, y)
        compare(seekCalls().length, afterPress + 1)
        const ms = Number(seekCalls()[afterPress].split(":")[1])
        verify(ms > 330000 && ms < 390000, ms)
        scene.overlay.position = 90000
        compare(seekCalls().length, afterPress + 1)
        mouseRelease(slider, slider.width * 0.6, y)
        compare(seekCalls().length, afterPress + 1, "the release where the move landed seeks nothing more")
        scene.overlay.position = 360000
        compare(slider.value, 360000, "released, the bar follows the player again")
    }

    // The pointer moving over a button of the bar is activity like anywhere else on the player.
    function test_pointer_moving_over_a_button_keeps_the_controls() {
        const button = child("playerPlayButton")
        mouseMove(button, button.width / 2, button.height / 2)
        fixture.advance(2500)
        mouseMove(button, button.width / 2 + 3, button.height / 2 + 2)
        fixture.advance(2500)
        verify(scene.overlay.showControls, "2.5 s after the last movement")
        verify(content().activity.userActive)
        fixture.advance(500)
        verify(!scene.overlay.showControls, "3 s after it")
    }

    function test_up_next_card() {
        verify(!child("upNextCard").visible)
        scene.overlay.showNextEpisodeCard = true
        verify(child("upNextCard").visible)
        compare(child("upNextEpisodeText").text, "Episode 5")
        compare(child("upNextPlayNowText").text, "Play Now (7)")
        scene.overlay.nextEpisodeCountdown = 6
        compare(child("upNextPlayNowText").text, "Play Now (6)")
        mouseClick(child("upNextPlayNowButton"))
        compare(scene.count("next"), 1)
        scene.overlay.hasNextEpisode = false
        mouseClick(child("upNextPlayNowButton"))
        compare(scene.count("next"), 1, "disabled without a next episode")
        verify(!child("playerNextEpisodeButton").visible)
    }

    function test_buttons_call_their_callbacks_and_keep_the_key_focus_away() {
        for (const [name, call] of [["playerRewindButton", "seekBy:-10"], ["playerForwardButton", "seekBy:10"],
                                    ["playerAspectRatioButton", "aspect"], ["playerSettingsButton", "openSettings"],
                                    ["playerNextEpisodeButton", "next"], ["playerPlayButton", "playPause"],
                                    ["playerBackButton", "back"]]) {
            scene.calls = []
            mouseClick(child(name))
            compare(scene.calls, [call], name)
        }
        compare(child("playerRewindButton").tooltip, "Rewind 10s (-10s)")
        compare(child("playerForwardButton").tooltip, "Fast Forward 10s (+10s)")
        compare(child("playerFullScreenButton").tooltip, "Toggle Fullscreen")
        compare(child("playerAspectRatioButton").tooltip, "Aspect Ratio Mode")
        compare(child("playerSettingsButton").tooltip, "Player Settings & Tracks")
        scene.calls = []
        keyClick(Qt.Key_Space)
        compare(scene.calls, ["playPause"], "Space stays with the content")
    }

    function test_loading_indicator_and_resolving_message() {
        scene.overlay.isResolving = true
        scene.overlay.resolvingMessage = "Finding streams from 3 servers..."
        verify(child("playerLoadingIndicator").visible)
        compare(child("playerResolvingMessage").text, "Finding streams from 3 servers...")
        verify(!child("playerCentreButton").visible)
        scene.overlay.isExiting = true
        verify(!child("playerLoadingIndicator").visible)
        verify(!child("playerTopBar").visible)
    }

    function test_movie_box_counts_the_pointer_entering() {
        scene.movieBox = true
        tryVerify(() => scene.overlay.movieBox && scene.overlay.content !== null)
        fixture.advance(3000)
        verify(!scene.overlay.showControls)
        scene.calls = []
        // The pointer entering the surface alone counts.
        mouseMove(scene, emptyX() + 20, emptyY())
        verify(scene.overlay.showControls)
    }
}
