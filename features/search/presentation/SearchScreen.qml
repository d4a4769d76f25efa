import QtQuick
import Zentaphor

// The search tab's page: the television, desktop or mobile (landing page) layout. The search state lives in
// the application-wide holder, so it survives a change of layout (the text being edited does not).
LayoutPage {
    id: screen
    objectName: "searchScreen"

    // The application-wide search face, shared by whichever layout is shown.
    face: SearchFace {}

    television: Component { TvSearchScreen {} }
    desktop: Component { DesktopSearchScreen {} }
    mobile: Component { SearchLandingScreen {} }
}
