import QtQuick
import QtQuick.Controls
import Zentaphor

// A modal dialog on the container surface with radius 28 over a dimmed page.
Dialog {
    id: dialog
    modal: true
    anchors.centerIn: parent
    padding: 24
    background: Rectangle {
        color: AppTheme.surfaceContainer
        radius: 28
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }
}
