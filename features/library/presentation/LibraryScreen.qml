pragma ComponentBehavior: Bound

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

    // Resume: the source chooser with the title's own season and episode.
    function resume(id) {
        const item = face.media(id)
        if (item === undefined)
            return
        ServerSelector.show(screen, item, item.seasonNumber, item.episodeNumber)
    }
    function openTitle(id) {
        const item = face.media(id)
        if (item === undefined)
            return
        Routes.openTitle(item)
    }
    function removeItem(id) { face.removeItem(id) }
    function openFolder(id) {
        const folder = face.playlist(id)
        if (folder !== undefined)
            AppRouter.push("/playlist-details", folder)
    }
    function deleteFolder(id) { face.deletePlaylist(id) }
    function createFolder() { CreatePlaylistBottomSheet.show(screen, true) }
    function seeAll() { AppRouter.pushNamed("History") }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: chooser.layout === LayoutChooser.Desktop ? desktopLayout
                       : chooser.layout === LayoutChooser.Mobile ? mobileLayout
                       : televisionLayout
    }

    Component {
        id: desktopLayout
        DesktopLibraryScreen { actions: screen; face: screen.face }
    }
    Component {
        id: mobileLayout
        MobileLibraryScreen { actions: screen; face: screen.face }
    }
    Component {
        id: televisionLayout
        TvLibraryScreen { actions: screen; face: screen.face }
    }
}
