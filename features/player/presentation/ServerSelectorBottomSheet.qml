import QtQuick
import QtQuick.Controls
import Zentaphor

// The source chooser on phones and desktops: a modal sheet as tall as its content, at most 720 wide, top corners
// of radius 24 with a thin top border. Opened by ServerSelectorHelper::open.
AppBottomSheet {
    id: sheet
    objectName: "ServerSelectorBottomSheet"

    // Made by its opener with the title and the episode.
    required property ServerSelectorFace face

    maximumWidth: 720
    height: implicitHeight
    topPadding: 14
    cornerRadius: 24
    edgeColor: Qt.rgba(1, 1, 1, 0.08)
    handleTop: 14
    // Fades in: y stays bound, so the sheet keeps to the bottom edge as its content grows.
    slidesIn: false


    // The popup's one child: it fills the popup, and its implicit size sizes it.
    Column {
        anchors.fill: parent
        spacing: 0

        // Room for the handle.
        Item { width: 1; height: 22 }
        Text {
            objectName: "chooserHeading"
            text: "Select Streaming Source"
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppTheme.textPrimary
        }
        Item { width: 1; height: sheet.face.showNative || sheet.face.showServer ? 16 : 0 }
        SourceChooserRow {
            objectName: "nativeRow"
            visible: sheet.face.showNative
            width: parent.width
            highlighted: true
            icon: "play_arrow"
            title: "Zentaphor Native Player"
            detail: "Multi-Quality • Subtitles • Fast & Stable"
            // The highlighted row has the keyboard: Return, Enter or Space chooses it.
            DpadFocus.autoFocus: true
            onChosen: sheet.face.chooseNative()
        }
        Item { width: 1; height: sheet.face.showNative && sheet.face.showServer ? 12 : 0 }
        SourceChooserRow {
            objectName: "serverRow"
            visible: sheet.face.showServer
            width: parent.width
            icon: "play_circle_outline"
            title: "Zentaphor Server 2"
            detail: "Multi-Server • Multi-Quality • Multi-Lang"
            DpadFocus.autoFocus: !sheet.face.showNative
            onChosen: sheet.face.chooseServer()
        }
        Item { width: 1; height: webArea.visibleContent ? 20 : 0 }
        WebPlayerArea {
            id: webArea
            readonly property bool visibleContent: sheet.face.webPlayersLoading || sheet.face.webPlayers.count > 0
            visible: visibleContent
            width: parent.width
            face: sheet.face
            rowSpacing: 10
        }
    }
}
