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

    PlayerFaceLoader {
        id: loader
        anchors.fill: parent
        focus: true
        face: controlsLayer.face
        sourceComponent: controlsLayer._isTv ? tvContent : desktopContent
    }
    Component {
        id: desktopContent
        DesktopPlayerUiOverlayContent { face: (parent as PlayerFaceLoader).face }
    }
    Component {
        id: tvContent
        TvPlayerUiOverlayContent { face: (parent as PlayerFaceLoader).face }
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
