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

    // The mobile or desktop layout, made anew when the width crosses the threshold.
    Item {
        id: layoutHost
        anchors.fill: parent

        property Item shown
        property bool shownDesktop

        function load() {
            if (shown !== null && (page.television || shownDesktop !== page.desktop)) {
                // Out of the page at once; deleted at the next turn of the event loop.
                shown.visible = false
                shown.parent = null
                shown.destroy()
                shown = null
            }
            if (page.television || shown !== null)
                return
            shownDesktop = page.desktop
            shown = (page.desktop ? desktopLayout : mobileLayout).createObject(layoutHost, {
                face: page.face, title: page.title, defaultType: page.defaultType, tabs: page.tabs,
                emptyIcon: page.emptyIcon, width: layoutHost.width, height: layoutHost.height})
        }

        onWidthChanged: if (shown !== null) shown.width = width
        onHeightChanged: if (shown !== null) shown.height = height
    }
    Component {
        id: mobileLayout
        MobileListingLayout {}
    }
    Component {
        id: desktopLayout
        DesktopListingLayout {}
    }
    property bool complete: false
    onDesktopChanged: if (complete) layoutHost.load()
    onTelevisionChanged: if (complete) layoutHost.load()
    Component.onCompleted: {
        complete = true
        layoutHost.load()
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
}
