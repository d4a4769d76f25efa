import QtQuick
import Zentaphor

// The page of a catalogue listing route: takes the listing's key, title and face from its route and shows the
// mobile or the desktop layout by the window's width. A layout made anew (after a resize across the threshold)
// starts the listing again.
Item {
    id: page

    property RouteScope route: null
    // The route's face; the listing's key and title as the route decoded them.
    property var face: route ? route.holder : null
    readonly property var values: route ? route.arguments : ({})
    property var listingId: values.id
    property string title: values.title ?? ""

    property string defaultType: "movie"
    property var tabs: []
    property string emptyIcon: "movie_filter"

    readonly property bool desktop: chooser.layout !== LayoutChooser.Mobile

    LayoutChooser {
        id: chooser
        width: page.width
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // The television layout is not built here: a television gets the desktop layout.
    Loader {
        id: layoutLoader
        anchors.fill: parent
        sourceComponent: page.desktop ? desktopLayout : mobileLayout
    }

    Component {
        id: mobileLayout
        MediaListingLayout {
            objectName: "mobileListing"
            face: page.face
            listingId: page.listingId
            title: page.title
            defaultType: page.defaultType
            tabs: page.tabs
            emptyIcon: page.emptyIcon
            desktop: false
        }
    }

    Component {
        id: desktopLayout
        MediaListingLayout {
            objectName: "desktopListing"
            face: page.face
            listingId: page.listingId
            title: page.title
            defaultType: page.defaultType
            tabs: page.tabs
            emptyIcon: page.emptyIcon
            desktop: true
        }
    }
}
