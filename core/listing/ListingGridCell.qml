import QtQuick
import Zentaphor

// One cell of a listing grid: a poster tile, or a skeleton cell while the first page loads. A cell is made for
// one mode: the grid's model changes with it.
Item {
    id: cell

    required property int index
    // The grid attaches itself once it has made the cell: null before that.
    readonly property ListingGrid grid: GridView.view as ListingGrid
    readonly property bool tile: cell.grid !== null && cell.grid.gridMode === "items"
    // No title: the tile's item until the cell is in its grid.
    property mediaListModel blank

    width: cell.grid ? cell.grid.cellWidth : 0
    height: cell.grid ? cell.grid.cellHeight : 0

    MediaPosterTile {
        objectName: "posterTile"
        x: cell.grid ? cell.grid.metrics.columnSpacing / 2 : 0
        width: cell.grid ? cell.grid.tileWidth : 0
        height: cell.grid ? cell.grid.tileHeight : 0
        visible: cell.tile
        item: cell.grid ? cell.grid.face.itemAt(cell.tile ? cell.index : -1) : cell.blank
        isFocused: false
        focusColor: cell.grid && cell.grid.desktop ? AppTheme.primary : "white"
    }
    ListingShimmerCell {
        objectName: "skeletonCell"
        x: cell.grid ? cell.grid.metrics.columnSpacing / 2 : 0
        width: cell.grid ? cell.grid.tileWidth : 0
        height: cell.grid ? cell.grid.tileHeight : 0
        visible: cell.grid !== null && !cell.tile
        shimmer: visible && cell.grid ? cell.grid.shimmer : 0
        firstBar: cell.grid ? cell.grid.metrics.firstBar : Qt.size(0, 0)
        secondBar: cell.grid ? cell.grid.metrics.secondBar : Qt.size(0, 0)
    }
}
