import QtQuick
import Zentaphor

// An event's state on its card: a red "LIVE" badge with a white dot, else a dark badge with the start time.
Rectangle {
    id: badge
    objectName: "_StatusBadge"

    property bool isLive: false
    property string timeText

    width: content.implicitWidth + 14
    height: 22
    radius: 6
    color: isLive ? "#E53935" : Qt.rgba(0, 0, 0, 0.7)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: badge.isLive
            width: 6
            height: 6
            radius: 3
            color: "white"
        }
        Text {
            objectName: "statusText"
            color: "white"
            font.pixelSize: 11
            font.bold: true
            textFormat: Text.PlainText
            text: badge.isLive ? "LIVE" : badge.timeText
        }
    }
}
