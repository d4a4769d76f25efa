pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television search's results: a grid of focusable poster tiles (the focus region "tv_search_results").
// Selecting a tile, by the select key or a click, asks to open its row.
GridView {
    id: grid
    objectName: "tv_search_results"

    required property SearchFace search
    // What a tile shows once the face has gone.
    property mediaListModel noItem

    signal opened(int row)

    // The spacing after the last column lies outside the area.
    readonly property TvSearchCellSize size: TvSearchCellSize { available: grid.width - 24 }

    clip: true
    topMargin: 8
    bottomMargin: 60
    cellWidth: size.cellWidth + 24
    cellHeight: size.cellHeight + 24
    boundsBehavior: Flickable.StopAtBounds
    model: search ? search.results : null
    DpadFocus.region: "tv_search_results"

    delegate: MediaPosterTile {
        id: resultTile
        required property int index
        objectName: "tvSearchResultTile"
        width: grid.size.cellWidth
        height: grid.size.cellHeight
        item: grid.search ? grid.search.resultAt(index) : grid.noItem
        television: true
        searchResult: true
        focusColor: "white"
        isFocused: DpadFocus.focused
        opensTitle: false
        onTapped: grid.opened(resultTile.index)
        DpadFocus.focusable: true
        DpadFocus.onKeySelected: grid.opened(resultTile.index)
    }
}
