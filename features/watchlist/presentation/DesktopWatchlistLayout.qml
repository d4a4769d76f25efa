pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The watchlist on a desktop.
WatchlistView {
    id: desktop
    objectName: "DesktopWatchlistScreen"
    Item {
        id: header
        x: 40
        y: 28
        width: parent.width - 80
        height: 64
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 30
                font.weight: Font.ExtraBold
                text: "My Watchlist"
            }
            Text {
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 14
                text: "Manage your bookmarked movies and TV series"
            }
        }
        SavedCountBadge {
            visible: desktop.hasItems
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
        visible: desktop.hasItems
        selectedFilter: desktop._selectedFilter
        onChosen: (value) => desktop._selectedFilter = value
    }
    WatchlistStateBodies {
        view: desktop
        anchors.fill: body
        emptyIconSize: 60
        emptyMessage: "Explore movies and series, then save them here for quick access."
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
        objectName: "watchlistGrid"
        anchors.fill: body
        visible: desktop.gridShown
        maxCellExtent: 180
        spacing: 14
        childAspectRatio: 0.52
        bottomPadding: 120
        model: desktop.filtered
        delegate: MediaPosterTile {
            id: card
            required property var model
            objectName: "_DesktopWatchlistCard"
            width: grid.tileWidth
            height: grid.tileHeight
            item: desktop.face.media(model.id)
            untitledText: "Untitled"
            bareRatingWithoutYear: true
            cornerGlyph: "bookmark"
            cornerGlyphColor: AppTheme.primary
            focusColor: AppTheme.primary
            onCornerTapped: desktop.remove(card.model.id)
        }
    }
}
