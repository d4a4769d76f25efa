import QtQuick

// The television search's view of a search that found nothing.
Item {
    id: view

    required property string query

    Column {
        anchors.centerIn: parent
        spacing: 16
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: Qt.rgba(1, 1, 1, 0.06)
            Text {
                anchors.centerIn: parent
                text: "search_off"
                font.family: "Material Icons"
                font.pixelSize: 40
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
        Text {
            objectName: "noResults"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No results for \"" + view.query + "\""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 18
        }
    }
}
