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

    ListingGrid {
        id: grid
        x: grid.inset
        width: layout.width - 2 * grid.inset
        height: layout.height
        face: layout.face
        metrics: layout.metrics
        desktop: layout.desktop
        title: layout.title
        emptyIcon: layout.emptyIcon
        status: layout.status
        gridMode: layout.gridMode
        shimmer: layout.shimmer
        header: ListingGridHeader {}
        delegate: ListingGridCell {}
        footer: ListingGridFooter {}

        onContentYChanged: layout.onScroll()
        onDragEnded: {
            if (grid.contentY - grid.originY < -80)
                layout.fetchInitial()
        }
        onRetry: layout.fetchInitial()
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
