import QtQuick
import QtQuick.Controls
import Zentaphor

// A sheet sliding up from the bottom: container surface, top corners radius 32, a drag handle.
Popup {
    id: sheet
    modal: true
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    y: parent ? parent.height - height : 0
    topPadding: 28
    leftPadding: 20
    rightPadding: 20
    bottomPadding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 250; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 150 } }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -32
            color: AppTheme.surfaceContainer
            radius: 32
        }
        Rectangle {
            objectName: "dragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 40
            height: 4
            radius: 2
            color: AppTheme.outline
        }
    }
}
