import QtQuick
import Zentaphor

// One of the television page's action cells: an icon and a label, white while focused.
Rectangle {
    id: cell
    property string icon
    property string label
    readonly property bool focused: DpadFocus.focused
    width: cellRow.implicitWidth + 48
    height: 52
    radius: 12
    color: focused ? "white" : Qt.rgba(1, 1, 1, 0.08)
    border.width: 1.5
    border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.3)
    DpadFocus.focusable: true
    Row {
        id: cellRow
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.family: "Material Icons"
            font.pixelSize: 24
            color: cell.focused ? "black" : "white"
            text: cell.icon
        }
        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.bold: true
            color: cell.focused ? "black" : "white"
            text: cell.label
        }
    }
}
