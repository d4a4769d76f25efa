pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// One title's watchlist row and its membership of each custom folder. The watchlist row flips its own flag
// and runs the caller's callback (watchlistToggled); the folder rows follow the application-wide library holder.
// Opened by WatchlistAndFoldersBottomSheet.open; at most the window's height, its folder list scrolls beyond.
AppBottomSheet {
    id: sheet
    objectName: "WatchlistAndFoldersBottomSheet"

    // The calling view: "New Folder" opens the create-folder sheet over it.
    property QtObject context: null
    // The title being filed (a mediaListModel).
    property var media
    property bool isInWatchlist: false
    property bool currentInWatchlist: isInWatchlist
    // After every use of the watchlist row.
    signal watchlistToggled()

    readonly property LibraryFace library: LibraryFace {}
    readonly property real maxHeight: parent ? parent.height - 24 : 600

    function handleToggle() {
        sheet.watchlistToggled()
        sheet.currentInWatchlist = !sheet.currentInWatchlist
    }

    function newFolder() {
        const context = sheet.context
        sheet.close()
        CreatePlaylistBottomSheet.open(context, false)
    }

    height: Math.min(implicitHeight, maxHeight)
    contentHeight: column.implicitHeight

    Column {
        id: column
        width: parent ? parent.width : 0
        spacing: 16

        Rectangle {
            id: watchlistRow
            objectName: "watchlistRow"
            width: parent.width
            height: 72
            radius: 18
            color: AppTheme.surfaceElevated
            border.width: 1
            border.color: sheet.currentInWatchlist ? Qt.alpha(AppTheme.primary, 0.6) : Qt.alpha(AppTheme.outline, 0.3)

            Text {
                id: bookmarkIcon
                objectName: "watchlistIcon"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 26
                color: sheet.currentInWatchlist ? AppTheme.primary : AppTheme.textSecondary
                text: sheet.currentInWatchlist ? "bookmark" : "bookmark_border"
            }
            Column {
                anchors.left: bookmarkIcon.right
                anchors.leftMargin: 14
                anchors.right: watchlistSwitch.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    color: AppTheme.textPrimary
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    textFormat: Text.PlainText
                    text: "Watchlist"
                }
                Text {
                    objectName: "watchlistSubtitle"
                    width: parent.width
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: sheet.currentInWatchlist ? "Saved to your Watchlist" : "Add to main Watchlist"
                }
            }
            AppTapHandler {
                onTapped: sheet.handleToggle()
            }
            Switch {
                id: watchlistSwitch
                objectName: "watchlistSwitch"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                checked: sheet.currentInWatchlist
                indicator: Rectangle {
                    implicitWidth: 48
                    implicitHeight: 28
                    x: watchlistSwitch.leftPadding
                    y: (watchlistSwitch.height - height) / 2
                    radius: 14
                    color: watchlistSwitch.checked ? AppTheme.primary : AppTheme.surfaceContainer
                    border.width: watchlistSwitch.checked ? 0 : 1.5
                    border.color: AppTheme.outline
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Rectangle {
                        objectName: "switchKnob"
                        width: 20
                        height: 20
                        radius: 10
                        y: 4
                        x: watchlistSwitch.checked ? parent.width - width - 4 : 4
                        color: watchlistSwitch.checked ? AppTheme.onPrimary : AppTheme.textSecondary
                        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    }
                }
                // The user's flip: the flag (and through it `checked`) follows in handleToggle.
                onToggled: {
                    checked = Qt.binding(() => sheet.currentInWatchlist)
                    sheet.handleToggle()
                }
            }
        }

        Item {
            width: parent.width
            height: newFolderButton.implicitHeight
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.bold: true
                textFormat: Text.PlainText
                text: "Add to Custom Folders"
            }
            Button {
                id: newFolderButton
                objectName: "newFolderButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                contentItem: Row {
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "Material Icons"
                        font.pixelSize: 18
                        color: AppTheme.primaryForeground
                        text: "add"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.primaryForeground
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        textFormat: Text.PlainText
                        text: "New Folder"
                    }
                }
                background: Item {}
                onClicked: sheet.newFolder()
            }
        }

        Item {
            id: folderPart
            objectName: "folderPart"
            width: parent.width
            readonly property int status: sheet.library.status
            readonly property real available: Math.max(80, sheet.maxHeight - sheet.topPadding - sheet.bottomPadding
                                                        - watchlistRow.height - newFolderButton.implicitHeight - 2 * column.spacing)
            implicitHeight: status === LoadStatus.Loading ? 64
                            : status !== LoadStatus.Loaded ? 0
                            : folders.count === 0 ? emptyText.implicitHeight + 24
                            : Math.min(folders.contentHeight, available)

            BusyIndicator {
                objectName: "foldersLoading"
                anchors.centerIn: parent
                visible: folderPart.status === LoadStatus.Loading
                running: visible
            }
            Text {
                id: emptyText
                objectName: "noFolders"
                anchors.centerIn: parent
                visible: folderPart.status === LoadStatus.Loaded && folders.count === 0
                color: AppTheme.textSecondary
                font.pixelSize: 14
                textFormat: Text.PlainText
                text: "No custom folders created yet."
            }
            ListView {
                id: folders
                objectName: "folderList"
                anchors.fill: parent
                visible: folderPart.status === LoadStatus.Loaded && count > 0
                clip: true
                spacing: 8
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                model: sheet.library.playlists
                delegate: Rectangle {
                    id: folderRow
                    required property int index
                    required property string id
                    required property string title
                    required property string iconName
                    required property int itemCount
                    required property var mediaIds
                    readonly property bool member: mediaIds.indexOf(sheet.media.id) >= 0
                    objectName: "folderRow_" + index
                    width: folders.width
                    height: 64
                    radius: 16
                    color: member ? Qt.alpha(AppTheme.primary, 0.12) : Qt.alpha(AppTheme.surfaceElevated, 0.6)
                    border.width: 1
                    border.color: member ? Qt.alpha(AppTheme.primary, 0.5) : Qt.alpha(AppTheme.outline, 0.3)
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Behavior on border.color { ColorAnimation { duration: 200 } }

                    FolderIcon {
                        id: folderIcon
                        objectName: "folderIcon"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: folderRow.iconName
                        color: folderRow.member ? AppTheme.primary : AppTheme.textSecondary
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    Column {
                        anchors.left: folderIcon.right
                        anchors.leftMargin: 14
                        anchors.right: check.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "folderTitle"
                            width: parent.width
                            color: folderRow.member ? AppTheme.primary : AppTheme.textPrimary
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            text: folderRow.title
                        }
                        Text {
                            objectName: "folderCount"
                            width: parent.width
                            color: AppTheme.textSecondary
                            font.pixelSize: 12
                            textFormat: Text.PlainText
                            text: LibraryLabels.folderCount(folderRow.itemCount)
                        }
                    }
                    Rectangle {
                        id: check
                        objectName: "folderCheck"
                        readonly property bool checked: folderRow.member
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        radius: 12
                        color: checked ? AppTheme.primary : "transparent"
                        border.width: 2
                        border.color: checked ? AppTheme.primary : AppTheme.outline
                        Behavior on color { ColorAnimation { duration: 200 } }
                        Text {
                            anchors.centerIn: parent
                            visible: check.checked
                            font.family: "Material Icons"
                            font.pixelSize: 16
                            color: AppTheme.onPrimary
                            text: "check"
                        }
                    }
                    AppTapHandler {
                        onTapped: sheet.library.togglePlaylistMedia(folderRow.id, sheet.media)
                    }
                }
            }
        }
    }
}
