import QtQuick
import Zentaphor

// A player's video: fitted inside the view on black, an optional aspect ratio, the engine's current subtitle
// line drawn as styled text, and the display kept awake while playing. The video item paints the whole view
// itself (black before the first frame and around the picture), so the view draws no ground of its own.
Item {
    id: view

    property MpvController controller: null
    // 0: the video's own shape.
    property real aspectRatio: 0
    property bool drawSubtitles: true
    property color subtitleColor: "white"
    property int subtitlePixelSize: Math.max(16, Math.round(height / 22))
    readonly property alias framesRendered: video.framesRendered

    onAspectRatioChanged: if (controller) controller.setAspectRatio(aspectRatio)
    onControllerChanged: if (controller && aspectRatio > 0) controller.setAspectRatio(aspectRatio)

    MpvVideoItem {
        id: video
        anchors.fill: parent
        controller: view.controller
    }

    Text {
        id: subtitle
        objectName: "videoSubtitle"
        visible: view.drawSubtitles && text.length > 0
        text: view.controller ? view.controller.subText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: view.subtitleColor
        font.pixelSize: view.subtitlePixelSize
        style: Text.Outline
        styleColor: "black"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Math.round(view.height * 0.06)
    }

    WakeLockHold {
        active: view.visible && view.controller !== null && view.controller.playing
    }
}
