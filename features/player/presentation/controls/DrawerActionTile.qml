import QtQuick
import Zentaphor

// A row of the drawer's main page: icon, title, the value right-aligned in the accent colour (at most 180 px,
// cut with an ellipsis) and a chevron.
Item {
    id: tile
    property string icon: "settings"
    property string title: ""
    property string value: ""
    signal tapped()

    implicitHeight: 52
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: area.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    PlayerGlyph {
        id: iconGlyph
        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        name: tile.icon
        size: 22
        color: Qt.rgba(1, 1, 1, 0.85)
    }
    Text {
        anchors { left: iconGlyph.right; leftMargin: 14; right: valueText.left; rightMargin: 10
                  verticalCenter: parent.verticalCenter }
        text: tile.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: "white"
        font.pixelSize: 15
    }
    Text {
        id: valueText
        objectName: "drawerTileValue"
        anchors { right: chevron.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        width: Math.min(implicitWidth, 180)
        text: tile.value
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignRight
        color: AppTheme.primary
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    PlayerGlyph {
        id: chevron
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        name: "chevron"
        size: 18
        color: Qt.rgba(1, 1, 1, 0.6)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
