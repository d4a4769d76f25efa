import QtQuick
import Zentaphor

// The page of "/playlist-details": one folder's titles as posters, filtered to films or series, opened or
// taken out of the folder. The route's face shows the live folder of the library holder, found by id, or the
// route's copy while the holder is not loaded or no longer has it. Desktop layout on a television and in
// windows wider than 1000, mobile otherwise; a switch starts the new layout with "All".
LayoutPage {
    objectName: "PlaylistDetailsScreen"

    face: route ? route.face as PlaylistDetailsFace : null

    television: desktop
    desktop: Component { DesktopPlaylistDetailsLayout {} }
    mobile: Component { MobilePlaylistDetailsLayout {} }
}
