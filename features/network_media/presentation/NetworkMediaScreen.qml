pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page of /network/:id: the listing of one streaming service, series first.
ListingPage {
    id: screen
    objectName: "networkMediaScreen"
    defaultType: "tv"
    tabs: [{label: "TV Series", type: "tv"}, {label: "Movies", type: "movie"}]
    emptyIcon: "tv"
    television: Component { TvNetworkMediaScreen { title: screen.title } }
}
