import QtQuick
import Zentaphor

// The empty history of the mobile and desktop layouts: the history mark, "No Watch History" and a message.
Column {
    id: box
    property string message
    property int iconSize: 44
    spacing: 10
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: box.iconSize * 2
        height: width
        radius: width / 2
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: box.iconSize
            color: AppTheme.primary
            text: "history"
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 20
        font.weight: Font.Bold
        text: "No Watch History"
    }
    Text {
        objectName: "emptyHistoryMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        color: AppTheme.textSecondary
        font.pixelSize: 14
        text: box.message
    }
}
