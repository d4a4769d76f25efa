pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The storage manager: the app cache and the downloaded media with their sizes and "Clear" buttons. Its figures
// are measured when it opens and after each clearing; the downloads row is redrawn on every state of the
// downloads holder. Messages go to `messages` (a floating message bar) when one is given.
AppBottomSheet {
    id: sheet
    objectName: "_StorageManagerBottomSheet"

    // The sheet's state, made with it (and gone with it).
    readonly property StorageManagerFace face: StorageManagerFace {}
    property AppSnackBar messages: null
    readonly property alias deleteDialog: dialog

    contentHeight: column.implicitHeight
    height: Math.min(implicitHeight, parent ? parent.height * 0.9 : implicitHeight)

    Connections {
        target: sheet.face
        function onMessage(text) {
            if (sheet.messages)
                sheet.messages.show(text)
        }
    }

    function _clearDownloads() {
        dialog.open()
        return dialog
    }

    component StorageRow: Rectangle {
        id: row
        property string glyph
        property string title
        property string description
        property string figure
        property bool busy: false
        property bool clearing: false
        property bool canClear: false
        signal clearRequested()
        width: column.width
        height: Math.max(88, texts.implicitHeight + 32)
        radius: 20
        color: AppTheme.surfaceElevated

        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 14
            color: Qt.alpha(AppTheme.primary, 0.14)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 24
                color: AppTheme.primary
                text: row.glyph
            }
        }
        Column {
            id: texts
            anchors.left: badge.right
            anchors.leftMargin: 14
            anchors.right: side.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "rowTitle"
                width: parent.width
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.weight: Font.Bold
                text: row.title
            }
            Text {
                objectName: "rowDescription"
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.pixelSize: 13
                text: row.description
            }
        }
        Column {
            id: side
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Item {
                anchors.right: parent.right
                width: Math.max(figureText.implicitWidth, 18)
                height: 20
                Text {
                    id: figureText
                    objectName: "rowFigure"
                    visible: !row.busy
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    text: row.figure
                }
                CircularIndicatorLoading {
                    objectName: "figureSpinner"
                    visible: row.busy
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                }
            }
            AbstractButton {
                id: clearButton
                objectName: "clearButton"
                anchors.right: parent.right
                width: 76
                height: 34
                enabled: row.canClear && !row.clearing
                onClicked: row.clearRequested()
                background: Rectangle {
                    radius: 12
                    color: Qt.alpha(AppTheme.primary, clearButton.enabled || row.clearing ? 0.18 : 0.06)
                }
                contentItem: Item {
                    Text {
                        objectName: "clearLabel"
                        visible: !row.clearing
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                        opacity: clearButton.enabled ? 1 : 0.4
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        text: "Clear"
                    }
                    CircularIndicatorLoading {
                        objectName: "clearSpinner"
                        visible: row.clearing
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }

    Column {
        id: column
        width: parent ? parent.width : 0
        spacing: 14

        Text {
            objectName: "sheetTitle"
            width: parent.width
            bottomPadding: 4
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.Bold
            text: "Storage Management"
        }

        StorageRow {
            objectName: "appCacheRow"
            glyph: "cached"
            title: "App Cache"
            description: "Temporary files, network images, and streaming buffer."
            figure: sheet.face ? sheet.face.cacheText : ""
            busy: sheet.face ? sheet.face.calculating : false
            clearing: sheet.face ? sheet.face.clearingCache : false
            canClear: sheet.face ? sheet.face.canClearCache : false
            onClearRequested: sheet.face.clearCache()
        }

        StorageRow {
            objectName: "downloadedMediaRow"
            glyph: "download_done"
            title: "Downloaded Media"
            description: sheet.face ? sheet.face.downloadsDescription : ""
            figure: sheet.face ? sheet.face.downloadedText : ""
            busy: sheet.face ? sheet.face.calculating : false
            clearing: sheet.face ? sheet.face.clearingDownloads : false
            canClear: sheet.face ? sheet.face.canClearDownloads : false
            onClearRequested: sheet._clearDownloads()
        }

        Item {
            width: parent.width
            height: 8
        }
    }

    AppDialog {
        id: dialog
        objectName: "deleteAllDownloadsDialog"
        parent: Overlay.overlay
        width: Math.min(420, (parent ? parent.width : 420) - 48)
        title: ""
        header: Text {
            objectName: "dialogTitle"
            topPadding: 24
            leftPadding: 24
            rightPadding: 24
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: "Delete All Downloads?"
        }
        contentItem: Text {
            objectName: "dialogText"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.pixelSize: 15
            lineHeight: 1.2
            text: "This will remove all downloaded media and orphaned files from your device. This action cannot be undone."
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 10
            rightPadding: 24
            bottomPadding: 20
            FilledButton {
                objectName: "deleteAllButton"
                text: "Delete All"
                fillColor: AppTheme.error
                labelColor: "white"
                onClicked: {
                    dialog.close()
                    sheet.face.clearDownloads()
                }
            }
            Button {
                id: cancelButton
                objectName: "cancelButton"
                text: "Cancel"
                flat: true
                implicitHeight: 52
                contentItem: Text {
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: cancelButton.text
                }
                background: Item {}
                onClicked: dialog.close()
            }
        }
    }
}
