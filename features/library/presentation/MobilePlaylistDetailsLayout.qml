pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The folder on a phone: a bar, the filter chips and three columns of posters.
PlaylistFolderView {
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
            text: mobile.face.title
        }
        SavedCountBadge {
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
    PlaylistFolderBodies {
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
        delegate: MediaPosterTile {
            id: card
            required property var model
            objectName: "_PlaylistPosterCard"
            width: grid.tileWidth
            height: grid.tileWidth / 0.48
            item: mobile.face.media(model.id)
            untitledText: "Untitled"
            bareRatingWithoutYear: true
            cornerGlyph: "close"
            hoverScale: 1.05
            focusScale: 1.05
            isFocused: DpadFocus.visualFocus
            DpadFocus.focusable: true
            DpadFocus.onSelected: card.open()
            onCornerTapped: mobile.remove(card.model.id)
        }
    }
}
