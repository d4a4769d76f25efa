import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of /player: the video in a box of the chosen shape (16:9 unless another is chosen), the view's own
// subtitles, the overlay with the holder's resolving messages, and snack bars for the holder's errors and a
// stalled load. Back (the overlay's or Escape) runs the exit sequence; the page then pops.
Rectangle {
    id: screen
    objectName: "videoPlayerScreen"
    color: "black"
    focus: true

    property RouteScope route: null
    property VideoPlayerFace face: route ? route.face as VideoPlayerFace : null
    readonly property PlayerScreenCore core: face ? face.core : null
    readonly property real boxRatio: core && core.aspectRatio > 0 ? core.aspectRatio : 16 / 9
    property string snackText: ""
    property bool snackStalled: false

    // Background: the window minimised or hidden (not a focus loss).
    readonly property bool inBackground: Window.window !== null
                                         && (Window.window.visibility === Window.Minimized
                                             || Window.window.visibility === Window.Hidden)
    // The player pauses when the window goes to the background and is not resumed by itself.
    onInBackgroundChanged: if (face) face.setBackground(inBackground)

    // The keys belong to the controls whenever the page is on top: the router focuses the page that becomes
    // current (pushed, or uncovered when the page above it goes), not the controls inside it.
    readonly property Item _windowFocus: Window.activeFocusItem
    on_WindowFocusChanged: takeKeys.restart()
    Timer {
        id: takeKeys
        interval: 0
        onTriggered: screen._takeKeys()
    }
    function _takeKeys() {
        const focused = Window.activeFocusItem
        if (!visible || !focused || !controls.content)
            return
        for (let above = screen.parent; above; above = above.parent) {
            if (above === focused) {
                controls.content.forceActiveFocus()
                return
            }
        }
    }

    Keys.onEscapePressed: if (core) core.handleBack()
    Keys.onSpacePressed: if (core) core.playPause()
    Keys.onLeftPressed: if (core) core.seekBy(-10)
    Keys.onRightPressed: if (core) core.seekBy(10)

    Connections {
        target: screen.face
        function onPopRequested() { AppRouter.pop() }
        function onSnackBar(message, stalled) {
            screen.snackText = message
            screen.snackStalled = stalled
            snackTimer.restart()
        }
    }

    Timer {
        id: snackTimer
        interval: 4000
        onTriggered: screen.snackText = ""
    }

    Item {
        id: box
        objectName: "videoBox"
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height * screen.boxRatio)
        height: width / screen.boxRatio
        visible: screen.face !== null && !screen.face.swappingStream && screen.face.currentStreamUrl.length > 0
        opacity: screen.core && screen.core.exiting ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        VideoView {
            anchors.fill: parent
            controller: screen.face ? screen.face.controller : null
            subtitlePixelSize: 32
        }
    }

    // The controls, once the page has its face.
    PlayerFaceLoader {
        id: controls
        objectName: "videoPlayerControls"
        anchors.fill: parent
        face: screen.face
        active: face !== null
        sourceComponent: PlayerControlsLayer { face: (parent as PlayerFaceLoader).face }
        readonly property Item content: item ? (item as PlayerControlsLayer).content : null
    }

    Rectangle {
        objectName: "playerSnackBar"
        visible: screen.snackText.length > 0
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 90 }
        width: Math.min(parent.width - 48, snackLabel.implicitWidth + 40)
        height: 48
        radius: 8
        color: "#FF6B6B"
        Text {
            id: snackLabel
            objectName: "playerSnackText"
            anchors.centerIn: parent
            text: screen.snackText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
        }
    }
}
