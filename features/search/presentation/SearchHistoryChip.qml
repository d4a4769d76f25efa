import QtQuick
import Zentaphor

// A recent search: the history icon and the saved text.
Rectangle {
    id: chip
    objectName: "recentSearchChip"

    property string text
    signal clicked()

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 38
    radius: height / 2
    color: hover.hovered ? AppTheme.surfaceElevated : AppTheme.surfaceContainer
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.family: "Material Icons"
            font.pixelSize: 16
            color: AppTheme.textSecondary
            text: "history"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 14
            color: AppTheme.textPrimary
            textFormat: Text.PlainText
            text: chip.text
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler {
        onTapped: chip.clicked()
    }
}
