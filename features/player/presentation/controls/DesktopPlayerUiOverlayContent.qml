import QtQuick
import QtQuick.Controls
import Zentaphor

// The desktop controls of both players over the video: loading indicator, up-next card, centre button, top and
// bottom bars. Pointer and key activity show the controls and the pointer; 3 s without it during playback hide
// both. The content keeps the key focus; its buttons and sliders never take it.
FocusScope {
    id: content
    objectName: face.movieBox ? "desktopMovieBoxPlayerUiOverlayContent" : "desktopVideoPlayerUiOverlayContent"
    focus: true

    required property PlayerFace face
    readonly property PlayerScreenCore core: face.core
    property real _volumeBeforeMute: 0.5
    readonly property alias activity: activity
    readonly property bool controlsShown: core.controlsVisible && !core.exiting
    readonly property real seekMaximum: Math.floor(core.durationMs) > 0 ? Math.floor(core.durationMs) : 1

    PlayerActivity {
        id: activity
        showControls: content.core.controlsVisible
        isPlaying: content.core.playing
        onToggleControlsRequested: content.core.toggleControls()
        onActivityWhileShown: content.core.startControlsTimer()
    }

    Component.onCompleted: {
        activity.start()
        forceActiveFocus()
    }

    function _toggleMute() {
        if (core.volume > 0) {
            _volumeBeforeMute = core.volume
            core.setPlayerVolume(0)
        } else {
            core.setPlayerVolume(_volumeBeforeMute)
        }
    }

    function _toggleFullScreen() { PlayerControlRules.toggleFullScreen() }

    Keys.onPressed: event => {
        activity.handleUserActivity()
        switch (PlayerControlRules.desktopKeyAction(event.key, event.modifiers)) {
        case PlayerControlRules.PlayPause: core.playPause(); break
        case PlayerControlRules.ToggleFullScreen: _toggleFullScreen(); break
        case PlayerControlRules.SeekBack: face.seekBy(-10); break
        case PlayerControlRules.SeekForward: face.seekBy(10); break
        case PlayerControlRules.VolumeUp: core.increaseVolume(); break
        case PlayerControlRules.VolumeDown: core.decreaseVolume(); break
        case PlayerControlRules.ToggleMute: _toggleMute(); break
        case PlayerControlRules.Back: core.handleBack(); break
        default: event.accepted = false; return
        }
        event.accepted = true
    }
    Keys.onReleased: event => {
        activity.handleUserActivity()
        event.accepted = false
    }

    // Any pointer movement over the player is activity, over the buttons and bars too (their own hover areas
    // take the movement from the surface below).
    HoverHandler {
        onPointChanged: if (hovered) activity.handleUserActivity()
    }

    // Empty space: activity, then the toggle; the pointer hides while the user is idle.
    MouseArea {
        id: surface
        objectName: "playerSurface"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: activity.userActive ? Qt.ArrowCursor : Qt.BlankCursor
        onPositionChanged: activity.handleUserActivity()
        onEntered: if (content.face.movieBox) activity.handleUserActivity()
        onClicked: {
            activity.handleUserActivity()
            content.core.toggleControls()
        }
    }

    // 1. Loading indicator.
    Column {
        objectName: "playerLoadingIndicator"
        anchors.centerIn: parent
        spacing: 14
        visible: (content.core.buffering || content.face.resolving) && !content.core.exiting
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84
            height: 84
            radius: 42
            color: Qt.rgba(0, 0, 0, 0.45)
            border.color: Qt.rgba(1, 1, 1, 0.14)
            CircularIndicatorLoading { anchors.centerIn: parent; width: 44; height: 44 }
        }
        Text {
            objectName: "playerResolvingMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text.length > 0
            text: content.face.resolvingMessage
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            style: Text.Outline
            styleColor: Qt.rgba(0, 0, 0, 0.6)
        }
    }

    // 3. Centre button.
    Rectangle {
        objectName: "playerCentreButton"
        anchors.centerIn: parent
        width: 84
        height: 84
        radius: 42
        visible: content.core.controlsVisible && !content.core.buffering && !content.face.resolving
        color: centreArea.containsMouse ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(0, 0, 0, 0.42)
        border.color: Qt.rgba(1, 1, 1, 0.22)
        PlayerGlyph {
            anchors.centerIn: parent
            name: content.core.playing ? "pause" : "play"
            size: 44
        }
        MouseArea {
            id: centreArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: content.core.playPause()
        }
    }

    // 4. Top bar.
    Rectangle {
        id: topBar
        objectName: "playerTopBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 96
        visible: content.controlsShown
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.78) }
            GradientStop { position: 1; color: "transparent" }
        }
        PlayerIconButton {
            id: backButton
            objectName: "playerBackButton"
            anchors { left: parent.left; leftMargin: 20; top: parent.top; topMargin: 18 }
            glyph: "back"
            fill: hovered ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.1)
            onClicked: content.core.handleBack()
        }
        Column {
            anchors { left: backButton.right; leftMargin: 14; right: parent.right; rightMargin: 24
                      verticalCenter: backButton.verticalCenter }
            Text {
                objectName: "playerTitle"
                width: parent.width
                text: content.core.currentTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Text {
                objectName: "playerSubtitleLine"
                width: parent.width
                visible: text.length > 0
                text: content.face.overlaySubtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.pixelSize: 14
            }
        }
    }

    // 4. Bottom bar.
    Rectangle {
        id: bottomBar
        objectName: "playerBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 124
        visible: content.controlsShown
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.82) }
        }

        Row {
            id: seekRow
            anchors { left: parent.left; right: parent.right; bottom: buttonRow.top; leftMargin: 24; rightMargin: 24
                      bottomMargin: 2 }
            height: 28
            spacing: 12
            Text {
                objectName: "playerPositionText"
                anchors.verticalCenter: parent.verticalCenter
                text: content.core.positionText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
            }
            Slider {
                id: seekSlider
                objectName: "playerSeekSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: seekRow.width - x - durationText.width - seekRow.spacing
                height: 28
                focusPolicy: Qt.NoFocus
                from: 0
                to: content.seekMaximum
                // The value follows the player, except while the user holds the bar: positions that arrive
                // meanwhile neither move the handle nor seek.
                Binding on value {
                    when: !seekSlider.pressed
                    value: Math.max(0, Math.min(content.seekMaximum, Math.floor(content.core.positionMs)))
                    restoreMode: Binding.RestoreNone
                }
                readonly property real bufferedValue: Math.max(0, Math.min(content.seekMaximum,
                                                                           Math.floor(content.core.bufferMs)))
                property real _sentValue: -1
                function _seek() {
                    if (value === _sentValue)
                        return
                    _sentValue = value
                    content.core.seekTo(value)
                }
                // Only the user's own moves seek, and the release (once more, when it lands elsewhere).
                onMoved: _seek()
                onPressedChanged: {
                    if (pressed)
                        _sentValue = -1
                    else
                        _seek()
                }
                background: Rectangle {
                    x: seekSlider.leftPadding
                    y: seekSlider.topPadding + seekSlider.availableHeight / 2 - height / 2
                    width: seekSlider.availableWidth
                    height: 4
                    radius: 2
                    color: Qt.rgba(1, 1, 1, 0.25)
                    Rectangle {
                        width: parent.width * seekSlider.bufferedValue / seekSlider.to
                        height: parent.height
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                    Rectangle {
                        width: seekSlider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: AppTheme.primary
                    }
                }
                handle: Rectangle {
                    x: seekSlider.leftPadding + seekSlider.visualPosition * (seekSlider.availableWidth - width)
                    y: seekSlider.topPadding + seekSlider.availableHeight / 2 - height / 2
                    width: 14
                    height: 14
                    radius: 7
                    color: AppTheme.primary
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: Qt.PointingHandCursor
                }
            }
            Text {
                id: durationText
                objectName: "playerDurationText"
                anchors.verticalCenter: parent.verticalCenter
                text: content.core.durationText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
            }
        }

        Item {
            id: buttonRow
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16
                      bottomMargin: 12 }
            height: 48
            Row {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                spacing: 4
                PlayerIconButton {
                    objectName: "playerPlayButton"
                    glyph: content.core.playing ? "pause" : "play"
                    onClicked: content.core.playPause()
                }
                YoutubeVolumeControl {
                    id: volumeControl
                    anchors.verticalCenter: parent.verticalCenter
                    volume: content.core.volume
                    onVolumeRequested: v => content.core.setPlayerVolume(v)
                    onToggleMute: content._toggleMute()
                }
                PlayerIconButton {
                    objectName: "playerRewindButton"
                    glyph: "replay10"
                    tooltip: "Rewind 10s (-10s)"
                    onClicked: content.face.seekBy(-10)
                }
                PlayerIconButton {
                    objectName: "playerForwardButton"
                    glyph: "forward10"
                    tooltip: "Fast Forward 10s (+10s)"
                    onClicked: content.face.seekBy(10)
                }
                PlayerIconButton {
                    objectName: "playerNextEpisodeButton"
                    visible: content.core.mediaType === "tv" && content.core.hasNextEpisode
                    glyph: "skipnext"
                    label: "Next Episode"
                    round: false
                    onClicked: content.core.playNextEpisode()
                }
            }
            Row {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 4
                PlayerIconButton {
                    objectName: "playerFullScreenButton"
                    glyph: "fullscreen"
                    tooltip: "Toggle Fullscreen"
                    onClicked: content._toggleFullScreen()
                }
                PlayerIconButton {
                    objectName: "playerAspectRatioButton"
                    glyph: "aspect"
                    tooltip: "Aspect Ratio Mode"
                    onClicked: content.core.cycleAspectRatio()
                }
                PlayerIconButton {
                    objectName: "playerSettingsButton"
                    glyph: "settings"
                    tooltip: "Player Settings & Tracks"
                    onClicked: content.face.openSettings(false)
                }
            }
        }
    }

    // 2. Up-next card (over the bars).
    Rectangle {
        objectName: "upNextCard"
        visible: content.core.countdownActive
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 28; bottomMargin: 136 }
        width: 260
        height: upNextColumn.implicitHeight + 32
        radius: 14
        color: Qt.rgba(0.06, 0.06, 0.08, 0.86)
        border.color: Qt.rgba(1, 1, 1, 0.14)
        Column {
            id: upNextColumn
            anchors { fill: parent; margins: 16 }
            spacing: 8
            Text {
                text: "UP NEXT EPISODE"
                color: AppTheme.textSecondary
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.2
            }
            Text {
                objectName: "upNextEpisodeText"
                text: "Episode " + content.face.upNextEpisode
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            Rectangle {
                id: playNow
                objectName: "upNextPlayNowButton"
                property bool enabledAction: content.core.hasNextEpisode
                width: parent.width
                height: 38
                radius: 8
                color: AppTheme.primary
                opacity: enabledAction ? 1 : 0.45
                Text {
                    objectName: "upNextPlayNowText"
                    anchors.centerIn: parent
                    text: "Play Now (" + content.core.countdownSeconds + ")"
                    textFormat: Text.PlainText
                    color: AppTheme.primaryForeground
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: playNow.enabledAction
                    cursorShape: Qt.PointingHandCursor
                    onClicked: content.core.playNextEpisode()
                }
            }
        }
    }
}
