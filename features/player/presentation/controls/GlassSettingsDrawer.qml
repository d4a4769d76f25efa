pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The players' settings side drawer: 380 px from the right edge, dark translucent glass with a light line on its
// left edge. It shows the face's drawer page and keeps no page of its own: a row or a back arrow asks the core
// for another page; a choice closes the drawer and goes to the face's choose().
Drawer {
    id: drawer
    objectName: "glassSettingsDrawer"
    edge: Qt.RightEdge
    width: 380
    height: parent ? parent.height : 0
    // Not opened by a drag from the edge (only by the settings button); interactive all the same, as a
    // non-interactive popup ignores its close policy and a press beside it would leave it open.
    interactive: true
    dragMargin: 0
    modal: true
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    required property PlayerFace face
    readonly property bool onMain: face.drawerPage === "main"

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.rightMargin: -24
            radius: 24
            color: Qt.rgba(0.05, 0.06, 0.09, 0.86)
        }
        Rectangle {
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; topMargin: 18; bottomMargin: 18 }
            width: 1
            color: Qt.rgba(1, 1, 1, 0.22)
        }
    }

    // The popup's one child: it fills the popup, and its implicit size sizes it.
    Item {
        anchors.fill: parent
        Item {
            objectName: "drawerMainPage"
            anchors { fill: parent; margins: 14 }
            visible: drawer.onMain
            Text {
                id: heading
                objectName: "drawerHeading"
                anchors { left: parent.left; leftMargin: 6; top: parent.top; topMargin: 10 }
                text: "Settings"
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            Rectangle {
                id: mainDivider
                anchors { left: parent.left; right: parent.right; top: heading.bottom; topMargin: 14 }
                height: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }
            Column {
                anchors { left: parent.left; right: parent.right; top: mainDivider.bottom; topMargin: 8 }
                Repeater {
                    model: drawer.onMain ? drawer.face.drawerRows : null
                    DrawerActionTile {
                        required property string key
                        required icon
                        required title
                        required value
                        objectName: "drawerRow_" + key
                        width: parent.width
                        onTapped: drawer.face.core.drawerPage = key
                    }
                }
            }
        }
        DrawerOptionList {
            objectName: "drawerOptionPage"
            anchors { fill: parent; margins: 14 }
            visible: !drawer.onMain
            title: drawer.face.drawerTitle
            rows: drawer.onMain ? null : drawer.face.drawerRows
            onBack: drawer.face.core.drawerPage = "main"
            onChosen: position => {
                const page = drawer.face.drawerPage
                drawer.close()
                drawer.face.choose(page, position)
            }
        }
    }
}
