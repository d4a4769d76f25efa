import QtQuick
import Zentaphor

// The page of /media/:type/:id: the television layout on a television, else the desktop layout in a window
// wider than 1000 and the mobile one below, chosen again at every resize. A new layout starts afresh (watchlist
// asked again) but never sends a second request.
Item {
    id: screen
    objectName: "MediaDetailsScreen"

    // Given by the route's page.
    property RouteScope route: null
    property MediaDetailsFace face: route ? route.face as MediaDetailsFace : null
    // The title the page was opened with: the route's extra, or the router's placeholder.
    property var card: route ? route.argument("item") : undefined
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item

    // The layouts start once the face knows the card (their start-up reads its id).
    property bool ready: false

    function adoptCard() {
        if (!face || card === undefined)
            return
        face.card = card
        ready = true
    }
    onFaceChanged: adoptCard()
    onCardChanged: adoptCard()
    Component.onCompleted: adoptCard()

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
        active: screen.ready
        sourceComponent: chooser.layout === LayoutChooser.Television ? tvLayout
                       : chooser.layout === LayoutChooser.Mobile ? mobileLayout : desktopLayout
    }

    Component {
        id: tvLayout
        TvMediaDetailsScreen {
            // A loaded layout reaches this page through its loader.
            readonly property MediaDetailsScreen host: parent ? parent.parent as MediaDetailsScreen : null
            face: host ? host.face : null
        }
    }

    Component {
        id: desktopLayout
        DesktopMediaDetailsScreen {
            // A loaded layout reaches this page through its loader.
            readonly property MediaDetailsScreen host: parent ? parent.parent as MediaDetailsScreen : null
            face: host ? host.face : null
        }
    }

    Component {
        id: mobileLayout
        MobileMediaDetailsScreen {
            // A loaded layout reaches this page through its loader.
            readonly property MediaDetailsScreen host: parent ? parent.parent as MediaDetailsScreen : null
            face: host ? host.face : null
        }
    }
}
