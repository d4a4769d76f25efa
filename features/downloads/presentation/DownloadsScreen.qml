pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of "/downloads": the running downloads with their progress and a cancel button, then the finished
// ones, which play offline in the server player and can be deleted after a confirmation. One layout for every
// device; everything shown comes from the application-wide downloads holder.
Item {
    id: screen
    objectName: "DownloadsScreen"

    property RouteScope route: null
    // The application-wide holder's face.
    readonly property DownloadsFace face: DownloadsFace {}
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property int runningCount: face ? face.running.count : 0
    readonly property int finishedCount: face ? face.items.count : 0
    readonly property bool deleteDialogShown: deleteDialog.visible

    Component.onCompleted: if (face) face.load()

    // Pushes the server player with the finished download's file, offline.
    function play(key) { face.play(key) }

    // Opens the delete confirmation for one finished download.
    function confirmDelete(row) {
        deleteDialog.key = row.key
        deleteDialog.itemTitle = row.title
        deleteDialog.quality = row.quality
        deleteDialog.open()
        return deleteDialog
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // Top bar.
    Item {
        id: bar
        width: parent.width
        height: 64

        LibraryIconButton {
            objectName: "backButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            glyph: "arrow_back_ios_new"
            glyphSize: 16
            fill: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.7)
            borderColor: DpadFocus.focused ? AppTheme.primary
                                           : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
            DpadFocus.focusable: true
            DpadFocus.onSelected: AppRouter.pop()
            onClicked: AppRouter.pop()
        }
        Text {
            x: 64
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.Bold
            text: "Downloads"
        }
        Rectangle {
            objectName: "storageChip"
            visible: screen.status === LoadStatus.Loaded && screen.finishedCount > 0
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: chipText.implicitWidth + 24
            height: 30
            radius: 15
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
            border.width: 1
            border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.3)
            Text {
                id: chipText
                objectName: "storageChipText"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.pixelSize: 12
                font.weight: Font.DemiBold
                text: "Storage: " + (screen.face ? screen.face.storageUsed : "")
            }
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Text {
            objectName: "errorText"
            anchors.centerIn: parent
            visible: screen.status === LoadStatus.Error
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 15
            text: "Failed to load downloads"
        }

        Column {
            objectName: "emptyState"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: screen.status === LoadStatus.Loaded && screen.runningCount === 0 && screen.finishedCount === 0
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 48
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
                Text {
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 44
                    color: AppTheme.primary
                    text: "download"
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 20
                font.weight: Font.Bold
                text: "No Downloaded Media"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 14
                text: "Movies and series downloaded for offline playback will appear here."
            }
        }

        Flickable {
            id: list
            objectName: "downloadsList"
            anchors.fill: parent
            visible: screen.status === LoadStatus.Loaded && (screen.runningCount > 0 || screen.finishedCount > 0)
            contentHeight: sections.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: sections
                x: 16
                y: 8
                width: list.width - 32
                spacing: 12

                Text {
                    objectName: "downloadingHeader"
                    visible: screen.runningCount > 0
                    textFormat: Text.PlainText
                    color: AppTheme.primary
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    font.letterSpacing: 1.2
                    text: "DOWNLOADING (" + screen.runningCount + ")"
                }
                Repeater {
                    model: screen.face ? screen.face.running : null
                    delegate: ActiveDownloadCard {
                        required property var model
                        width: sections.width
                        row: model
                        onCancelled: screen.face.cancel(model.key)
                    }
                }
                Text {
                    objectName: "completedHeader"
                    visible: screen.runningCount > 0 && screen.finishedCount > 0
                    topPadding: 8
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    font.letterSpacing: 1.2
                    text: "COMPLETED"
                }
                Repeater {
                    model: screen.face ? screen.face.items : null
                    delegate: DownloadItemCard {
                        required property var model
                        width: sections.width
                        row: model
                        onPlayed: screen.play(model.key)
                        onDeleteAsked: screen.confirmDelete(model)
                    }
                }
            }
        }
    }

    // The delete confirmation.
    AppDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property string key
        property string itemTitle
        property string quality
        parent: Overlay.overlay
        width: Math.min(screen.width - 48, 420)

        contentItem: Column {
            spacing: 16
            Text {
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 20
                font.weight: Font.Bold
                text: "Delete Download"
            }
            Text {
                objectName: "deleteMessage"
                width: deleteDialog.availableWidth
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 14
                text: "Remove \"" + deleteDialog.itemTitle + " (" + deleteDialog.quality + ")\" from your downloaded files?"
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "cancelDelete"
                    flat: true
                    text: "Cancel"
                    onClicked: deleteDialog.close()
                }
                Button {
                    objectName: "confirmDelete"
                    text: "Delete"
                    palette.buttonText: "white"
                    background: Rectangle {
                        radius: 18
                        implicitWidth: 88
                        implicitHeight: 36
                        color: "#E53935"
                    }
                    onClicked: {
                        deleteDialog.close()
                        screen.face.deleteItem(deleteDialog.key)
                    }
                }
            }
        }
    }
}
