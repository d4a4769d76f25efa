pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The watchlist on a phone.
WatchlistView {
    id: mobile
    objectName: "MobileWatchlistScreen"
    Item {
        id: bar
        x: 20
        width: parent.width - 40
        height: 60
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 24
            font.weight: Font.ExtraBold
            text: "My Watchlist"
        }
        SavedCountBadge {
            visible: mobile.hasItems
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: mobile.total + " Saved"
        }
    }
    MediaFilterChips {
        id: chips
        objectName: "filterChips"
        x: 20
        anchors.top: bar.bottom
        visible: mobile.hasItems
        selectedFilter: mobile._selectedFilter
        onChosen: (value) => mobile._selectedFilter = value
    }
    WatchlistStateBodies {
        view: mobile
        anchors.fill: body
        emptyMessage: "Explore movies and series, then tap the bookmark icon to save them here for later."
    }
    Item {
        id: body
        anchors.top: chips.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
    }
    GridView {
        id: grid
        objectName: "watchlistGrid"
        x: body.x
        y: body.y
        height: body.height
        visible: mobile.gridShown
        // Three columns; the last one's gap lies outside the body.
        width: body.width + 10
        readonly property real tileWidth: width / 3 - 10
        cellWidth: width / 3
        cellHeight: tileWidth / 0.48 + 16
        bottomMargin: 120
        clip: true
        model: mobile.filtered
        delegate: MediaPosterTile {
            id: card
            required property var model
            objectName: "_WatchlistPosterCard"
            width: grid.tileWidth
            height: grid.tileWidth / 0.48
            item: mobile.face.media(model.id)
            untitledText: "Untitled"
            bareRatingWithoutYear: true
            cornerGlyph: "bookmark"
            cornerGlyphColor: AppTheme.primary
            onCornerTapped: mobile.remove(card.model.id)
        }
    }
}
