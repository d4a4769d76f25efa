import QtQuick
import Zentaphor

// A round 38-pixel button of the mobile title page: a 20-pixel icon on the container surface inside a thin ring.
Rectangle {
    id: button

    property string icon
    property color iconColor: AppTheme.textPrimary
    signal activated()

    width: 38
    height: 38
    radius: 19
    color: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.8)
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.5)

    Text {
        anchors.centerIn: parent
        font.family: "Material Icons"
        font.pixelSize: 20
        color: button.iconColor
        text: button.icon
    }

    AppTapHandler { onTapped: button.activated() }
}
