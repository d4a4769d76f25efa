import QtQuick
import Zentaphor

// The page of /media/:type/:id in its television, desktop or mobile layout. A new layout starts afresh
// (watchlist asked again) but never sends a second request.
LayoutPage {
    objectName: "MediaDetailsScreen"

    // The route's face, which holds the title the page was opened with.
    face: route ? route.face as MediaDetailsFace : null

    television: Component { TvMediaDetailsScreen {} }
    desktop: Component { DesktopMediaDetailsScreen {} }
    mobile: Component { MobileMediaDetailsScreen {} }
}
