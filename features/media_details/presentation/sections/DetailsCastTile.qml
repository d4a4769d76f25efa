import QtQuick
import Zentaphor

// A member of the cast: the round picture (the person icon without one) in its focus ring, the name and the
// character. A tap, or a select on a television, tells `activated`.
Item {
    id: tile
    objectName: "castTile"

    required property var id
    required property string name
    required property string character
    required property string profileUrl
    required property DetailsMetrics metrics
    required property DetailsRowMetrics spec

    signal activated()
    signal cellFocused()

    width: spec.tileWidth
    height: spec.tileHeight
    DpadFocus.focusable: metrics.television
    DpadFocus.onSelected: tile.activated()
    DpadFocus.onFocusedChanged: if (DpadFocus.focused) tile.cellFocused()

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: tile.spec.ring
        height: tile.spec.ring
        radius: tile.spec.ring / 2
        color: "transparent"
        border.width: 2.5
        border.color: tile.DpadFocus.focused ? "white" : "transparent"
        Rectangle {
            anchors.centerIn: parent
            width: tile.spec.circle
            height: tile.spec.circle
            radius: tile.spec.circle / 2
            color: AppTheme.surfaceElevated
            Text {
                anchors.centerIn: parent
                visible: tile.profileUrl === ""
                font.family: "Material Icons"
                font.pixelSize: tile.spec.iconSize
                color: AppTheme.textSecondary
                text: "person"
            }
            RoundedNetworkImage {
                anchors.fill: parent
                visible: tile.profileUrl !== ""
                radius: tile.spec.circle / 2
                url: tile.profileUrl
                fallbackIcon: "person"
            }
        }
    }
    Text {
        objectName: "castName"
        y: tile.spec.nameY
        width: tile.width
        horizontalAlignment: Text.AlignHCenter
        text: tile.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: tile.metrics.tileTextColor
        font.pixelSize: tile.spec.nameSize
        font.weight: tile.spec.nameWeight
    }
    Text {
        y: tile.spec.secondY
        width: tile.width
        horizontalAlignment: Text.AlignHCenter
        text: tile.character
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: tile.spec.secondColor
        font.pixelSize: tile.spec.secondSize
    }
    DetailsTileTap {
        anchors.fill: parent
        metrics: tile.metrics
        onTapped: tile.activated()
    }
}
