pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page of a catalogue listing route: takes the listing's key, title and face from its route and shows the
// mobile or the desktop layout by the window's width. A layout made anew (after a resize across the threshold)
// starts the listing again.
Item {
    id: page

    property RouteScope route: null
    // The route's face, which keeps the listing's key; the title as the route decoded it.
    readonly property MediaListingFace face: route ? route.face as MediaListingFace : null
    readonly property var values: route ? route.arguments : ({})
    property string title: values.title ?? ""

    property string defaultType: "movie"
    property var tabs: []
    property string emptyIcon: "movie_filter"
    // The television layout's file (beside the twin's page), given by the twin.
    property url televisionPage

    readonly property bool television: chooser.layout === LayoutChooser.Television
    readonly property bool desktop: chooser.layout === LayoutChooser.Desktop

    LayoutChooser {
        id: chooser
        width: page.width
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        active: !page.television
        sourceComponent: page.desktop ? desktopLayout : mobileLayout
    }

    // The television layout lives in the twin's own file.
    Loader {
        id: televisionLoader
        anchors.fill: parent
        active: page.television && String(page.televisionPage).length > 0
        Component.onCompleted: {
            if (active)
                setSource(page.televisionPage, {listing: page.face, title: page.title})
        }
    }

    Component {
        id: mobileLayout
        MobileListingLayout {
            face: page.face
            title: page.title
            defaultType: page.defaultType
            tabs: page.tabs
            emptyIcon: page.emptyIcon
        }
    }

    Component {
        id: desktopLayout
        DesktopListingLayout {
            face: page.face
            title: page.title
            defaultType: page.defaultType
            tabs: page.tabs
            emptyIcon: page.emptyIcon
        }
    }
}
