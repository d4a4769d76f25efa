import QtQuick
import Zentaphor

// The television controls of both players: a tap target with a key catcher while the controls are hidden, the
// seek badges, the up-next card, and the controls (back and title, rewind, play/pause, forward, settings, the
// seek bar) in one D-pad region. The MovieBox layer steps by _dynamicSeekSeconds, keeps its controls while its
// settings dialog is open and keeps them alive while its seek bar has the focus.
Item {
    id: content
    objectName: face.movieBox ? "tvMovieBoxPlayerUiOverlayContent" : "tvVideoPlayerUiOverlayContent"

    required property PlayerFace face
    readonly property PlayerScreenCore core: face.core
    readonly property bool movieBox: face.movieBox
    // MovieBox layer only: the settings dialog is open.
    property bool dialogOpen: false
    property TvSettingsDialogWidget dialog: null
    readonly property int _dynamicSeekSeconds: PlayerControlRules.dynamicSeekSeconds(core.durationMs)
    readonly property int seekStep: movieBox ? _dynamicSeekSeconds : 10
    readonly property bool controlsShown: core.controlsVisible || (movieBox && dialogOpen)
    readonly property bool badgesAllowed: !controlsShown && !core.exiting && !face.swappingStream
    readonly property bool playPauseBusy: core.buffering || face.resolving

    function _showTvSettingsDialog() {
        if (movieBox) dialogOpen = true
        face.openSettings(true)
        const made = dialogComponent.createObject(content, {face: content.face}) as TvSettingsDialogWidget
        made.closed.connect(() => {
            // A dialog closed while this content is torn down has nobody left to tell.
            if (!content)
                return
            if (content.movieBox) content.dialogOpen = false
            content.face.settingsClosed()
            content.dialog = null
            made.destroy()
        })
        dialog = made
        made.open()
    }

    Component {
        id: dialogComponent
        TvSettingsDialogWidget {}
    }

    // 1. Tap target, with the key catcher while the controls are hidden.
    MouseArea {
        objectName: "tvTapTarget"
        anchors.fill: parent
        onClicked: content.core.toggleControls()
    }
    Item {
        id: keyCatcher
        objectName: "tvKeyCatcher"
        anchors.fill: parent
        visible: !content.controlsShown
        focus: visible
        onVisibleChanged: if (visible) forceActiveFocus()
        Component.onCompleted: if (visible) forceActiveFocus()
        Keys.onPressed: event => {
            switch (PlayerControlRules.tvKeyAction(event.key)) {
            case PlayerControlRules.TvShowControls: content.core.toggleControls(); break
            case PlayerControlRules.TvSeekBack: content.face.seekBy(-content.seekStep); break
            case PlayerControlRules.TvSeekForward: content.face.seekBy(content.seekStep); break
            default: event.accepted = false; return
            }
            event.accepted = true
        }
    }

    // 2. Seek badges in the left and right halves.
    Item {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: parent.width / 2
        visible: content.badgesAllowed && content.core.seekBackIndicator
        SeekRippleBadge { anchors.centerIn: parent; forward: false }
    }
    Item {
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: parent.width / 2
        visible: content.badgesAllowed && content.core.seekForwardIndicator
        SeekRippleBadge { anchors.centerIn: parent; forward: true }
    }

    // 4. Controls.
    Rectangle {
        id: scrim
        objectName: "tvControlsScrim"
        anchors.fill: parent
        visible: content.controlsShown
        color: Qt.rgba(0, 0, 0, 0.82)
        // Every showing starts on play/pause, so Select pauses whatever had the focus before.
        onVisibleChanged: if (visible) focusPlayPause.restart()
        Timer {
            id: focusPlayPause
            interval: 0
            onTriggered: if (scrim.visible) playPause.DpadFocus.requestFocus()
        }
        MouseArea { anchors.fill: parent }

        Item {
            id: region
            anchors { fill: parent; leftMargin: 48; rightMargin: 48; topMargin: 36; bottomMargin: 36 }
            DpadFocus.region: "tv_overlay_controls_region"
            DpadFocus.restore: true

            Row {
                id: topRow
                anchors { left: parent.left; right: parent.right; top: parent.top }
                spacing: 20
                TvCircleButton {
                    objectName: "tvBackButton"
                    diameter: 52
                    glyph: "back"
                    grows: false
                    onActivated: content.core.handleBack()
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: topRow.width - 72
                    Text {
                        objectName: "tvTitle"
                        width: parent.width
                        text: content.core.currentTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.pointSize: 26
                        font.weight: Font.Black
                    }
                    Text {
                        objectName: "tvSubtitle"
                        width: parent.width
                        visible: text.length > 0
                        text: content.face.overlaySubtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.65)
                        font.pointSize: 14
                    }
                }
            }

            Column {
                anchors.centerIn: parent
                spacing: 8
                Row {
                    id: centreRow
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 32
                    TvCircleButton {
                        objectName: "tvRewindButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "replay10"
                        badge: "10"
                        onActivated: content.face.seekBy(-content.seekStep)
                    }
                    TvCircleButton {
                        id: playPause
                        objectName: "tvPlayPauseButton"
                        anchors.verticalCenter: parent.verticalCenter
                        diameter: 84
                        accent: true
                        busy: content.playPauseBusy
                        glyph: content.core.playing ? "pause" : "play"
                        DpadFocus.autoFocus: true
                        onActivated: if (!content.playPauseBusy) content.core.playPause()
                    }
                    TvCircleButton {
                        objectName: "tvForwardButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "forward10"
                        badge: "10"
                        onActivated: content.face.seekBy(content.seekStep)
                    }
                    TvCircleButton {
                        objectName: "tvSettingsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "tune"
                        onActivated: content._showTvSettingsDialog()
                    }
                }
                Text {
                    objectName: "tvResolvingMessage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: content.face.resolving && text.length > 0
                    text: content.face.resolvingMessage
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
            }

            Row {
                id: bottomRow
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                spacing: 16
                Text {
                    id: positionText
                    objectName: "tvPositionText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: content.core.positionText
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 14
                    font.weight: Font.DemiBold
                }
                TvSeekBar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: bottomRow.width - positionText.width - durationText.width - 2 * bottomRow.spacing
                    position: content.core.positionMs
                    duration: content.core.durationMs
                    buffered: content.core.bufferMs
                    movieBox: content.movieBox
                    onPlayPause: content.core.playPause()
                    onSeekBy: s => content.face.seekBy(s)
                    onKeepControlsAlive: content.face.keepControlsAlive()
                }
                Text {
                    id: durationText
                    objectName: "tvDurationText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: content.core.durationText
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pointSize: 14
                }
            }
        }
    }

    // 3. Up-next card, over the controls.
    Rectangle {
        objectName: "tvUpNextCard"
        visible: content.core.countdownActive
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 48; bottomMargin: 120 }
        width: cardRow.implicitWidth + 40
        height: cardRow.implicitHeight + 32
        radius: 16
        color: Qt.rgba(0.07, 0.07, 0.09, 0.92)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Row {
            id: cardRow
            anchors.centerIn: parent
            spacing: 24
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text { text: "Up Next"; color: Qt.rgba(1, 1, 1, 0.6); font.pointSize: 11 }
                Text {
                    objectName: "tvUpNextEpisodeText"
                    text: "Episode " + content.face.upNextEpisode
                    color: "white"
                    font.pointSize: 17
                    font.weight: Font.Bold
                }
            }
            Rectangle {
                id: playNow
                objectName: "tvUpNextPlayNowButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: content.core.hasNextEpisode
                readonly property bool focusedButton: DpadFocus.focused
                width: playNowText.implicitWidth + 32
                height: 44
                radius: 10
                scale: focusedButton ? 1.05 : 1
                color: focusedButton ? "white" : AppTheme.primary
                DpadFocus.focusable: visible
                DpadFocus.autoFocus: true
                DpadFocus.onSelected: content.core.playNextEpisode()
                Behavior on scale { NumberAnimation { duration: 150 } }
                Text {
                    id: playNowText
                    anchors.centerIn: parent
                    text: "Play Now (" + content.core.countdownSeconds + ")"
                    color: playNow.focusedButton ? "black" : AppTheme.primaryForeground
                    font.pointSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }
}
