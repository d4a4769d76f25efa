import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of /moviebox-player: the video of the page's own player, its own subtitle line, the error panel
// and the overlay. Back (the overlay's or Escape) runs the exit sequence; the page then pops.
Rectangle {
    id: screen
    objectName: "movieBoxPlayerScreen"
    // Black while the video does not cover the page (it fades out on exit); the video paints it otherwise.
    color: video.visible && video.opacity >= 1 ? "transparent" : "black"
    focus: true

    property RouteScope route: null
    property MovieBoxPlayerFace face: route ? route.face as MovieBoxPlayerFace : null
    readonly property PlayerScreenCore core: face ? face.core : null

    // Background: the window minimised or hidden (not a focus loss).
    readonly property bool inBackground: Window.window !== null
                                         && (Window.window.visibility === Window.Minimized
                                             || Window.window.visibility === Window.Hidden)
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
    }

    VideoView {
        id: video
        objectName: "movieBoxVideo"
        anchors.fill: parent
        controller: screen.face ? screen.face.controller : null
        aspectRatio: screen.core ? screen.core.aspectRatio : 0
        drawSubtitles: false
        opacity: screen.core && screen.core.exiting ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    }

    Text {
        objectName: "movieBoxSubtitleText"
        visible: text.length > 0
        text: screen.face ? screen.face.subtitleText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font.pixelSize: Math.max(18, Math.round(screen.height / 24))
        style: Text.Outline
        styleColor: "black"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 48 }
    }

    // The controls, once the page has its face.
    PlayerFaceLoader {
        id: controls
        objectName: "movieBoxPlayerControls"
        anchors.fill: parent
        face: screen.face
        active: face !== null
        sourceComponent: PlayerControlsLayer { face: (parent as PlayerFaceLoader).face }
        readonly property Item content: item ? (item as PlayerControlsLayer).content : null
    }

    Rectangle {
        objectName: "playbackErrorPanel"
        visible: screen.face !== null && screen.face.errorShown && !screen.face.loading
        anchors.centerIn: parent
        width: 320
        height: 170
        radius: 12
        color: "#CC111111"
        Column {
            anchors.centerIn: parent
            spacing: 14
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "⚠"
                color: "#FF6B6B"
                font.pixelSize: 36
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Playback failed"
                color: "white"
                font.pixelSize: 18
            }
            Button {
                objectName: "tryAnotherSourceButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Try another source"
                onClicked: screen.face.tryAnotherSource()
            }
        }
    }
}
