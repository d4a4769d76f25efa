pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page of /person/:id in its television, desktop or mobile layout. A layout swapped in by a resize starts
// afresh and asks for the person again.
LayoutPage {
    id: screen
    objectName: "personDetailsScreen"

    // The route's face, which knows the person's id.
    face: route ? route.face as PersonDetailsFace : null
    readonly property var values: route ? route.arguments : ({})
    // The route's name, shown while the person loads.
    readonly property string name: values.name ?? "Cast Member"

    television: Component { TvPersonDetailsScreen {} }
    desktop: Component { DesktopPersonDetailsScreen { name: screen.name } }
    mobile: Component { MobilePersonDetailsScreen { name: screen.name } }
}
