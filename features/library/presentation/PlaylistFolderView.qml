import QtQuick
import Zentaphor

// What both folder layouts draw: the folder's titles, the filtered ones, and the filter.
Item {
    id: view

    required property PlaylistDetailsFace face
    property string _selectedFilter: "All"
    readonly property MediaTypeFilterModel filtered: MediaTypeFilterModel {
        source: view.face.items
        filter: view._selectedFilter
    }
    readonly property int total: face.items.count

    function remove(mediaId) { view.face.remove(mediaId) }
}
