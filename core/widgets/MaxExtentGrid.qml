import QtQuick

// A grid whose cells are at most `maxCellExtent` wide: as many columns as needed to keep each cell within the
// extent, the width shared evenly, `spacing` between cells both ways and cells of `childAspectRatio` (width to
// height). It scrolls and builds its cells lazily; with `fullHeight` it lays every row out at its implicit
// height and leaves the scrolling to the page around it. Delegates size themselves to tileWidth by tileHeight.
// With `fullHeight` and `scroller` (the Flickable the page scrolls in, an ancestor of the grid) it keeps its full
// height but makes only the cells in the scroller's view (and, after them, those within half a view of it), and
// scrolls a cell that takes the keyboard's focus into that view.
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
    // With fullHeight: the page's Flickable, whose view decides which cells are made.
    property Flickable scroller: null
    readonly property alias view: view
    readonly property alias count: view.count

    // The fewest columns whose cells stay within the extent.
    readonly property int columns: Math.max(1, Math.ceil((width + spacing) / (maxCellExtent + spacing)))
    readonly property real tileWidth: Math.max(0, width - spacing * (columns - 1)) / columns
    readonly property real tileHeight: childAspectRatio > 0 ? tileWidth / childAspectRatio : 0
    readonly property int rows: Math.ceil(view.count / columns)
    readonly property real rowsHeight: rows > 0 ? rows * tileHeight + (rows - 1) * spacing : 0

    implicitHeight: fullHeight ? rowsHeight + bottomPadding : 0

    readonly property bool _windowed: fullHeight && scroller !== null
    // The grid's top in the scroller's content; reading every ancestor's y keeps it current.
    readonly property real _offset: {
        if (!_windowed)
            return 0
        let y = 0
        for (let item = grid; item && item !== scroller.contentItem; item = item.parent)
            y += item.y
        return y
    }
    // The part of the grid in the scroller's view: the view spans it and makes its cells at once, and those of
    // half a view's height either side after that, as its cache.
    readonly property real _top: _windowed ? Math.max(0, Math.min(height, scroller.contentY - _offset)) : 0
    readonly property real _bottom: _windowed ? Math.max(_top, Math.min(height, scroller.contentY - _offset
                                                                                + scroller.height))
                                              : height

    // The view's content is shifted as far as the view, so each cell stays where the full grid has it.
    function _follow() {
        if (_windowed && view.contentY !== view.originY + view.y)
            view.contentY = view.originY + view.y
    }

    // Scrolls the cell holding `item` into the scroller's view; not for a click's focus, whose release would
    // then miss the control.
    function _reveal(item) {
        if (!item || item.focusReason === Qt.MouseFocusReason || !item.activeFocus)
            return
        let cell = item
        while (cell && cell.parent !== view.contentItem)
            cell = cell.parent
        if (!cell)
            return
        const top = cell.mapToItem(scroller.contentItem, 0, 0).y
        const bottom = top + cell.height
        const last = Math.max(0, scroller.contentHeight - scroller.height)
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(last, bottom - scroller.height)
    }

    Connections {
        target: grid._windowed ? grid.Window.window : null
        // Told after the item's focus-in, which sets a control's focusReason.
        function onActiveFocusItemChanged() { grid._reveal(grid.Window.window.activeFocusItem) }
    }

    GridView {
        id: view
        y: grid._top
        // One spacing wider than the grid, so that the last column's cell, gap included, fits.
        width: grid.width + grid.spacing + 0.5
        height: grid._windowed ? grid._bottom - grid._top : grid.height
        cellWidth: grid.tileWidth + grid.spacing
        cellHeight: grid.tileHeight + grid.spacing
        interactive: !grid.fullHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: !grid.fullHeight
        cacheBuffer: grid._windowed ? grid.scroller.height / 2 : 320
        // The last row's gap counts towards the space after it.
        bottomMargin: Math.max(0, grid.bottomPadding - grid.spacing)
        onYChanged: grid._follow()
        onHeightChanged: grid._follow()
        onContentYChanged: grid._follow()
        onOriginYChanged: grid._follow()
    }
}
