import QtQuick
import Zentaphor

// The search tab's page: the television layout on a television, the desktop layout when wider than 1000
// logical pixels, else the mobile landing page. The layout follows every resize; the search state lives in the
// application-wide holder, so it survives the switch (the text being edited does not).
Item {
    id: screen
    objectName: "searchScreen"

    // Given by the router.
    property RouteScope route: null
    // The application-wide search face, shared by whichever layout is shown.
    property SearchFace face: SearchFace {}
    readonly property int layout: chooser.layout
    readonly property QtObject layoutItem: loader.item

    LayoutChooser {
        id: chooser
        width: screen.width
    }

    // The desktop or mobile layout, made anew when the layout changes.
    Loader {
        id: loader
        anchors.fill: parent

        // The layout's file, once the page is complete; "" for none.
        property string shown

        function load() {
            const file = chooser.layout === LayoutChooser.Television ? ""
                : (chooser.layout === LayoutChooser.Desktop ? "DesktopSearchScreen.qml" : "SearchLandingScreen.qml")
            if (file === shown)
                return
            shown = file
            if (file === "")
                source = ""
            else
                setSource(Qt.resolvedUrl(file), {face: screen.face})
        }
    }
    property bool complete: false
    Connections {
        target: chooser
        function onLayoutChanged() {
            if (screen.complete)
                loader.load()
        }
    }
    Component.onCompleted: {
        complete = true
        loader.load()
    }

    // The television layout is its own page, loaded by address.
    Loader {
        id: television
        anchors.fill: parent
        active: chooser.layout === LayoutChooser.Television
        Component.onCompleted: {
            if (active)
                setSource(Qt.resolvedUrl("TvSearchScreen.qml"), {search: screen.face})
        }
    }
}
