import QtQuick
import Zentaphor

// A similar title: its poster tile, whose tap opens the title; on a television the cell takes the focus and a
// select opens the title (a click still reaches the tile's own tap).
Item {
    id: cell
    objectName: "similarCell"

    required property var item
    required property DetailsMetrics metrics
    required property DetailsRowMetrics spec

    signal cellFocused()

    width: spec.tileWidth
    height: spec.tileHeight > 0 ? spec.tileHeight : tile.height
    DpadFocus.focusable: metrics.television
    DpadFocus.onSelected: Routes.openTitle(cell.item)
    DpadFocus.onFocusedChanged: if (DpadFocus.focused) cell.cellFocused()

    MediaPosterTile {
        id: tile
        width: cell.width
        item: cell.item
        television: cell.metrics.television
        focusColor: cell.metrics.focusColor
        isFocused: cell.DpadFocus.focused
    }
}
