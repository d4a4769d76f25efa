import QtQuick
import Zentaphor

// A box with curved corners and a faint outline holding one centred line.
Rectangle {
    property alias text: label.text
    width: parent ? parent.width : 0
    height: 140
    radius: 16
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.35)
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: AppTheme.textSecondary
        font.pixelSize: 14
    }
}
