import QtQuick
import Zentaphor

// The page of "/library": the television, desktop (window wider than 1000) or mobile layout, chosen again at
// every resize; crossing 1000 builds the other layout afresh. All of them draw the application-wide library
// holder and share the actions below.
Item {
    id: screen
    objectName: "LibraryScreen"

    property RouteScope route: null
    // The application-wide holder's face.
    readonly property LibraryFace face: LibraryFace {}
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item


    LayoutChooser {
        id: chooser
        width: screen.width
    }

    // What the layouts do with titles and folders.
    readonly property LibraryActions actions: LibraryActions {
        face: screen.face
        host: screen
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // Each layout is made with the face and the actions as initial properties.
    Loader {
        id: loader
        anchors.fill: parent
    }
    property string loadedFile: ""

    function loadLayout() {
        const file = chooser.layout === LayoutChooser.Desktop ? "DesktopLibraryScreen.qml"
                   : chooser.layout === LayoutChooser.Mobile ? "MobileLibraryScreen.qml"
                   : "TvLibraryScreen.qml"
        if (file === screen.loadedFile)
            return
        screen.loadedFile = file
        loader.setSource(file, { actions: screen.actions, face: screen.face })
    }

    Connections {
        target: chooser
        function onLayoutChanged() { screen.loadLayout() }
    }

    Component.onCompleted: loadLayout()
}
