import QtQuick
import Zentaphor

// What every watchlist layout draws: the status, the filtered rows and whether the badge and chips show. The
// layout loads the watchlist when it is made.
Item {
    id: view

    required property WatchlistFace face
    property string _selectedFilter: "All"
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property int total: face ? face.items.count : 0
    readonly property bool hasItems: status === LoadStatus.Loaded && total > 0
    readonly property MediaTypeFilterModel filtered: MediaTypeFilterModel {
        source: view.face ? view.face.items : null
        filter: view._selectedFilter
    }
    readonly property bool gridShown: hasItems && filtered.count > 0

    function remove(id) {
        const item = view.face.media(id)
        if (item !== undefined)
            view.face.toggle(item)
    }

    Component.onCompleted: if (view.face) view.face.load()
}
