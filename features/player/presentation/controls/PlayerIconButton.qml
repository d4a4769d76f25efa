import QtQuick
import QtQuick.Controls
import Zentaphor

// A round icon button of the desktop controls: never takes key focus (the keys stay with the content),
// shows the hand pointer and its tooltip on hover.
Item {
    id: button
    property string glyph: "play"
    property real glyphSize: 24
    property string tooltip: ""
    property bool round: true
    property color fill: hover.containsMouse ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
    property color glyphColor: "white"
    property string label: ""
    readonly property bool hovered: hover.containsMouse
    signal clicked()

    implicitWidth: label.length > 0 ? row.implicitWidth + 24 : glyphSize + 20
    implicitHeight: glyphSize + 20
    opacity: enabled ? 1 : 0.4

    Rectangle {
        anchors.fill: parent
        radius: button.round ? height / 2 : 8
        color: button.fill
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        PlayerGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: button.glyph
            size: button.glyphSize
            color: button.glyphColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.label.length > 0
            text: button.label
            textFormat: Text.PlainText
            color: button.glyphColor
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
    ToolTip.visible: button.tooltip.length > 0 && hover.containsMouse
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
