import QtQuick
import Zentaphor

// The television search's query line: a search icon, the typed query (or the dimmed "Search..."), and while
// something is typed a cross that clears it.
Rectangle {
    id: display
    objectName: "queryDisplay"
    radius: 12
    color: AppTheme.surfaceContainer

    required property string query

    signal cleared()

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: clearCross.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Text {
            text: "search"
            font.family: "Material Icons"
            font.pixelSize: 22
            color: Qt.rgba(1, 1, 1, 0.7)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "queryText"
            width: parent.width - 34
            text: display.query.length > 0 ? display.query : "Search..."
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            maximumLineCount: 1
            color: display.query.length > 0 ? "white" : Qt.rgba(1, 1, 1, 0.4)
            font.pixelSize: 18
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Text {
        id: clearCross
        objectName: "clearCross"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        visible: display.query.length > 0
        text: "close"
        font.family: "Material Icons"
        font.pixelSize: 20
        color: Qt.rgba(1, 1, 1, 0.7)
        AppTapHandler { onTapped: display.cleared() }
    }
}
