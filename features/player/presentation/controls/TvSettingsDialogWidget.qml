pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The television settings dialog of both players: the face's categories on the left, the selected category's
// options on the right. A modal focus scope: the D-pad never leaves the panel, and when no row took the first
// focus the first arrow lands on a category row. A choice closes the dialog, then goes to the face's choose();
// closed() follows however the dialog closes (barrier, back key or a choice).
Popup {
    id: dialog
    objectName: "tvSettingsDialog"

    required property PlayerFace face
    // Set once at creation from the face, then follows the focused category row.
    property string selectedCategory: ""
    property string shownCategory: ""

    Component.onCompleted: {
        selectedCategory = face.dialogInitialCategory
        shownCategory = selectedCategory
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 600
    height: 450
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle {
        objectName: "tvSettingsBarrier"
        color: Qt.rgba(0, 0, 0, 0.54)
        Accessible.name: "TV Settings"
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

    onSelectedCategoryChanged: if (shownCategory !== selectedCategory) crossFade.restart()

    // The pane shows the selected category (halfway through the cross-fade).
    function showSelectedCategory() {
        shownCategory = selectedCategory
    }
    function choose(category, position) {
        close()
        face.choose(category, position)
    }

    function focusFirstRow() {
        for (let i = 0; i < categoryRepeater.count; ++i) {
            const row = categoryRepeater.itemAt(i)
            if (row && row.DpadFocus.requestFocus()) return true
        }
        return false
    }

    background: Rectangle {
        radius: 24
        color: "#0B0E16"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.15)
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -18
            radius: 40
            color: Qt.rgba(0, 0, 0, 0.45)
        }
    }

    // The popup's one child: it fills the popup, and its implicit size sizes it.
    Item {
        anchors.fill: parent
        id: panel
        objectName: "tvSettingsPanel"
        DpadFocus.region: "tv_settings_dialog_region"
        DpadFocus.upEdge: DpadFocus.Stop
        DpadFocus.downEdge: DpadFocus.Stop
        DpadFocus.leftEdge: DpadFocus.Stop
        DpadFocus.rightEdge: DpadFocus.Stop
        DpadFocus.onBackPressed: event => {
            event.accepted = true
            dialog.close()
        }

        // Holds the keys while no row has the focus (it has no rows inside, so the focus root leaves it be):
        // the first arrow goes to a category row, the back key closes, nothing reaches the page behind.
        Item {
            id: keyCatcher
            objectName: "tvSettingsKeyCatcher"
            focus: true
            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Up:
                case Qt.Key_Down:
                case Qt.Key_Left:
                case Qt.Key_Right:
                    dialog.focusFirstRow()
                    break
                case Qt.Key_Escape:
                case Qt.Key_Back:
                    dialog.close()
                    break
                }
                event.accepted = true
            }
        }

        Item {
            id: leftPane
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: 220
            Column {
                anchors { fill: parent; margins: 16 }
                spacing: 4
                Text {
                    text: "Settings"
                    color: "white"
                    font.pointSize: 20
                    font.weight: Font.ExtraBold
                    bottomPadding: 10
                }
                Repeater {
                    id: categoryRepeater
                    model: dialog.face.dialogCategories
                    Rectangle {
                        id: categoryRow
                        required property string key
                        required property string icon
                        required property string title
                        required property bool autoFocus
                        readonly property bool focusedRow: DpadFocus.focused
                        readonly property bool isSelected: dialog.selectedCategory === key
                        objectName: "tvCategory_" + key
                        width: parent.width
                        height: 48
                        radius: 12
                        color: focusedRow ? "white" : "transparent"
                        Behavior on color { ColorAnimation { duration: 150 } }
                        DpadFocus.focusable: true
                        // Only at the first build: the starting category's row (Server, Source or Quality).
                        DpadFocus.autoFocus: autoFocus
                        DpadFocus.onFocusedChanged: if (DpadFocus.focused) dialog.selectedCategory = key
                        Row {
                            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                            spacing: 12
                            PlayerGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: categoryRow.icon
                                size: 22
                                color: categoryRow.focusedRow ? "black" : Qt.rgba(1, 1, 1, 0.6)
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: categoryRow.title
                                color: categoryRow.focusedRow ? "black" : "white"
                                font.pointSize: 15
                                font.weight: categoryRow.focusedRow || categoryRow.isSelected ? Font.Bold : Font.Medium
                            }
                        }
                        PlayerGlyph {
                            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                            visible: categoryRow.isSelected && !categoryRow.focusedRow
                            name: "chevron"
                            size: 18
                            color: AppTheme.primary
                        }
                    }
                }
            }
        }
        Rectangle {
            anchors { left: leftPane.right; top: parent.top; bottom: parent.bottom; topMargin: 16; bottomMargin: 16 }
            width: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        Flickable {
            id: rightPane
            objectName: "tvSettingsOptions"
            anchors { left: leftPane.right; right: parent.right; top: parent.top; bottom: parent.bottom; margins: 16 }
            contentHeight: optionColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            readonly property string category: dialog.shownCategory
            Column {
                id: optionColumn
                width: rightPane.width
                spacing: 4
                Repeater {
                    model: dialog.face.dialogRows(dialog.shownCategory)
                    Rectangle {
                        id: optionRow
                        required property string title
                        required property bool selected
                        required property int position
                        readonly property bool focusedRow: DpadFocus.focused
                        objectName: "tvOption_" + title
                        width: optionColumn.width
                        height: 46
                        radius: 12
                        color: focusedRow ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
                        border.width: focusedRow ? 1.5 : 0
                        border.color: "white"
                        Behavior on color { ColorAnimation { duration: 150 } }
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: dialog.choose(dialog.shownCategory, position)
                        Text {
                            anchors { left: parent.left; leftMargin: 16; right: check.left; rightMargin: 8
                                      verticalCenter: parent.verticalCenter }
                            text: optionRow.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: optionRow.selected ? AppTheme.primary : "white"
                            font.pointSize: 14
                            font.weight: optionRow.selected ? Font.Bold : Font.Normal
                        }
                        PlayerGlyph {
                            id: check
                            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                            visible: optionRow.selected
                            name: "check"
                            size: 20
                            color: AppTheme.primary
                        }
                    }
                }
            }
        }

        SequentialAnimation {
            id: crossFade
            NumberAnimation { target: rightPane; property: "opacity"; to: 0; duration: 75 }
            ScriptAction { script: dialog.showSelectedCategory() }
            NumberAnimation { target: rightPane; property: "opacity"; to: 1; duration: 75 }
        }
    }
}
