import QtQuick
import Zentaphor

// The page of "/library/watchlist": the saved titles, filtered to films or series, in the television, desktop
// or mobile layout. Each layout loads the watchlist when it is made and keeps its own filter, which the kept-alive tab page preserves across tab visits.
LayoutPage {
    id: screen
    objectName: "WatchlistScreen"

    // The application-wide holder's face.
    face: WatchlistFace {}

    television: Component { TvWatchlistLayout {} }
    desktop: Component { DesktopWatchlistLayout {} }
    mobile: Component { MobileWatchlistLayout {} }
}
