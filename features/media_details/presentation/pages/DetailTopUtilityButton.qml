import QtQuick
import QtQuick.Controls
import Zentaphor

// A round icon button of the title page's top bar; its tooltip is its label.
Rectangle {
    id: button

    property string icon
    property string tooltip
    signal activated()

    width: 44
    height: 44
    radius: 22
    color: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b,
                   area.containsMouse ? 0.95 : 0.7)
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.5)

    Text {
        anchors.centerIn: parent
        font.family: "Material Icons"
        font.pixelSize: 22
        color: AppTheme.textPrimary
        text: button.icon
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }

    ToolTip.visible: area.containsMouse && button.tooltip !== ""
    ToolTip.text: button.tooltip
    ToolTip.delay: 400
}
