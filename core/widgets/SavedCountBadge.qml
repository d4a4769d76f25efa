import QtQuick
import Zentaphor

// A count of saved titles beside a page title.
Rectangle {
    property string text
    objectName: "countBadge"
    width: badgeLabel.implicitWidth + 20
    height: 28
    radius: 14
    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.16)
    Text {
        id: badgeLabel
        objectName: "countBadgeText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: AppTheme.primary
        font.pixelSize: 13
        font.weight: Font.Bold
        text: parent.text
    }
}
