import QtQuick
import Zentaphor

// A round translucent header button with a 20-pixel icon.
Rectangle {
    id: button
    objectName: "_TopActionButton"

    property string icon: "search"
    signal activated()

    width: 40
    height: 40
    radius: 20
    color: Qt.rgba(0, 0, 0, 0.35)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.18)

    Text {
        anchors.centerIn: parent
        font.family: "Material Icons"
        font.pixelSize: 20
        color: "white"
        text: button.icon
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
