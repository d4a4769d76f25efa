import QtQuick
import Zentaphor

// The page of "/library/watchlist": the saved titles, filtered to films or series, in the television, desktop
// (window wider than 1000) or mobile layout. Each layout loads the watchlist when it is made and keeps its own
// filter, which the kept-alive tab page preserves across tab visits.
Item {
    id: screen
    objectName: "WatchlistScreen"

    property RouteScope route: null
    // The application-wide holder's face.
    readonly property WatchlistFace face: WatchlistFace {}
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item


    LayoutChooser {
        id: chooser
        width: screen.width
    }

    function openTitle(id) {
        const item = face.media(id)
        if (item !== undefined)
            Routes.openTitle(item)
    }
    function remove(id) {
        const item = face.media(id)
        if (item !== undefined)
            face.toggle(item)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // Each layout is made with the face as an initial property.
    Loader {
        id: loader
        anchors.fill: parent
    }
    property string loadedFile: ""

    function loadLayout() {
        const file = chooser.layout === LayoutChooser.Desktop ? "DesktopWatchlistLayout.qml"
                   : chooser.layout === LayoutChooser.Mobile ? "MobileWatchlistLayout.qml"
                   : "TvWatchlistLayout.qml"
        if (file === screen.loadedFile)
            return
        screen.loadedFile = file
        loader.setSource(file, { face: screen.face })
    }

    Connections {
        target: chooser
        function onLayoutChanged() { screen.loadLayout() }
    }

    Component.onCompleted: loadLayout()
}
