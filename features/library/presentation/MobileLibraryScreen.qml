pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The library for narrow windows: the newest title as a cover to resume, the first five history titles, the
// folders, and the buttons to the downloads and settings screens.
Item {
    id: layout
    objectName: "MobileLibraryScreen"
    // The page's shared actions.
    required property LibraryActions actions
    required property LibraryFace face
    readonly property int historyCount: face ? face.history.count : 0
    readonly property alias page: page

    component TopActionButton: LibraryIconButton {
        objectName: "_TopActionButton"
        width: 42
        height: 42
        glyphSize: 22
        fill: Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, 0.8)
        borderColor: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
    }

    Item {
        id: heading
        x: 20
        y: 16
        width: parent.width - 40
        height: 48
        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            text: "Library"
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            TopActionButton {
                objectName: "downloadsButton"
                glyph: "download"
                onClicked: Routes.openDownloads()
            }
            TopActionButton {
                objectName: "settingsButton"
                glyph: "settings"
                onClicked: Routes.openSettings()
            }
        }
    }

    LibraryStateView {
        id: states
        anchors.fill: page
        face: layout.face
    }

    Flickable {
        id: page
        objectName: "mobileLibraryPage"
        anchors.top: heading.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: states.loaded
        contentWidth: width
        contentHeight: column.height + 120
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: column
            x: 20
            width: page.width - 40
            spacing: 12

            LibrarySectionHeading {
                visible: layout.historyCount > 0
                text: "Continue Watching"
            }
            ContinueWatchingCover {
                id: cover
                objectName: "_HeroContinueWatchingCover"
                property var first: layout.historyCount > 0 ? layout.face.history.get(0) : ({})
                visible: layout.historyCount > 0
                width: parent.width
                height: 195
                cover: true
                row: first
                label: LibraryLabels.byEpisode(first.mediaType || "", first.seasonNumber, first.episodeNumber)
                AppTapHandler { onTapped: layout.actions.resume(cover.first.id) }
                // The first row's values change in place: read them again.
                Connections {
                    target: layout.face ? layout.face.history : null
                    function onDataChanged() { cover.first = Qt.binding(() => layout.historyCount > 0 ? layout.face.history.get(0) : ({})) }
                    function onRowsInserted() { cover.first = Qt.binding(() => layout.historyCount > 0 ? layout.face.history.get(0) : ({})) }
                    function onRowsRemoved() { cover.first = Qt.binding(() => layout.historyCount > 0 ? layout.face.history.get(0) : ({})) }
                    function onRowsMoved() { cover.first = Qt.binding(() => layout.historyCount > 0 ? layout.face.history.get(0) : ({})) }
                }
            }

            LibrarySectionHeading {
                text: "Watch History"
                seeAllShown: layout.historyCount > 0
                onSeeAll: layout.actions.seeAll()
            }
            LibraryEmptyBox {
                objectName: "noHistory"
                visible: layout.historyCount === 0
                text: "No watch history recorded yet."
            }
            Column {
                objectName: "historyList"
                width: parent.width
                spacing: 6
                Repeater {
                    id: historyTiles
                    objectName: "historyTiles"
                    model: FirstRowsModel {
                        source: layout.face ? layout.face.history : null
                        limit: 5
                    }
                    delegate: HistoryRowCard {
                        required property var model
                        objectName: "_HistoryListTile"
                        width: parent ? parent.width : 0
                        height: 96
                        row: model
                        label: LibraryLabels.typeOnly(model.typeLabel, model.year)
                        onOpened: layout.actions.openTitle(model.id)
                        onRemoved: layout.actions.removeItem(model.id)
                    }
                }
            }

            LibrarySectionHeading {
                text: "Playlists"
                addShown: true
                onAdd: layout.actions.createFolder()
            }
            LibraryEmptyBox {
                objectName: "noFolders"
                visible: layout.face && layout.face.playlists.count === 0
                height: 90
                text: "No custom folders created yet."
            }
            Column {
                width: parent.width
                spacing: 10
                Repeater {
                    objectName: "folderTiles"
                    model: layout.face ? layout.face.playlists : null
                    delegate: PlaylistRowCard {
                        required property var model
                        objectName: "_PlaylistListTile"
                        width: parent ? parent.width : 0
                        row: model
                        onOpened: layout.actions.openFolder(model.id)
                        onDeleted: layout.actions.deleteFolder(model.id)
                    }
                }
            }
        }
    }
}
