pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// A sheet rising from the bottom: a surface with rounded top corners over a dimmed page, a drag handle. Open it
// with open() after setting its properties; one made from code goes through SheetOpener::open.
Popup {
    id: sheet

    // The top corners' radius, the surface's colour and its 1-pixel edge (none while transparent).
    property real cornerRadius: 32
    property color surfaceColor: AppTheme.surfaceContainer
    property color edgeColor: "transparent"
    // How dark the page under the sheet turns.
    property real dimOpacity: 0.5
    // Slides up from the bottom edge; false fades in with y left bound, for a sheet whose height follows its
    // content.
    property bool slidesIn: true
    // The drag handle: its distance from the top and its colour.
    property bool handleShown: true
    property real handleTop: 10
    property color handleColor: AppTheme.outline
    // The widest the sheet grows (none while 0); centred in a wider window.
    property real maximumWidth: 0

    modal: true
    parent: Overlay.overlay
    width: parent ? (maximumWidth > 0 ? Math.min(parent.width, maximumWidth) : parent.width) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    topPadding: 28
    leftPadding: 20
    rightPadding: 20
    bottomPadding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: slidesIn ? slideIn : fadeIn
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 150 } }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, sheet.dimOpacity) }

    readonly property Transition slideIn: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    readonly property Transition fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }

    background: Item {
        Rectangle {
            objectName: "sheetSurface"
            anchors.fill: parent
            anchors.bottomMargin: -sheet.cornerRadius
            color: sheet.surfaceColor
            radius: sheet.cornerRadius
            border.width: sheet.edgeColor.a > 0 ? 1 : 0
            border.color: sheet.edgeColor
        }
        Rectangle {
            objectName: "dragHandle"
            visible: sheet.handleShown
            anchors.horizontalCenter: parent.horizontalCenter
            y: sheet.handleTop
            width: 40
            height: 4
            radius: 2
            color: sheet.handleColor
        }
    }
}
