pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page of "/library": the television, desktop or mobile layout; crossing 1000 builds the other layout
// afresh. All of them draw the application-wide library holder and share the actions below.
LayoutPage {
    id: screen
    objectName: "LibraryScreen"

    // The application-wide holder's face.
    face: library
    readonly property LibraryFace library: LibraryFace {}

    // What the layouts do with titles and folders.
    readonly property LibraryActions actions: LibraryActions {
        face: screen.library
        host: screen
    }

    television: Component { TvLibraryScreen { actions: screen.actions } }
    desktop: Component { DesktopLibraryScreen { actions: screen.actions } }
    mobile: Component { MobileLibraryScreen { actions: screen.actions } }
}
