import QtQuick
import Zentaphor

// The page of "/playlist-details": one folder's titles as posters, filtered to films or series, opened or
// taken out of the folder. The folder is the live one of the library holder, found by id; the route's copy
// while the holder is not loaded or no longer has it. Desktop layout on a television and in windows wider
// than 1000, mobile otherwise; a switch starts the new layout with "All".
Item {
    id: screen
    objectName: "PlaylistDetailsScreen"

    property RouteScope route: null
    // The folder as the route handed it over (a playlistModel value).
    property var playlist: details.folderOf(route)
    // The application-wide holder's face.
    readonly property LibraryFace face: LibraryFace {}
    property alias layoutChooser: chooser
    readonly property bool desktop: chooser.layout !== LayoutChooser.Mobile
    readonly property QtObject content: loader.item
    // The folder shown and its titles as rows, changed in place on every state of the library holder.
    readonly property PlaylistDetailsFace details: PlaylistDetailsFace {
        library: screen.face
        playlist: screen.playlist
    }

    LayoutChooser {
        id: chooser
        width: screen.width
    }

    function openTitle(mediaId) { Routes.openTitle(details.media(mediaId)) }
    function remove(mediaId) { details.remove(mediaId) }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // Each layout is made with the folder as an initial property.
    Loader {
        id: loader
        anchors.fill: parent
    }
    property string loadedFile: ""

    function loadLayout() {
        const file = screen.desktop ? "DesktopPlaylistDetailsLayout.qml" : "MobilePlaylistDetailsLayout.qml"
        if (file === screen.loadedFile)
            return
        screen.loadedFile = file
        loader.setSource(file, { details: screen.details })
    }

    onDesktopChanged: loadLayout()
    Component.onCompleted: loadLayout()
}
