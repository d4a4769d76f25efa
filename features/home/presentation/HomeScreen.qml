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

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: chooser.layout === LayoutChooser.Desktop ? desktopLayout
                       : chooser.layout === LayoutChooser.Mobile ? mobileLayout
                       : chooser.layout === LayoutChooser.Television ? televisionLayout
                       : null
    }

    Component {
        id: desktopLayout
        DesktopHomeScreen { face: screen.face }
    }

    Component {
        id: mobileLayout
        MobileHomeScreen { face: screen.face }
    }

    Component {
        id: televisionLayout
        TvHomeScreen {
            face: screen.face
            onContinueWatchingSelected: (item) => ServerSelector.show(screen, item, item.seasonNumber, item.episodeNumber)
            onWatchlistToggled: (item) => screen.face.toggleWatchlist(item)
        }
    }
}
