import QtQuick
import Zentaphor

// The keyboard's focus (Tab), drawn around a button's background; `shown` is the button's visualFocus.
Rectangle {
    property bool shown: false

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -4
    radius: 22
    color: "transparent"
    border.width: 2
    border.color: AppTheme.textPrimary
    visible: shown
}
