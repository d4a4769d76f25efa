import QtQuick
import Zentaphor

// The control overlay of a player screen over the values and callbacks of PlayerUiOverlayValues. It asks the
// television query once and shows the television or the desktop content.
PlayerUiOverlayValues {
    id: overlay

    // Set when the overlay is made; tests inject the answer through LayoutChooser.setTelevisionQuery.
    readonly property bool _isTv: tvQuery.television
    readonly property Item content: loader.item as Item

    LayoutChooser { id: tvQuery }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: overlay._isTv ? tvContent : desktopContent
    }

    Component {
        id: desktopContent
        DesktopPlayerUiOverlayContent {
            // The loaded content reaches this overlay through its loader.
            contract: parent ? parent.parent as PlayerUiOverlayValues : null
        }
    }
    Component {
        id: tvContent
        TvPlayerUiOverlayContent {
            // The loaded content reaches this overlay through its loader.
            contract: parent ? parent.parent as PlayerUiOverlayValues : null
        }
    }
}
