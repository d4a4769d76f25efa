import QtQuick

// Shown instead of the root view when start-up fails: the reason on one line, and a way out: the close button
// in the corner, Escape, Ctrl+Q or Ctrl+W.
Rectangle {
    id: view
    objectName: "startupFailure"
    color: "#0B0B0F"
    focus: true

    property string reason
    // Whether closing ends the program by closing its window (the last one); tests turn it off and count
    // closeRequested instead.
    property bool closesWindow: true

    signal closeRequested()

    function close() {
        view.closeRequested()
        if (!view.closesWindow)
            return
        const window = view.Window.window
        if (window)
            window.close()
        else
            Qt.quit()
    }

    Shortcut {
        sequences: ["Esc", "Ctrl+Q", "Ctrl+W"]
        context: Qt.WindowShortcut
        onActivated: view.close()
    }

    Text {
        objectName: "startupFailureReason"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        color: "#F5F5F7"
        font.pixelSize: 16
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        text: view.reason
    }

    Rectangle {
        objectName: "startupFailureClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: 40
        height: 40
        radius: 20
        color: closeArea.containsMouse ? "#33F5F5F7" : "transparent"

        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 22
            color: "#F5F5F7"
            text: "close"
        }

        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: view.close()
        }

        Accessible.role: Accessible.Button
        Accessible.name: "Close"
    }
}
