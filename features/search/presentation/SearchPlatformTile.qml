import QtQuick
import Zentaphor

// A streaming service: its name centred in a rounded box.
Rectangle {
    id: tile
    objectName: "streamingServiceTile"

    property string name
    signal clicked()

    implicitWidth: label.implicitWidth + 40
    radius: 14
    color: hover.hovered ? AppTheme.surfaceElevated : AppTheme.surfaceContainer
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: AppTheme.textPrimary
        textFormat: Text.PlainText
        text: tile.name
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler {
        onTapped: tile.clicked()
    }
}
