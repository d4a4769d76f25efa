pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The pickers' one form: a drag handle, the title and one row per option; the current option is highlighted,
// bold and followed by a check mark. Tapping a row, or select on the focused row, reports it through picked() and
// closes the sheet.
AppBottomSheet {
    id: sheet
    objectName: "settingsPickerSheet"

    property string title
    // [{name, color}]: a row shows a dot in `color` before its name when it has one.
    property var options: []
    property string current

    signal picked(string name, color color)

    contentHeight: column.implicitHeight
    height: Math.min(implicitHeight, parent ? parent.height * 0.9 : implicitHeight)

    Column {
        id: column
        width: parent ? parent.width : 0
        spacing: 6

        Text {
            objectName: "pickerTitle"
            width: parent.width
            bottomPadding: 10
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: sheet.title
        }

        Repeater {
            model: sheet.options
            delegate: Rectangle {
                id: option
                required property var modelData
                required property int index
                readonly property bool selected: modelData.name === sheet.current
                readonly property bool hasDot: modelData.color !== undefined
                objectName: "pickerOption_" + index
                width: column.width
                height: 52
                radius: 16
                color: selected ? Qt.alpha(AppTheme.primary, 0.12) : (hover.hovered ? Qt.alpha(AppTheme.textPrimary, 0.05) : "transparent")
                border.width: DpadFocus.focused ? 2 : 0
                border.color: AppTheme.primary
                DpadFocus.focusable: true
                DpadFocus.autoFocus: option.selected
                DpadFocus.onSelected: option.choose()

                function choose() {
                    sheet.picked(option.modelData.name, option.hasDot ? option.modelData.color : "transparent")
                    sheet.close()
                }

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 14
                    Rectangle {
                        objectName: "accentDot"
                        visible: option.hasDot
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        radius: 10
                        color: option.hasDot ? option.modelData.color : "transparent"
                    }
                    Text {
                        objectName: "optionName"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        color: option.selected ? AppTheme.primary : AppTheme.textPrimary
                        font.pixelSize: 16
                        font.weight: option.selected ? Font.Bold : Font.Normal
                        text: option.modelData.name
                    }
                }
                Text {
                    objectName: "checkMark"
                    visible: option.selected
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: AppTheme.primary
                    text: "check_circle"
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                AppTapHandler {
                    onTapped: option.choose()
                }
            }
        }
    }
}
