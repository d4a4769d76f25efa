pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The watchlist on a television.
WatchlistView {
    id: tv
    objectName: "TvWatchlistScreen"
    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }
    Item {
        id: heading
        x: 48
        y: 76
        width: parent.width - 96
        height: 44
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            text: "My Watchlist"
        }
        SavedCountBadge {
            visible: tv.hasItems
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: tv.total + " Saved Items"
        }
    }
    Row {
        id: chips
        objectName: "watchlist_tv_filters"
        x: 48
        anchors.top: heading.bottom
        anchors.topMargin: 14
        spacing: 12
        visible: tv.hasItems
        height: visible ? 40 : 0
        DpadFocus.region: "watchlist_tv_filters"
        DpadFocus.restore: true
        DpadFocus.upEdge: DpadFocus.Leave
        DpadFocus.downEdge: DpadFocus.Leave
        DpadFocus.leftEdge: DpadFocus.Leave
        DpadFocus.rightEdge: DpadFocus.Leave
        Repeater {
            model: [{value: "All", label: "All"}, {value: "movie", label: "Movies"}, {value: "tv", label: "Series"}]
            delegate: Rectangle {
                id: chip
                required property var modelData
                readonly property bool selected: modelData.value === tv._selectedFilter
                readonly property bool focused: DpadFocus.focused
                objectName: "filterChip_" + modelData.value
                width: chipLabel.implicitWidth + 36
                height: 40
                radius: 20
                color: selected ? AppTheme.primary : focused ? Qt.rgba(1, 1, 1, 0.24) : AppTheme.surfaceContainer
                border.width: !selected && focused ? 2 : 1
                border.color: !selected && focused ? "white"
                                                   : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
                DpadFocus.focusable: true
                DpadFocus.onSelected: tv._selectedFilter = chip.modelData.value
                Text {
                    id: chipLabel
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    color: chip.selected ? AppTheme.onPrimary : "white"
                    font.pixelSize: 15
                    font.weight: chip.selected || chip.focused ? Font.Bold : Font.Medium
                    text: chip.modelData.label
                }
            }
        }
    }
    WatchlistStateBodies {
        view: tv
        anchors.fill: body
        messageColor: "#BDBDBD"
        emptyMessage: "Explore movies and series, then save them to watch anytime."
    }
    Item {
        id: body
        anchors.top: chips.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 48
        anchors.rightMargin: 48
    }
    MaxExtentGrid {
        id: grid
        objectName: "watchlist_tv_grid"
        anchors.fill: body
        visible: tv.gridShown
        maxCellExtent: 130
        spacing: 16
        childAspectRatio: 0.48
        bottomPadding: 50
        model: tv.filtered
        DpadFocus.region: "watchlist_tv_grid"
        DpadFocus.restore: true
        DpadFocus.upEdge: DpadFocus.Leave
        DpadFocus.downEdge: DpadFocus.Leave
        DpadFocus.leftEdge: DpadFocus.Leave
        DpadFocus.rightEdge: DpadFocus.Leave
        delegate: MediaPosterTile {
            id: tile
            required property var model
            required property int index
            objectName: "_TvWatchlistPosterTile_" + index
            width: grid.tileWidth
            height: grid.tileHeight
            item: tv.face.media(model.id)
            bareRatingWithoutYear: true
            isFocused: DpadFocus.focused
            DpadFocus.focusable: true
            DpadFocus.onSelected: tile.open()
        }
    }
    TvHeaderWidget {
        width: parent.width
        selectedIndex: 2
    }
}
