import QtQuick
import Zentaphor

// The room a listing grid leaves above its first row for the hero and the switch row, which lie over it.
Item {
    id: header

    // The grid attaches itself once it has made the header: null before that.
    readonly property ListingGrid grid: GridView.view as ListingGrid

    width: header.grid ? header.grid.width : 0
    height: header.grid ? header.grid.headerSpace : 0
}
