import QtQuick

// Root view of the application.
Rectangle {
    id: root
    objectName: "appRoot"
    color: "#0B0B0F"

    Text {
        anchors.centerIn: parent
        color: "#F5F5F7"
        font.pixelSize: 28
        textFormat: Text.PlainText
        text: "Zentaphor"
    }
}
