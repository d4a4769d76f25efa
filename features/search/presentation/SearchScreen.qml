pragma ComponentBehavior: Bound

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

    Component {
        id: desktop
        DesktopSearchScreen {
            face: screen.face
        }
    }

    Component {
        id: mobile
        SearchLandingScreen {
            face: screen.face
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: chooser.layout === LayoutChooser.Desktop ? desktop : mobile
        active: chooser.layout !== LayoutChooser.Television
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
