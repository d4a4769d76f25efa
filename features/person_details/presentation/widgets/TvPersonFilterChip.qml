import QtQuick
import Zentaphor

// A filmography filter chip of the television page: focusable, white while focused, accent fill while selected.
Rectangle {
    id: chip

    property string label
    property bool selected: false
    signal chosen()

    readonly property bool focused: DpadFocus.focused

    width: chipText.implicitWidth + 36
    height: 40
    radius: 20
    color: focused ? "white" : selected ? AppTheme.primary : AppTheme.surface
    border.width: 1.5
    border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.24)
    DpadFocus.focusable: true
    DpadFocus.onSelected: chip.chosen()

    Text {
        id: chipText
        objectName: "chipText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: chip.selected || chip.focused ? Font.Bold : Font.Medium
        color: chip.focused ? "black" : chip.selected ? AppTheme.onPrimary : "white"
        text: chip.label
    }
}
