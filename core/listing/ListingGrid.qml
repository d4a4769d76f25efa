import QtQuick
import Zentaphor

// A listing layout's grid of poster tiles (skeleton cells while the first page loads), under a header that leaves
// room for the hero and the switch row and above a footer with the next page's spinner or the empty or error view.
// Its owner sets the header, cells and footer (ListingGridHeader, ListingGridCell, ListingGridFooter), which read
// their values from it through the view attached to them.
GridView {
    id: grid
    objectName: "listingGrid"

    required property MediaListingFace face
    required property ListingMetrics metrics
    required property bool desktop
    required property string title
    // The empty view's icon (a "Material Icons" ligature).
    required property string emptyIcon
    required property int status
    // What it shows: "items", "skeleton" or "none" (the footer then shows the empty or error view).
    required property string gridMode
    // The skeleton cells' shimmer value, 0 to 1.
    required property real shimmer

    // The footer's Retry.
    signal retry()

    // Half a column gap on each side, so that the tiles line up with the page's side padding.
    readonly property real inset: metrics.sidePadding - metrics.columnSpacing / 2
    readonly property real usable: width - metrics.columnSpacing
    readonly property int columns: desktop ? Math.max(1, Math.ceil(usable / (180 + metrics.columnSpacing))) : 3
    readonly property real tileWidth: Math.max(1, (usable - metrics.columnSpacing * (columns - 1)) / columns)
    readonly property real tileHeight: tileWidth / metrics.aspectRatio
    readonly property real headerSpace: metrics.headerExpanded + metrics.switchHeight
    readonly property real footerSpace: gridMode === "items" ? metrics.bottomSpace
        : (gridMode === "none" && status !== LoadStatus.Initial ? Math.max(240, height - headerSpace) : 0)
    readonly property bool loadingMore: gridMode === "items" && face.isLoadingMore
    readonly property bool showsEmpty: status === LoadStatus.Loaded && face.items.count === 0
    readonly property bool showsError: status === LoadStatus.Error
    readonly property string errorMessage: face ? face.errorMessage : ""

    // The largest scroll offset, from the rows: contentHeight catches up with appended rows only later.
    function maxExtent() {
        const rows = Math.ceil(count / columns)
        const footer = footerItem ? footerItem.height : 0
        return headerSpace + rows * cellHeight + footer - height
    }

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragAndOvershootBounds
    cellWidth: tileWidth + metrics.columnSpacing
    cellHeight: tileHeight + metrics.rowSpacing
    cacheBuffer: 400
    model: gridMode === "items" ? face.items : (gridMode === "skeleton" ? metrics.skeletonCells : 0)
}
