import QtQuick
import QtQuick.Controls
import Zentaphor

// The hover volume control: the speaker button mutes and unmutes, the slider grows out while the pointer rests
// on the control, and a badge with the percentage floats above it for 1400 ms after a change made elsewhere.
Item {
    id: control
    objectName: "youtubeVolumeControl"

    property real volume: 0.5
    signal volumeRequested(real volume)
    signal toggleMute()

    property bool _isHovering: false
    property bool _showBadge: false
    // 0..1: the badge animation (forward in, reverse out).
    property real _badgeProgress: 0
    property real _previousVolume: volume
    readonly property string _volumeIcon: "volume_" + PlayerControlRules.volumeIcon(volume)
    readonly property string badgeText: Math.floor(volume * 100) + "%"
    readonly property bool badgeShown: _showBadge && !_isHovering

    implicitWidth: speaker.width + sliderArea.width
    implicitHeight: speaker.height

    onVolumeChanged: {
        if (volume === _previousVolume) return
        _previousVolume = volume
        if (!_isHovering) _triggerBadgePopup()
    }

    function _triggerBadgePopup() {
        badgeTimer.stop()
        if (!_showBadge) _showBadge = true
        badgeAnimation.stop()
        badgeAnimation.to = 1
        badgeAnimation.easing.type = Easing.OutQuad
        badgeAnimation.start()
        badgeTimer.restart()
    }

    PlayerClockTimer {
        id: badgeTimer
        interval: 1400
        onTriggered: {
            badgeAnimation.stop()
            badgeAnimation.to = 0
            badgeAnimation.start()
        }
    }

    NumberAnimation {
        id: badgeAnimation
        target: control
        property: "_badgeProgress"
        duration: 180
        onFinished: if (control._badgeProgress === 0) control._showBadge = false
    }

    HoverHandler {
        cursorShape: Qt.ArrowCursor
        onHoveredChanged: {
            if (hovered) {
                badgeTimer.stop()
                badgeAnimation.stop()
                control._isHovering = true
                control._showBadge = false
                control._badgeProgress = 0
            } else {
                control._isHovering = false
            }
        }
    }

    PlayerIconButton {
        id: speaker
        objectName: "volumeSpeakerButton"
        anchors.verticalCenter: parent.verticalCenter
        glyph: control._volumeIcon
        tooltip: control.volume !== 0 ? "Mute" : "Unmute"
        onClicked: control.toggleMute()
    }

    Item {
        id: sliderArea
        anchors { left: speaker.right; verticalCenter: parent.verticalCenter }
        height: speaker.height
        width: control._isHovering ? 80 : 0
        opacity: control._isHovering ? 1 : 0
        clip: true
        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Slider {
            id: slider
            objectName: "volumeSlider"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 80
            height: 28
            from: 0
            to: 1
            focusPolicy: Qt.NoFocus
            value: Math.max(0, Math.min(1, control.volume))
            onMoved: control.volumeRequested(value)
            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.3)
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: "white"
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 12
                height: 12
                radius: 6
                color: "white"
            }
        }
    }

    Rectangle {
        id: badge
        objectName: "volumeBadge"
        visible: control.badgeShown
        opacity: control._badgeProgress
        width: badgeRow.implicitWidth + 24
        height: 34
        radius: 17
        color: Qt.rgba(0.08, 0.08, 0.1, 0.78)
        border.color: Qt.rgba(1, 1, 1, 0.18)
        x: speaker.width / 2 - width / 2
        // Lower edge 40 px above the control's lower edge, sliding up from 0.15 of its height below.
        y: control.height - 40 - height + (1 - control._badgeProgress) * height * 0.15
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 6
            PlayerGlyph { name: control._volumeIcon; size: 16; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "volumeBadgeText"
                anchors.verticalCenter: parent.verticalCenter
                text: control.badgeText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
}
