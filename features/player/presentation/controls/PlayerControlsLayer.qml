import QtQuick
import Zentaphor

// The controls of both player pages over their face: the television or the desktop content (the television
// query is asked once, when the layer is made) and, off a television, the settings drawer.
Item {
    id: controlsLayer

    required property PlayerFace face
    // Set when the layer is made; tests inject the answer through LayoutChooser.setTelevisionQuery.
    readonly property bool _isTv: tvQuery.television
    readonly property Item content: loader.item as Item
    readonly property alias drawer: drawer

    LayoutChooser { id: tvQuery }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: controlsLayer._isTv ? tvContent : desktopContent
    }
    Component {
        id: desktopContent
        // The loaded content reaches this layer through its loader.
        DesktopPlayerUiOverlayContent { face: (parent.parent as PlayerControlsLayer).face }
    }
    Component {
        id: tvContent
        TvPlayerUiOverlayContent { face: (parent.parent as PlayerControlsLayer).face }
    }

    GlassSettingsDrawer {
        id: drawer
        parent: controlsLayer
        face: controlsLayer.face
        onClosed: {
            controlsLayer.face.core.drawerClosed()
            // The keys go back to the controls.
            if (controlsLayer.content) controlsLayer.content.forceActiveFocus()
        }
    }

    Connections {
        target: controlsLayer.face.core
        function onDrawerOpenRequested() { if (!controlsLayer._isTv) drawer.open() }
        function onDrawerCloseRequested() { drawer.close() }
    }
}
