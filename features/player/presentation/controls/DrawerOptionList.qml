pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// An option page of the drawer: a header with a back arrow and the title, a divider, then the rows.
Item {
    id: list
    property string title: ""
    property SettingsRowsModel rows: null
    signal back()
    // The item position of the row chosen (SettingsRow::index).
    signal chosen(int position)

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        PlayerIconButton {
            id: backArrow
            objectName: "drawerBackButton"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            glyph: "back"
            glyphSize: 20
            onClicked: list.back()
        }
        Text {
            objectName: "drawerPageTitle"
            anchors { left: backArrow.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: list.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }
    Rectangle {
        id: divider
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: 1
        color: Qt.rgba(1, 1, 1, 0.12)
    }
    ListView {
        objectName: "drawerOptionRows"
        anchors { left: parent.left; right: parent.right; top: divider.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        model: list.rows
        boundsBehavior: Flickable.StopAtBounds
        delegate: DrawerRadioTile {
            required property string title
            required property int position
            required selected
            objectName: "drawerOption_" + title
            width: ListView.view.width
            label: title
            onTapped: list.chosen(position)
        }
    }
}
