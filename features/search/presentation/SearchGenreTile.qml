import QtQuick
import Zentaphor

// A genre to explore: its title at the left, its icon in a small box of the genre's gradient at the right.
Rectangle {
    id: tile
    objectName: "exploreGenreTile"

    property string title
    property string icon
    property color startColor
    property color endColor
    signal clicked()

    radius: 16
    color: hover.hovered ? AppTheme.surfaceElevated : AppTheme.surfaceContainer
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 16
        font.weight: Font.Bold
        color: AppTheme.textPrimary
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: tile.title
    }

    Rectangle {
        id: badge
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: tile.startColor }
            GradientStop { position: 1; color: tile.endColor }
        }
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 22
            color: "white"
            text: tile.icon
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler {
        onTapped: tile.clicked()
    }
}
