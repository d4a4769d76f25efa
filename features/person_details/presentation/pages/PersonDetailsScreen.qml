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

    // The layout's file for the chosen layout; a new choice loads a new layout with the values given at creation.
    readonly property string layoutFile: chooser.layout === LayoutChooser.Television ? "TvPersonDetailsScreen.qml"
                                       : chooser.layout === LayoutChooser.Desktop ? "DesktopPersonDetailsScreen.qml"
                                       : "MobilePersonDetailsScreen.qml"
    property bool completed: false
    function loadLayout() {
        if (!completed)
            return
        const values = {face: screen.face, personId: screen.personId}
        if (layoutFile !== "TvPersonDetailsScreen.qml")
            values.name = screen.name
        loader.setSource(Qt.resolvedUrl(layoutFile), values)
    }
    onLayoutFileChanged: loadLayout()
    Component.onCompleted: {
        completed = true
        loadLayout()
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
}
