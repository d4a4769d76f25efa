import QtQuick

// A grid whose cells are at most `maxCellExtent` wide: as many columns as needed to keep each cell within the
// extent, the width shared evenly, `spacing` between cells both ways and cells of `childAspectRatio` (width to
// height). It scrolls and builds its cells lazily; with `fullHeight` it lays every row out at its implicit
// height and leaves the scrolling to the page around it. Delegates size themselves to tileWidth by tileHeight.
//
//   MaxExtentGrid { maxCellExtent: 180; spacing: 24; childAspectRatio: 0.56; model: rows
//                   delegate: Poster { width: grid.tileWidth; height: grid.tileHeight } }
Item {
    id: grid

    property alias model: view.model
    property alias delegate: view.delegate
    property real maxCellExtent: 180
    property real spacing: 0
    property real childAspectRatio: 1
    // Empty space after the last row.
    property real bottomPadding: 0
    // Lay out every row (the page scrolls) instead of scrolling inside the grid.
    property bool fullHeight: false
    readonly property alias view: view
    readonly property alias count: view.count

    // The fewest columns whose cells stay within the extent.
    readonly property int columns: Math.max(1, Math.ceil((width + spacing) / (maxCellExtent + spacing)))
    readonly property real tileWidth: Math.max(0, width - spacing * (columns - 1)) / columns
    readonly property real tileHeight: childAspectRatio > 0 ? tileWidth / childAspectRatio : 0
    readonly property int rows: Math.ceil(view.count / columns)
    readonly property real rowsHeight: rows > 0 ? rows * tileHeight + (rows - 1) * spacing : 0

    implicitHeight: fullHeight ? rowsHeight + bottomPadding : 0

    GridView {
        id: view
        // One spacing wider than the grid, so that the last column's cell, gap included, fits.
        width: grid.width + grid.spacing + 0.5
        height: grid.height
        cellWidth: grid.tileWidth + grid.spacing
        cellHeight: grid.tileHeight + grid.spacing
        interactive: !grid.fullHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: !grid.fullHeight
        // The last row's gap counts towards the space after it.
        bottomMargin: Math.max(0, grid.bottomPadding - grid.spacing)
    }
}
