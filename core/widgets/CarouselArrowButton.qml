import QtQuick
import Zentaphor

// A round 48-pixel arrow over a desktop row: a 28-pixel chevron on a translucent surface.
Rectangle {
    id: button

    property string icon: "chevron_right"
    signal activated()

    width: 48
    height: 48
    radius: 24
    color: Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, area.containsMouse ? 0.95 : 0.8)
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)

    Text {
        anchors.centerIn: parent
        font.family: "Material Icons"
        font.pixelSize: 28
        color: AppTheme.textPrimary
        text: button.icon
    }

    // A mouse area, so a press never reaches the tiles under the arrow.
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
