import QtQuick
import Zentaphor

// The page of "/": the television, desktop (window wider than 1000) or mobile layout of the home, chosen again
// at every resize. Crossing 1000 builds the other layout afresh; the rows and the genre come from HomeBloc.
Item {
    id: screen
    objectName: "HomeScreen"

    // Given by the route's page.
    property RouteScope route: null
    // The home face the layouts draw; the application-wide one unless one is given at creation.
    property var face: null
    // The television query's answer and the window width decide; both injectable.
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item

    Component {
        id: applicationFace
        HomeFace {}
    }

    Component.onCompleted: {
        if (!face)
            face = applicationFace.createObject(screen)
    }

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
        sourceComponent: chooser.layout === LayoutChooser.Desktop ? desktopLayout
                       : chooser.layout === LayoutChooser.Mobile ? mobileLayout
                       : null
        onLoaded: item.face = Qt.binding(() => screen.face)
    }

    // The television layout lives in its own file.
    Loader {
        id: television
        anchors.fill: parent
        active: chooser.layout === LayoutChooser.Television
        source: active ? Qt.resolvedUrl("TvHomeScreen.qml") : ""
        onLoaded: item.home = Qt.binding(() => screen.face)
    }

    Connections {
        target: television.item
        ignoreUnknownSignals: true
        function onContinueWatchingSelected(item) {
            ServerSelector.show(screen, item, item.seasonNumber, item.episodeNumber)
        }
        function onWatchlistToggled(item) {
            screen.face.toggleWatchlist(item)
        }
    }

    Component {
        id: desktopLayout
        DesktopHomeScreen {}
    }

    Component {
        id: mobileLayout
        MobileHomeScreen {}
    }
}
