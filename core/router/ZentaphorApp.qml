import QtQuick

// The root view of the application.
Item {
    id: app
    objectName: "zentaphorApp"
    anchors.fill: parent

    Text {
        anchors.centerIn: parent
        color: "#F5F5F7"
        font.pixelSize: 28
        textFormat: Text.PlainText
        text: "Zentaphor"
    }
}
