import QtQuick
import Zentaphor

// The page of "/": the television, desktop (window wider than 1000) or mobile layout of the home, chosen again
// at every resize. Crossing 1000 builds the other layout afresh; the rows and the genre come from HomeBloc.
Item {
    id: screen
    objectName: "HomeScreen"

    // Given by the route's page.
    property RouteScope route: null
    // The home face the layouts draw: the application-wide one.
    readonly property HomeFace face: HomeFace {}
    // The television query's answer and the window width decide; both injectable.
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item

    LayoutChooser {
        id: chooser
        width: screen.width
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // Each layout is made with its face as an initial property.
    Loader {
        id: loader
        anchors.fill: parent
    }
    property string loadedFile: ""

    function loadLayout() {
        const files = {}
        files[LayoutChooser.Desktop] = "DesktopHomeScreen.qml"
        files[LayoutChooser.Mobile] = "MobileHomeScreen.qml"
        files[LayoutChooser.Television] = "TvHomeScreen.qml"
        const file = files[chooser.layout] || ""
        if (file === screen.loadedFile)
            return
        screen.loadedFile = file
        if (file)
            loader.setSource(file, { face: screen.face })
        else
            loader.source = ""
    }

    Connections {
        target: chooser
        function onLayoutChanged() { screen.loadLayout() }
    }

    Component.onCompleted: loadLayout()

    Connections {
        target: chooser.layout === LayoutChooser.Television ? loader.item : null
        ignoreUnknownSignals: true
        function onContinueWatchingSelected(item) {
            ServerSelector.show(screen, item, item.seasonNumber, item.episodeNumber)
        }
        function onWatchlistToggled(item) { screen.face.toggleWatchlist(item) }
    }
}
