pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The library for wide windows: continue watching (the whole history), the first six history titles and the
// folders, each card reacting to the pointer.
Item {
    id: layout
    objectName: "DesktopLibraryScreen"
    // The page's shared actions.
    required property LibraryActions actions
    required property LibraryFace face
    readonly property int historyCount: face ? face.history.count : 0
    readonly property alias page: page
    readonly property real sideInset: 40

    Column {
        id: heading
        x: layout.sideInset
        y: 28
        spacing: 4
        Text {
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 30
            font.weight: Font.ExtraBold
            text: "Library & History"
        }
        Text {
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: "Resume playback and organize custom playlists"
        }
    }

    LibraryStateView {
        id: states
        anchors.fill: body
        face: layout.face
    }

    Item {
        id: body
        anchors.top: heading.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Flickable {
        id: page
        objectName: "desktopLibraryPage"
        anchors.fill: body
        visible: states.loaded
        contentWidth: width
        contentHeight: column.height + 120
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: column
            x: layout.sideInset
            width: page.width - 2 * layout.sideInset
            spacing: 14

            LibrarySectionHeading {
                visible: layout.historyCount > 0
                text: "Continue Watching"
            }
            ListView {
                id: continueRow
                objectName: "continueWatchingRow"
                visible: layout.historyCount > 0
                width: parent.width + layout.sideInset
                height: 180
                orientation: ListView.Horizontal
                spacing: 16
                topMargin: 9
                bottomMargin: 9
                rightMargin: 20
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: layout.face ? layout.face.history : null
                delegate: Item {
                    id: cardSlot
                    required property var model
                    required property int index
                    width: 340
                    height: 162
                    z: hover.hovered ? 1 : 0
                    ContinueWatchingCover {
                        objectName: "_DesktopContinueWatchingCard"
                        anchors.fill: parent
                        row: cardSlot.model
                        label: LibraryLabels.byKindDefaultOne(cardSlot.model.mediaType, cardSlot.model.seasonNumber,
                                                              cardSlot.model.episodeNumber)
                        highlighted: hover.hovered
                        scale: hover.hovered ? 1.05 : 1
                        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    }
                    HoverHandler {
                        id: hover
                        cursorShape: Qt.PointingHandCursor
                    }
                    AppTapHandler { onTapped: layout.actions.resume(cardSlot.model.id) }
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
            MaxExtentGrid {
                id: historyGrid
                objectName: "historyGrid"
                visible: layout.historyCount > 0
                width: parent.width
                height: implicitHeight
                fullHeight: true
                maxCellExtent: 420
                spacing: 18
                childAspectRatio: 3.2
                model: FirstRowsModel {
                    source: layout.face ? layout.face.history : null
                    limit: 6
                }
                delegate: HistoryRowCard {
                    required property var model
                    required property int index
                    objectName: "_DesktopHistoryCard"
                    width: historyGrid.tileWidth
                    height: historyGrid.tileHeight
                    row: model
                    hoverable: true
                    posterWidth: 64
                    posterHeight: 94
                    backdropFallback: true
                    overviewLines: 1
                    label: LibraryLabels.byKindAndSeason(model.mediaType, model.seasonNumber, model.episodeNumber,
                                                         model.typeLabel)
                    onOpened: layout.actions.openTitle(model.id)
                    onRemoved: layout.actions.removeItem(model.id)
                }
            }

            LibrarySectionHeading {
                text: "Playlists & Folders"
                addShown: true
                onAdd: layout.actions.createFolder()
            }
            LibraryEmptyBox {
                objectName: "noFolders"
                visible: layout.face && layout.face.playlists.count === 0
                height: 100
                text: "No custom folders created yet."
            }
            MaxExtentGrid {
                id: folderGrid
                objectName: "folderGrid"
                width: parent.width
                height: implicitHeight
                fullHeight: true
                // Hundreds of folders: only the cards near the page's view are made.
                scroller: page
                maxCellExtent: 350
                spacing: 18
                childAspectRatio: 3.4
                model: layout.face ? layout.face.playlists : null
                delegate: PlaylistRowCard {
                    required property var model
                    objectName: "_DesktopPlaylistCard"
                    width: folderGrid.tileWidth
                    height: folderGrid.tileHeight
                    row: model
                    hoverable: true
                    onOpened: layout.actions.openFolder(model.id)
                    onDeleted: layout.actions.deleteFolder(model.id)
                }
            }
        }
    }
}
