import QtQuick
import QtQuick.Controls
import Zentaphor

// A plain overlay over a player screen's contract: back, title and subtitle line, play/pause, the time text,
// the status line, the seek badges and the next-episode card. Tapping the empty area toggles the controls.
Item {
    id: overlay
    objectName: "playerStandInOverlay"

    property PlayerScreenCore core: null
    property string title: core ? core.currentTitle : ""
    property string subtitle: ""
    property bool isResolving: false
    property string resolvingMessage: ""
    property bool hasSubtitles: false
    property bool subtitlesOn: false
    readonly property bool showControls: core !== null && (core.controlsVisible || !core.playing) && !core.exiting
    readonly property string timeText: core ? core.positionText + " / " + core.durationText : ""

    signal subtitlesToggled()

    MouseArea {
        anchors.fill: parent
        onClicked: if (overlay.core) overlay.core._toggleControls()
    }

    Text {
        objectName: "playerStatusText"
        anchors.centerIn: parent
        visible: overlay.resolvingMessage.length > 0 || (overlay.core !== null && overlay.core.buffering)
        text: overlay.resolvingMessage.length > 0 ? overlay.resolvingMessage : "Buffering..."
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 18
        style: Text.Outline
        styleColor: "black"
    }

    Rectangle {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 72
        visible: overlay.showControls
        gradient: Gradient {
            GradientStop { position: 0; color: "#C0000000" }
            GradientStop { position: 1; color: "#00000000" }
        }
        Row {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 16
            Button {
                objectName: "playerBackButton"
                text: "‹ Back"
                onClicked: if (overlay.core) overlay.core._handleBack()
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "playerTitle"
                    text: overlay.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 20
                    font.bold: true
                }
                Text {
                    objectName: "playerSubtitleLine"
                    visible: text.length > 0
                    text: overlay.subtitle
                    textFormat: Text.PlainText
                    color: "#DDDDDD"
                    font.pixelSize: 14
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 72
        visible: overlay.showControls
        gradient: Gradient {
            GradientStop { position: 0; color: "#00000000" }
            GradientStop { position: 1; color: "#C0000000" }
        }
        Row {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 16
            Button {
                objectName: "playerPlayPauseButton"
                text: overlay.core && overlay.core.playing ? "Pause" : "Play"
                onClicked: if (overlay.core) overlay.core.playPause()
            }
            Button {
                objectName: "playerSubtitlesButton"
                visible: overlay.hasSubtitles
                text: overlay.subtitlesOn ? "Subtitles: on" : "Subtitles: off"
                onClicked: overlay.subtitlesToggled()
            }
            Text {
                objectName: "playerTimeText"
                anchors.verticalCenter: parent.verticalCenter
                text: overlay.timeText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
            height: 4
            color: "#55FFFFFF"
            Rectangle {
                height: parent.height
                color: "#E50914"
                width: overlay.core && overlay.core.durationMs > 0
                       ? parent.width * Math.min(1, overlay.core.positionMs / overlay.core.durationMs) : 0
            }
        }
    }

    Text {
        anchors { left: parent.left; leftMargin: 48; verticalCenter: parent.verticalCenter }
        visible: overlay.core !== null && overlay.core.seekBackIndicator
        text: "«"
        color: "white"
        font.pixelSize: 48
    }
    Text {
        anchors { right: parent.right; rightMargin: 48; verticalCenter: parent.verticalCenter }
        visible: overlay.core !== null && overlay.core.seekForwardIndicator
        text: "»"
        color: "white"
        font.pixelSize: 48
    }

    Rectangle {
        objectName: "nextEpisodeCard"
        visible: overlay.core !== null && overlay.core.countdownActive
        anchors { right: parent.right; bottom: parent.bottom; margins: 96 }
        width: 260
        height: 64
        radius: 8
        color: "#D0202020"
        Text {
            anchors.centerIn: parent
            text: overlay.core ? "Next episode in " + overlay.core.countdownSeconds : ""
            color: "white"
            font.pixelSize: 16
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (overlay.core) overlay.core._playNextEpisode()
        }
    }
}
