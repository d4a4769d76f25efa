import QtQuick
import Zentaphor

// The page of "/": the television, desktop or mobile layout of the home. Crossing 1000 builds the other layout
// afresh; the rows and the genre come from HomeBloc.
LayoutPage {
    id: screen
    objectName: "HomeScreen"

    // The application-wide home face.
    face: home
    readonly property HomeFace home: HomeFace {}

    television: Component { TvHomeScreen {} }
    desktop: Component { DesktopHomeScreen {} }
    mobile: Component { MobileHomeScreen {} }

    Connections {
        target: screen.layout === LayoutChooser.Television ? screen.content : null
        ignoreUnknownSignals: true
        function onContinueWatchingSelected(item) {
            ServerSelector.open(screen, item, item.seasonNumber, item.episodeNumber)
        }
        function onWatchlistToggled(item) { screen.home.toggleWatchlist(item) }
    }
}
