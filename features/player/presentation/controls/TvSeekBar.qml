import QtQuick
import Zentaphor

// The television seek bar: one D-pad item inside a key filter. Left and right seek (server ±10 s, MovieBox
// ±15 s), down is consumed, up goes to the row above, select plays or pauses. Focused it grows, shows the thumb
// and its box lights up.
Item {
    id: bar
    objectName: "tvSeekBar"
    property real position: 0
    property real duration: 0
    property real buffered: 0
    property bool movieBox: false
    readonly property int step: movieBox ? 15 : 10
    readonly property real playedFraction: PlayerControlRules.fraction(position, duration)
    readonly property real bufferedFraction: PlayerControlRules.fraction(buffered, duration)
    readonly property bool hasFocus: DpadFocus.focused
    signal playPause()
    signal seekBy(int seconds)
    signal keepControlsAlive()

    implicitHeight: 44
    DpadFocus.focusable: true
    DpadFocus.onSelected: bar.playPause()
    DpadFocus.onActionPressed: event => {
        if (bar.movieBox) bar.keepControlsAlive()
        switch (event.action) {
        case DpadFocus.Down: event.accepted = true; break
        // Up: the root moves the focus to the nearest item above (the centre row).
        case DpadFocus.Left: bar.seekBy(-bar.step); event.accepted = true; break
        case DpadFocus.Right: bar.seekBy(bar.step); event.accepted = true; break
        default: break
        }
    }
    // Drawn while focused, the MovieBox copy keeps the controls alive.
    onPlayedFractionChanged: if (movieBox && hasFocus) keepControlsAlive()

    Rectangle {
        id: box
        anchors.fill: parent
        radius: 20
        color: bar.hasFocus ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
        border.width: bar.hasFocus ? 1.5 : 0
        border.color: Qt.rgba(1, 1, 1, 0.4)
        Behavior on color { ColorAnimation { duration: 150 } }
    }
    Item {
        id: track
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
                  leftMargin: 12; rightMargin: 12 }
        height: bar.hasFocus ? 8 : 4
        Behavior on height { NumberAnimation { duration: 150 } }
        Rectangle { anchors.fill: parent; radius: 4; color: Qt.rgba(1, 1, 1, 0.25) }
        Rectangle {
            objectName: "tvSeekBuffered"
            width: parent.width * bar.bufferedFraction
            height: parent.height
            radius: 4
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Rectangle {
            objectName: "tvSeekPlayed"
            width: parent.width * bar.playedFraction
            height: parent.height
            radius: 4
            color: AppTheme.primary
        }
        Rectangle {
            objectName: "tvSeekThumb"
            visible: bar.hasFocus
            width: 18
            height: 18
            radius: 9
            color: AppTheme.primary
            x: parent.width * bar.playedFraction - width / 2
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.centerIn: parent
                width: 30
                height: 30
                radius: 15
                z: -1
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.35)
            }
        }
    }
}
