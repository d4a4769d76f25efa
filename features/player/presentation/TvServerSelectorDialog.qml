import QtQuick
import QtQuick.Controls
import Zentaphor

// The source chooser on a television: a centred panel 480 wide, at most 85% of the screen's height, over a
// black barrier at 87%; the native row takes the focus when it opens.
Popup {
    id: dialog
    objectName: "TvServerSelectorDialog"

    // Made by its opener with the title and the episode.
    required property ServerSelectorFace face

    modal: true
    width: 480
    height: Math.min(implicitHeight, parent ? parent.height * 0.85 : implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.87)
        Accessible.name: "Server Selector"
    }


    background: Rectangle {
        radius: 24
        color: "#0D0F0E"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -18
            radius: 40
            color: Qt.rgba(0, 0, 0, 0.45)
        }
    }

    // The popup's one child: it fills the popup, and its implicit size sizes it.
    Flickable {
        anchors.fill: parent
        implicitHeight: content.implicitHeight
        contentHeight: content.implicitHeight
        clip: false
        interactive: contentHeight > height

        Column {
            id: content
            width: parent.width
            spacing: 0
            DpadFocus.region: "server_selector_dialog"

            Text {
                objectName: "chooserHeading"
                text: "Select Streaming Source"
                textFormat: Text.PlainText
                font.pixelSize: 22
                font.weight: Font.Bold
                color: "white"
            }
            Item { width: 1; height: 6 }
            Text {
                objectName: "chooserHint"
                width: parent.width
                wrapMode: Text.Wrap
                text: "Choose an alternative web source if the native player fails."
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Item { width: 1; height: dialog.face.showNative || dialog.face.showServer ? 20 : 0 }
            SourceChooserRow {
                id: nativeRow
                objectName: "nativeRow"
                visible: dialog.face.showNative
                width: parent.width
                highlighted: true
                icon: "play_arrow"
                title: "Zentaphor Native Player"
                detail: "Multi-Quality • Subtitles • Fast & Stable"
                DpadFocus.autoFocus: true
                onChosen: dialog.face.chooseNative()
            }
            Item { width: 1; height: dialog.face.showNative && dialog.face.showServer ? 12 : 0 }
            SourceChooserRow {
                objectName: "serverRow"
                visible: dialog.face.showServer
                width: parent.width
                icon: "play_circle_outline"
                title: "Zentaphor Server 2"
                DpadFocus.autoFocus: !dialog.face.showNative
                onChosen: dialog.face.chooseServer()
            }
            Item { width: 1; height: webArea.visible ? 24 : 0 }
            WebPlayerArea {
                id: webArea
                visible: dialog.face.webPlayersLoading || dialog.face.webPlayers.count > 0
                width: parent.width
                face: dialog.face
                rowSpacing: 12
            }
        }
    }
}
