import QtQuick
import Zentaphor

// The streaming-network listing on a television.
TvListingLayout {
    id: screen
    objectName: "TvNetworkMediaScreen"

    tabs: [{label: "TV Series", type: "tv"}, {label: "Movies", type: "movie"}]
    defaultType: "tv"
    gridKey: "tv_network_grid_"
    placeholderIcon: "tv"
    liveliness: true
    loadingGridScrolls: false

    Component.onCompleted: {
        if (face)
            face.fetchInitial()
    }
}
