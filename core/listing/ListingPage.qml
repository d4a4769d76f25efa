pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page of a catalogue listing route: the listing's face and title come from its route. The twin gives its
// tabs, its empty-state icon and its television layout; a layout made anew (after a resize across the
// threshold) starts the listing again.
LayoutPage {
    id: page

    // The route's face keeps the listing's key; the title as the route decoded it.
    face: route ? route.face as MediaListingFace : null
    readonly property var values: route ? route.arguments : ({})
    property string title: values.title ?? ""

    property string defaultType: "movie"
    property var tabs: []
    property string emptyIcon: "movie_filter"

    mobile: Component {
        MobileListingLayout {
            title: page.title
            defaultType: page.defaultType
            tabs: page.tabs
            emptyIcon: page.emptyIcon
        }
    }
    desktop: Component {
        DesktopListingLayout {
            title: page.title
            defaultType: page.defaultType
            tabs: page.tabs
            emptyIcon: page.emptyIcon
        }
    }
}
