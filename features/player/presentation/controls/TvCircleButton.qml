import QtQuick
import Zentaphor

// A round D-pad item of the television controls: focused, a white disc with a black glyph grown to 110%;
// unfocused, a faint white disc with a white glyph (the accent variant: accent disc, dark glyph, glow).
Item {
    id: button
    property string glyph: "play"
    property real diameter: 64
    property bool accent: false
    property bool grows: true
    property bool busy: false
    property string badge: ""
    readonly property bool hasFocus: DpadFocus.focused
    signal activated()

    width: diameter
    height: diameter
    DpadFocus.focusable: true
    DpadFocus.onSelected: button.activated()

    Rectangle {
        id: glow
        anchors.centerIn: disc
        width: disc.width + 18
        height: width
        radius: width / 2
        visible: button.accent && button.hasFocus
        color: Qt.rgba(1, 1, 1, 0.18)
        scale: disc.scale
    }
    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        scale: button.hasFocus && button.grows ? 1.1 : 1
        color: button.hasFocus ? "white" : button.accent ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.15)
        border.width: button.hasFocus || button.accent ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.3)
        Behavior on scale { NumberAnimation { duration: 150 } }
        Behavior on color { ColorAnimation { duration: 150 } }

        PlayerGlyph {
            anchors.centerIn: parent
            visible: !button.busy
            name: button.glyph
            size: button.diameter * 0.46
            color: button.hasFocus || button.accent ? "black" : "white"
        }
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter
                      verticalCenterOffset: 2 }
            visible: button.badge.length > 0 && !button.busy
            text: button.badge
            color: button.hasFocus ? "white" : "black"
            font.pixelSize: 8
            font.weight: Font.Bold
        }
        CircularIndicatorLoading {
            objectName: "tvPlayPauseSpinner"
            anchors.centerIn: parent
            visible: button.busy
            width: 36
            height: 36
        }
    }
}
