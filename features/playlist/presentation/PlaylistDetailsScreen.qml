import QtQuick
import Zentaphor

// The page of "/playlist-details": one folder's titles as posters, filtered to films or series, opened or
// taken out of the folder. The folder is the live one of the library holder, found by id; the route's copy
// while the holder is not loaded or no longer has it. Desktop layout on a television and in windows wider
// than 1000, mobile otherwise; a switch starts the new layout with "All".
Item {
    id: screen
    objectName: "PlaylistDetailsScreen"

    property RouteScope route: null
    // The folder as the route handed it over (a playlistModel value).
    property var playlist: details.folderOf(route)
    // The application-wide holder's face.
    readonly property LibraryFace face: LibraryFace {}
    property alias layoutChooser: chooser
    readonly property bool desktop: chooser.layout !== LayoutChooser.Mobile
    readonly property QtObject content: loader.item
    // The folder shown and its titles as rows, changed in place on every state of the library holder.
    readonly property PlaylistDetailsFace details: PlaylistDetailsFace {
        library: screen.face
        playlist: screen.playlist
    }

    LayoutChooser {
        id: chooser
        width: screen.width
    }

    function openTitle(mediaId) { Routes.openTitle(details.media(mediaId)) }
    function remove(mediaId) { details.remove(mediaId) }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: screen.desktop ? desktopLayout : mobileLayout
    }

    // What both layouts draw: the folder's titles, the filtered ones, and the filter.
    component FolderView: Item {
        id: view
        property string _selectedFilter: "All"
        readonly property MediaTypeFilterModel filtered: MediaTypeFilterModel {
            source: screen.details.items
            filter: view._selectedFilter
        }
        readonly property int total: screen.details.items.count
    }

    component FolderBodies: Item {
        id: bodies
        required property FolderView view
        Column {
            objectName: "emptyFolder"
            anchors.centerIn: parent
            visible: bodies.view.total === 0
            spacing: 10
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
                    text: "movie"
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 20
                font.weight: Font.Bold
                text: "No Movies in this Playlist"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 14
                text: "Add movies or TV shows to this playlist from their detail pages."
            }
        }
        Text {
            objectName: "noneOfFilter"
            anchors.centerIn: parent
            visible: bodies.view.total > 0 && bodies.view.filtered.count === 0
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 15
            text: LibraryLabels.noneOfFilter(bodies.view._selectedFilter, " found in this playlist.")
        }
    }

    component CountBadge: Rectangle {
        property string text
        objectName: "countBadge"
        width: badgeLabel.implicitWidth + 20
        height: 28
        radius: 14
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.16)
        Text {
            id: badgeLabel
            objectName: "countBadgeText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: AppTheme.primary
            font.pixelSize: 13
            font.weight: Font.Bold
            text: parent.text
        }
    }

    Component {
        id: mobileLayout
        FolderView {
            id: mobile
            objectName: "MobilePlaylistDetailsScreen"
            Item {
                id: bar
                width: parent.width
                height: 60
                LibraryIconButton {
                    id: back
                    objectName: "backButton"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "arrow_back"
                    onClicked: AppRouter.pop()
                }
                Text {
                    objectName: "folderTitle"
                    anchors.left: back.right
                    anchors.leftMargin: 10
                    anchors.right: badge.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    text: screen.details.title
                }
                CountBadge {
                    id: badge
                    visible: mobile.total > 0
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: mobile.total + " Saved"
                }
            }
            MediaFilterChips {
                id: chips
                objectName: "filterChips"
                x: 16
                anchors.top: bar.bottom
                visible: mobile.total > 0
                height: visible ? implicitHeight : 0
                selectedFilter: mobile._selectedFilter
                onChosen: (value) => mobile._selectedFilter = value
            }
            FolderBodies {
                view: mobile
                anchors.fill: body
            }
            Item {
                id: body
                anchors.top: chips.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 16
                anchors.rightMargin: 16
            }
            GridView {
                id: grid
                objectName: "folderGrid"
                x: body.x
                y: body.y
                height: body.height
                visible: mobile.filtered.count > 0
                // Three columns; the last one's gap lies outside the body.
                width: body.width + 10
                readonly property real tileWidth: width / 3 - 10
                cellWidth: width / 3
                cellHeight: tileWidth / 0.48 + 14
                bottomMargin: 120
                clip: true
                model: mobile.filtered
                delegate: SavedPosterCard {
                    id: card
                    required property var model
                    objectName: "_PlaylistPosterCard"
                    width: grid.tileWidth
                    height: grid.tileWidth / 0.48
                    row: model
                    cornerGlyph: "close"
                    hoverScale: 1.05
                    focusedLook: DpadFocus.visualFocus
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: screen.openTitle(card.model.id)
                    onOpened: screen.openTitle(model.id)
                    onRemoved: screen.remove(model.id)
                }
            }
        }
    }

    Component {
        id: desktopLayout
        FolderView {
            id: desktop
            objectName: "DesktopPlaylistDetailsScreen"
            Item {
                id: header
                x: 40
                y: 28
                width: parent.width - 80
                height: 52
                LibraryIconButton {
                    id: back
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    glyph: "arrow_back"
                    fill: Qt.rgba(1, 1, 1, 0.08)
                    onClicked: AppRouter.pop()
                }
                Text {
                    objectName: "folderTitle"
                    anchors.left: back.right
                    anchors.leftMargin: 16
                    anchors.right: badge.left
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.pixelSize: 30
                    font.weight: Font.ExtraBold
                    text: screen.details.title
                }
                CountBadge {
                    id: badge
                    visible: desktop.total > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: desktop.total + " Saved Titles"
                }
            }
            MediaFilterChips {
                id: chips
                objectName: "filterChips"
                x: 40
                anchors.top: header.bottom
                anchors.topMargin: 18
                large: true
                visible: desktop.total > 0
                height: visible ? implicitHeight : 0
                selectedFilter: desktop._selectedFilter
                onChosen: (value) => desktop._selectedFilter = value
            }
            FolderBodies {
                view: desktop
                anchors.fill: body
            }
            Item {
                id: body
                anchors.top: chips.bottom
                anchors.topMargin: 22
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 40
                anchors.rightMargin: 40
            }
            MaxExtentGrid {
                id: grid
                objectName: "folderGrid"
                anchors.fill: body
                visible: desktop.filtered.count > 0
                maxCellExtent: 180
                spacing: 24
                childAspectRatio: 0.52
                bottomPadding: 120
                model: desktop.filtered
                delegate: SavedPosterCard {
                    required property var model
                    objectName: "_DesktopPlaylistPosterCard"
                    width: grid.tileWidth
                    height: grid.tileHeight
                    row: model
                    cornerGlyph: "close"
                    hoverable: true
                    hoverScale: 1.05
                    onOpened: screen.openTitle(model.id)
                    onRemoved: screen.remove(model.id)
                }
            }
        }
    }
}
