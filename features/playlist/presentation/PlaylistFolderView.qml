import QtQuick
import Zentaphor

// What both folder layouts draw: the folder's titles, the filtered ones, and the filter.
Item {
    id: view

    required property PlaylistDetailsFace details
    property string _selectedFilter: "All"
    readonly property MediaTypeFilterModel filtered: MediaTypeFilterModel {
        source: view.details.items
        filter: view._selectedFilter
    }
    readonly property int total: details.items.count

    function openTitle(mediaId) { Routes.openTitle(view.details.media(mediaId)) }
    function remove(mediaId) { view.details.remove(mediaId) }
}
