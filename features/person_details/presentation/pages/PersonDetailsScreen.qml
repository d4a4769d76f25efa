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
            // A loaded layout reaches this page through its loader.
            readonly property PersonDetailsScreen host: parent ? parent.parent as PersonDetailsScreen : null
            face: host ? host.face : null
            personId: host ? host.personId : 0
            name: host ? host.name : "Cast Member"
        }
    }
    Component {
        id: desktop
        DesktopPersonDetailsScreen {
            // A loaded layout reaches this page through its loader.
            readonly property PersonDetailsScreen host: parent ? parent.parent as PersonDetailsScreen : null
            face: host ? host.face : null
            personId: host ? host.personId : 0
            name: host ? host.name : "Cast Member"
        }
    }
    Component {
        id: television
        TvPersonDetailsScreen {
            // A loaded layout reaches this page through its loader.
            readonly property PersonDetailsScreen host: parent ? parent.parent as PersonDetailsScreen : null
            face: host ? host.face : null
            personId: host ? host.personId : 0
        }
    }
}
