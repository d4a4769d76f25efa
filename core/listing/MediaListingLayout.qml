import QtQuick
import Zentaphor

// What the mobile and desktop layouts of a catalogue listing page share (each sets its `metrics`): a collapsing
// hero made from the first title, the pinned films/series switch with the number of titles loaded, and a grid
// of poster tiles that loads further pages near its end. It starts the listing when it is made, so a layout
// swapped in by a resize starts again from page 1.
Item {
    id: layout

    // The listing's face, which keeps the listing's key.
    required property MediaListingFace face
    required property string title
    // The type shown as selected before the first loaded state.
    required property string defaultType
    // The switch's tabs, left to right: [{label, type}].
    required property var tabs
    // The empty view's icon (a "Material Icons" ligature).
    required property string emptyIcon
    property bool desktop: false
    property ListingMetrics metrics

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property int itemCount: face ? face.items.count : 0
    readonly property string currentType: status === LoadStatus.Loaded ? face.mediaType : defaultType
    // What the grid shows: "items", "skeleton" or "none" (the footer then shows the empty or error view).
    readonly property string gridMode: status === LoadStatus.Loading ? "skeleton"
                                        : (status === LoadStatus.Loaded && itemCount > 0 ? "items" : "none")
    // The first title, which the hero shows.
    property bool hasHero: false
    property mediaListModel heroItem
    // The mobile bar shows the title once the page has scrolled past 240.
    property bool showTitle: false
    property real shimmer

    // Scroll offset from the top of the page: negative while pulled down past the top.
    readonly property real offset: grid.contentY - grid.originY
    readonly property real headerHeight: Math.max(metrics.headerCollapsed, metrics.headerExpanded - offset)
    readonly property real collapse: Math.max(0, Math.min(1, offset / (metrics.headerExpanded - metrics.headerCollapsed)))

    function fetchInitial() {
        if (face)
            face.fetchInitial()
    }
    function changeType(mediaType) {
        if (face)
            face.changeType(mediaType)
    }
    function refreshHero() {
        hasHero = status === LoadStatus.Loaded && itemCount > 0
        heroItem = face ? face.itemAt(hasHero ? 0 : -1) : heroItem
    }
    function onScroll() {
        // Read from the view: the bound offset may not have caught up with the move yet.
        const position = grid.contentY - grid.originY
        if (!desktop) {
            const show = position > 240
            if (show !== showTitle)
                showTitle = show
        }
        if (position >= grid.maxExtent() - 400) {
            if (face)
                face.loadMore()
        }
    }

    Component.onCompleted: {
        refreshHero()
        fetchInitial()
    }

    Connections {
        target: layout.face
        function onStateChanged() { layout.refreshHero() }
    }

    NumberAnimation on shimmer {
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: layout.visible && layout.gridMode === "skeleton"
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    GridView {
        id: grid
        objectName: "listingGrid"

        readonly property real inset: layout.metrics.sidePadding - layout.metrics.columnSpacing / 2
        readonly property real usable: layout.width - 2 * layout.metrics.sidePadding
        readonly property int columns: layout.desktop
            ? Math.max(1, Math.ceil(usable / (180 + layout.metrics.columnSpacing)))
            : 3
        readonly property real tileWidth: Math.max(1, (usable - layout.metrics.columnSpacing * (columns - 1)) / columns)
        readonly property real tileHeight: tileWidth / layout.metrics.aspectRatio

        // The largest scroll offset, from the rows: contentHeight catches up with appended rows only later.
        function maxExtent() {
            const rows = Math.ceil(count / columns)
            const footer = footerItem ? footerItem.height : 0
            return layout.metrics.headerExpanded + layout.metrics.switchHeight + rows * cellHeight + footer - height
        }

        x: inset
        width: layout.width - 2 * inset
        height: layout.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        cellWidth: tileWidth + layout.metrics.columnSpacing
        cellHeight: tileHeight + layout.metrics.rowSpacing
        cacheBuffer: 400
        model: layout.gridMode === "items" ? layout.face.items
               : (layout.gridMode === "skeleton" ? layout.metrics.skeletonCells : 0)

        onContentYChanged: layout.onScroll()
        onDragEnded: {
            if (contentY - originY < -80)
                layout.fetchInitial()
        }

        header: Item {
            width: grid.width
            height: layout.metrics.headerExpanded + layout.metrics.switchHeight
        }

        delegate: Item {
            id: cell
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight

            // A delegate is made for one mode: the grid's model changes with it.
            readonly property bool tile: layout.gridMode === "items"

            MediaPosterTile {
                objectName: "posterTile"
                x: layout.metrics.columnSpacing / 2
                width: grid.tileWidth
                height: grid.tileHeight
                visible: cell.tile
                item: cell.tile ? layout.face.itemAt(cell.index) : layout.face.itemAt(-1)
                isFocused: false
                focusColor: layout.desktop ? AppTheme.primary : "white"
            }
            ListingShimmerCell {
                objectName: "skeletonCell"
                x: layout.metrics.columnSpacing / 2
                width: grid.tileWidth
                height: grid.tileHeight
                visible: !cell.tile
                shimmer: visible ? layout.shimmer : 0
                firstBar: layout.metrics.firstBar
                secondBar: layout.metrics.secondBar
            }
        }

        footer: ListingGridFooter {
            width: grid.width
            height: layout.gridMode === "items" ? layout.metrics.bottomSpace
                  : (layout.gridMode === "none" && layout.status !== LoadStatus.Initial
                     ? Math.max(240, grid.height - layout.metrics.headerExpanded - layout.metrics.switchHeight) : 0)
            metrics: layout.metrics
            title: layout.title
            emptyIcon: layout.emptyIcon
            loadingMore: layout.gridMode === "items" && layout.face.isLoadingMore
            showsEmpty: layout.status === LoadStatus.Loaded && layout.itemCount === 0
            showsError: layout.status === LoadStatus.Error
            errorMessage: layout.face ? layout.face.errorMessage : ""
            onRetry: layout.fetchInitial()
        }
    }

    ListingHero {
        width: layout.width
        height: layout.headerHeight
        metrics: layout.metrics
        title: layout.title
        desktop: layout.desktop
        hasHero: layout.hasHero
        heroItem: layout.heroItem
        collapse: layout.collapse
        showTitle: layout.desktop || layout.showTitle
    }

    // The pull-to-refresh mark, shown while the page is pulled down past its top.
    Rectangle {
        objectName: "refreshMark"
        anchors.horizontalCenter: parent.horizontalCenter
        y: layout.metrics.headerCollapsed + 8
        width: 36
        height: 36
        radius: 18
        color: AppTheme.surfaceContainer
        visible: layout.offset < -8
        opacity: Math.min(1, -layout.offset / 80)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 22
            color: AppTheme.primary
            rotation: -layout.offset * 3
            text: "refresh"
        }
    }

    ListingSwitchRow {
        y: layout.headerHeight
        width: layout.width
        height: layout.metrics.switchHeight
        metrics: layout.metrics
        desktop: layout.desktop
        tabs: layout.tabs
        currentType: layout.currentType
        showsCount: layout.status === LoadStatus.Loaded
        count: layout.itemCount
        onTypeChosen: (mediaType) => layout.changeType(mediaType)
    }
}
