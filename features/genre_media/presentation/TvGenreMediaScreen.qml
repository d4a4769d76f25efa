import QtQuick
import Zentaphor

// The genre listing on a television.
TvListingLayout {
    id: screen
    objectName: "TvGenreMediaScreen"

    tabs: [{label: "Movies", type: "movie"}, {label: "TV Series", type: "tv"}]
    defaultType: "movie"
    gridKey: "tv_grid_"
    placeholderIcon: "movie"
    liveliness: false
    loadingGridScrolls: true

    Component.onCompleted: {
        if (face)
            face.fetchInitial()
    }
}
