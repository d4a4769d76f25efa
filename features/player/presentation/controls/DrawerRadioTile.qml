import QtQuick
import Zentaphor

// One option of a drawer page: the selected one in the accent colour, bold, with a check mark.
Item {
    id: tile
    property string label: ""
    property bool selected: false
    signal tapped()

    implicitHeight: 48
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: area.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    Text {
        anchors { left: parent.left; leftMargin: 16; right: mark.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: tile.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: tile.selected ? AppTheme.primary : "white"
        font.pixelSize: 15
        font.weight: tile.selected ? Font.Bold : Font.Normal
    }
    PlayerGlyph {
        id: mark
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        visible: tile.selected
        name: "check"
        size: 20
        color: AppTheme.primary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
