import QtQuick
import QtQuick.Controls
import Zentaphor

// The source chooser on phones and desktops: a modal sheet as tall as its content, top corners of radius 24
// with a thin top border.
Popup {
    id: sheet
    objectName: "ServerSelectorBottomSheet"

    property mediaListModel item
    property var seasonNumber
    property var episodeNumber
    readonly property alias face: face

    modal: true
    width: parent ? Math.min(parent.width, 720) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: implicitHeight
    y: parent ? parent.height - height : 0
    padding: 20
    topPadding: 14
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Opacity only: y stays bound, so the sheet keeps to the bottom edge as its content grows.
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 150 } }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    ServerSelectorFace {
        id: face
        item: sheet.item
        seasonNumber: sheet.seasonNumber
        episodeNumber: sheet.episodeNumber
        television: false
        view: sheet
        onCloseRequested: sheet.close()
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -24
            color: AppTheme.surfaceContainer
            radius: 24
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)
        }
    }

    // The popup's one child: it fills the popup, and its implicit size sizes it.
    Column {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "dragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: AppTheme.outline
        }
        Item { width: 1; height: 18 }
        Text {
            objectName: "chooserHeading"
            text: "Select Streaming Source"
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppTheme.textPrimary
        }
        Item { width: 1; height: face.showNative || face.showServer ? 16 : 0 }
        SourceChooserRow {
            objectName: "nativeRow"
            visible: face.showNative
            width: parent.width
            highlighted: true
            icon: "play_arrow"
            title: "Zentaphor Native Player"
            detail: "Multi-Quality • Subtitles • Fast & Stable"
            // The highlighted row has the keyboard: Return, Enter or Space chooses it.
            DpadFocus.autoFocus: true
            onChosen: face.chooseNative()
        }
        Item { width: 1; height: face.showNative && face.showServer ? 12 : 0 }
        SourceChooserRow {
            objectName: "serverRow"
            visible: face.showServer
            width: parent.width
            icon: "play_circle_outline"
            title: "Zentaphor Server 2"
            detail: "Multi-Server • Multi-Quality • Multi-Lang"
            DpadFocus.autoFocus: !face.showNative
            onChosen: face.chooseServer()
        }
        Item { width: 1; height: webArea.visibleContent ? 20 : 0 }
        WebPlayerArea {
            id: webArea
            readonly property bool visibleContent: face.webPlayersLoading || face.webPlayers.count > 0
            visible: visibleContent
            width: parent.width
            face: face
            rowSpacing: 10
        }
    }
}
