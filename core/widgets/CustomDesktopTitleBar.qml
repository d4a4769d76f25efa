import QtQuick
import QtQuick.Controls
import Zentaphor

// The window's own title bar: the whole bar drags the window, a double click maximises or restores it, and our
// buttons minimise, maximise and close (the window has no system frame). The buttons are the pointer's, as a
// desktop's own window buttons are: they never take the keyboard focus.
Rectangle {
    id: bar
    objectName: "customDesktopTitleBar"
    height: 40
    color: AppTheme.background

    signal dragRequested()
    signal maximizeToggled()

    MouseArea {
        id: dragArea
        objectName: "titleBarDragArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: function(mouse) { if (mouse.button === Qt.LeftButton) DesktopWindow.startDragging() }
        onDoubleClicked: { bar.maximizeToggled(); DesktopWindow.toggleMaximized() }
    }

    Text {
        anchors.centerIn: parent
        text: "Zentaphor"
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 13
        font.bold: true
        font.letterSpacing: 0.6
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.rightMargin: 4
        spacing: 2

        Repeater {
            model: [
                { name: "minimizeButton", icon: "remove", tip: qsTr("Minimise") },
                { name: "maximizeButton", icon: "crop_square", tip: qsTr("Maximise") },
                { name: "closeButton", icon: "close", tip: qsTr("Close") }
            ]
            delegate: AbstractButton {
                id: button
                required property var modelData
                objectName: modelData.name
                width: 40
                height: 32
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: modelData.tip
                background: Rectangle {
                    radius: 8
                    color: button.modelData.name === "closeButton" && button.hovered ? "#E5484D"
                         : button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                }
                contentItem: Text {
                    text: button.modelData.icon
                    font.family: "Material Icons"
                    font.pixelSize: 18
                    color: AppTheme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    if (modelData.name === "minimizeButton") DesktopWindow.minimize()
                    else if (modelData.name === "maximizeButton") DesktopWindow.toggleMaximized()
                    else DesktopWindow.close()
                }
            }
        }
    }
}
