import QtQuick
import Zentaphor

// The page of /network/:id: the listing of one streaming service, series first.
ListingPage {
    objectName: "networkMediaScreen"
    defaultType: "tv"
    tabs: [{label: "TV Series", type: "tv"}, {label: "Movies", type: "movie"}]
    televisionPage: Qt.resolvedUrl("TvNetworkMediaScreen.qml")
    emptyIcon: "tv"
}
