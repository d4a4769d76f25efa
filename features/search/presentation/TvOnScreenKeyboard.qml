pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television search's on-screen keyboard: three rows of letters or symbols and an action row. Every key but
// the mode key reports its label through keyPressed ("SPACE", "BACKSPACE", "CLEAR" or the key's character).
// The whole keyboard is one focus region that stops at its top and bottom and lets the focus leave sideways.
Item {
    id: keyboard
    objectName: "_TvOnScreenKeyboard"
    // Letters first; the mode key switches to the symbols and back.
    property bool symbols: false
    readonly property var letterRows: [
        ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"],
        ["A", "S", "D", "F", "G", "H", "J", "K", "L"],
        ["Z", "X", "C", "V", "B", "N", "M"]
    ]
    readonly property var symbolRows: [
        ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"],
        ["@", "#", "$", "_", "&", "-", "+", "(", ")", "/"],
        ["*", "\"", "'", ":", ";", "!", "?", ",", "."]
    ]
    readonly property var rows: symbols ? symbolRows : letterRows

    signal keyPressed(string label)

    implicitWidth: keys.implicitWidth
    implicitHeight: keys.implicitHeight

    component KeyCap: Rectangle {
        id: cap
        // What the key sends; empty for the mode key.
        property string label
        property string caption: label
        property string icon
        signal activated()
        objectName: "key_" + (label.length > 0 ? label : "MODE")
        height: 40
        radius: 8
        color: DpadFocus.focused ? "white" : AppTheme.surfaceContainer
        DpadFocus.focusable: true
        DpadFocus.onSelected: cap.activated()
        Accessible.role: Accessible.Button
        Accessible.name: caption.length > 0 ? caption : label

        Text {
            anchors.centerIn: parent
            visible: cap.icon.length === 0
            text: cap.caption
            textFormat: Text.PlainText
            color: cap.DpadFocus.focused ? "black" : "white"
            font.pixelSize: 15
            font.bold: true
        }
        Text {
            anchors.centerIn: parent
            visible: cap.icon.length > 0
            text: cap.icon
            font.family: "Material Icons"
            font.pixelSize: 20
            color: cap.DpadFocus.focused ? "black" : "white"
        }
    }

    Column {
        id: keys
        objectName: "tv_keyboard_region"
        anchors.fill: parent
        spacing: 12
        DpadFocus.region: "tv_keyboard_region"
        DpadFocus.upEdge: DpadFocus.Stop
        DpadFocus.downEdge: DpadFocus.Stop

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: 3
                Row {
                    id: keyRow
                    required property int index
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 6
                    Repeater {
                        model: keyboard.rows[keyRow.index]
                        KeyCap {
                            required property string modelData
                            label: modelData
                            width: 28
                            onActivated: keyboard.keyPressed(label)
                        }
                    }
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            KeyCap {
                caption: keyboard.symbols ? "ABC" : "&123"
                width: 60
                onActivated: keyboard.symbols = !keyboard.symbols
            }
            KeyCap {
                label: "SPACE"
                width: 110
                onActivated: keyboard.keyPressed(label)
            }
            KeyCap {
                label: "BACKSPACE"
                icon: "backspace"
                width: 50
                onActivated: keyboard.keyPressed(label)
            }
            KeyCap {
                label: "CLEAR"
                width: 60
                onActivated: keyboard.keyPressed(label)
            }
        }
    }
}
