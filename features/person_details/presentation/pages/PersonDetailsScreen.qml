import QtQuick
import Zentaphor

// The page of /person/:id: the television layout on a television, else the desktop layout in a window wider
// than 1000, else the mobile one. A layout swapped in by a resize starts afresh and requests the person again.
Item {
    id: screen
    objectName: "personDetailsScreen"

    property RouteScope route: null
    // The route's face.
    readonly property PersonDetailsFace face: route ? route.face as PersonDetailsFace : null
    readonly property var values: route ? route.arguments : ({})
    readonly property int personId: values.id ?? 0
    readonly property string name: values.name ?? "Cast Member"
    readonly property int layout: chooser.layout
    readonly property Item content: loader.item as Item

    LayoutChooser {
        id: chooser
        width: screen.width
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: chooser.layout === LayoutChooser.Television ? television
                       : chooser.layout === LayoutChooser.Desktop ? desktop : mobile
    }

    Component {
        id: mobile
        MobilePersonDetailsScreen {
            face: screen.face
            personId: screen.personId
            name: screen.name
        }
    }
    Component {
        id: desktop
        DesktopPersonDetailsScreen {
            face: screen.face
            personId: screen.personId
            name: screen.name
        }
    }
    Component {
        id: television
        TvPersonDetailsScreen {
            face: screen.face
            personId: screen.personId
        }
    }
}
