import QtQuick
import Zentaphor

// The page of "/library/watchlist": the saved titles, filtered to films or series, in the television, desktop
// (window wider than 1000) or mobile layout. Each layout loads the watchlist when it is made and keeps its own
// filter, which the kept-alive tab page preserves across tab visits.
Item {
    id: screen
    objectName: "WatchlistScreen"

    property RouteScope route: null
    // The application-wide holder's face.
    readonly property WatchlistFace face: WatchlistFace {}
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item


    LayoutChooser {
        id: chooser
        width: screen.width
    }

    function openTitle(id) {
        const item = face.media(id)
        if (item !== undefined)
            Routes.openTitle(item)
    }
    function remove(id) {
        const item = face.media(id)
        if (item !== undefined)
            face.toggle(item)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: chooser.layout === LayoutChooser.Desktop ? desktopLayout
                       : chooser.layout === LayoutChooser.Mobile ? mobileLayout
                       : televisionLayout
    }

    // What every layout draws: the status, the filtered rows and whether the badge and chips show.
    component WatchlistView: Item {
        id: view
        property string _selectedFilter: "All"
        readonly property int status: screen.face ? screen.face.status : LoadStatus.Initial
        readonly property int total: screen.face ? screen.face.items.count : 0
        readonly property bool hasItems: status === LoadStatus.Loaded && total > 0
        readonly property MediaTypeFilterModel filtered: MediaTypeFilterModel {
            source: screen.face ? screen.face.items : null
            filter: view._selectedFilter
        }
        readonly property bool gridShown: hasItems && filtered.count > 0
        Component.onCompleted: if (screen.face) screen.face.load()
    }

    component EmptyWatchlist: Column {
        id: emptyWatchlist
        property string message
        property int iconSize: 44
        property color tint: AppTheme.primary
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: emptyWatchlist.iconSize * 2
            height: width
            radius: width / 2
            color: Qt.rgba(emptyWatchlist.tint.r, emptyWatchlist.tint.g, emptyWatchlist.tint.b, 0.1)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: emptyWatchlist.iconSize
                color: emptyWatchlist.tint
                text: "bookmark_border"
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: "Your Watchlist is Empty"
        }
        Text {
            objectName: "emptyWatchlistMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 420)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: parent.message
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

    // Loading, error, the empty views and the filtered-empty text of a layout.
    component StateBodies: Item {
        id: bodies
        required property WatchlistView view
        property string emptyMessage
        property int emptyIconSize: 44
        property color messageColor: AppTheme.textSecondary
        CircularIndicatorLoading {
            anchors.centerIn: parent
            visible: bodies.view.status === LoadStatus.Loading
        }
        Text {
            objectName: "watchlistError"
            anchors.centerIn: parent
            visible: bodies.view.status === LoadStatus.Error
            textFormat: Text.PlainText
            color: bodies.messageColor
            font.pixelSize: 15
            text: screen.face ? screen.face.errorMessage : ""
        }
        EmptyWatchlist {
            objectName: "emptyWatchlist"
            anchors.centerIn: parent
            visible: bodies.view.status === LoadStatus.Loaded && bodies.view.total === 0
            message: bodies.emptyMessage
            iconSize: bodies.emptyIconSize
        }
        Text {
            objectName: "noneOfFilter"
            anchors.centerIn: parent
            visible: bodies.view.hasItems && bodies.view.filtered.count === 0
            textFormat: Text.PlainText
            color: bodies.messageColor
            font.pixelSize: 15
            text: LibraryLabels.noneOfFilter(bodies.view._selectedFilter, " found.")
        }
    }

    Component {
        id: mobileLayout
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
                CountBadge {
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
            StateBodies {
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
                delegate: SavedPosterCard {
                    required property var model
                    objectName: "_WatchlistPosterCard"
                    width: grid.tileWidth
                    height: grid.tileWidth / 0.48
                    row: model
                    onOpened: screen.openTitle(model.id)
                    onRemoved: screen.remove(model.id)
                }
            }
        }
    }

    Component {
        id: desktopLayout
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
                CountBadge {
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
            StateBodies {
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
                delegate: SavedPosterCard {
                    required property var model
                    objectName: "_DesktopWatchlistCard"
                    width: grid.tileWidth
                    height: grid.tileHeight
                    row: model
                    hoverable: true
                    onOpened: screen.openTitle(model.id)
                    onRemoved: screen.remove(model.id)
                }
            }
        }
    }

    Component {
        id: televisionLayout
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
                CountBadge {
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
            StateBodies {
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
                delegate: SavedPosterCard {
                    id: tile
                    required property var model
                    required property int index
                    objectName: "_TvWatchlistPosterTile_" + index
                    width: grid.tileWidth
                    height: grid.tileHeight
                    row: model
                    cornerGlyph: ""
                    namesUntitled: false
                    focusedLook: DpadFocus.focused
                    hoverScale: 1.0
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: screen.openTitle(tile.model.id)
                    onOpened: screen.openTitle(tile.model.id)
                }
            }
            TvHeaderWidget {
                width: parent.width
                selectedIndex: 2
            }
        }
    }
}
