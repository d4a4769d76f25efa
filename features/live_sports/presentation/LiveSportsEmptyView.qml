import QtQuick
import Zentaphor

// The live sports page without events.
Item {
    objectName: "_EmptyView"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Material Icons"
            font.pixelSize: 56
            color: Qt.alpha(AppTheme.textSecondary, 0.4)
            text: "sports_score"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: AppTheme.textSecondary
            font.pixelSize: 15
            font.weight: Font.Medium
            text: "No Events Available"
        }
    }
}
