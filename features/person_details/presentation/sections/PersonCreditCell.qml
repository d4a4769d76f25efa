import QtQuick
import Zentaphor

// A cell of the credits grid: the credit's poster, in the grid's tile size, in a cell that adds the spacing.
Item {
    id: cell

    required property var model
    required property int index
    property mediaListModel noItem
    // Null while the cell is being made and again as the grid goes.
    readonly property PersonCreditsView view: GridView.view as PersonCreditsView

    width: view ? view.cellWidth : 0
    height: view ? view.cellHeight : 0

    PersonPosterTile {
        tileName: "creditTile"
        index: cell.index
        width: cell.view ? cell.view.tileWidth : 0
        height: cell.view ? cell.view.tileHeight : 0
        television: cell.view ? cell.view.metrics.television : false
        focusColor: cell.view ? cell.view.metrics.focusColor : "white"
        item: cell.view && cell.view.face ? cell.view.face.media(cell.model.key) : cell.noItem
    }
}
