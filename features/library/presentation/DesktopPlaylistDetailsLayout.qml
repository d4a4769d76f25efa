pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The folder on a desktop or television: a header, large filter chips and a grid of posters.
PlaylistFolderView {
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
            text: desktop.face.title
        }
        SavedCountBadge {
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
    PlaylistFolderBodies {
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
        delegate: MediaPosterTile {
            id: card
            required property var model
            objectName: "_DesktopPlaylistPosterCard"
            width: grid.tileWidth
            height: grid.tileHeight
            item: desktop.face.media(model.id)
            untitledText: "Untitled"
            bareRatingWithoutYear: true
            cornerGlyph: "close"
            focusColor: AppTheme.primary
            hoverScale: 1.05
            onCornerTapped: desktop.remove(card.model.id)
        }
    }
}
