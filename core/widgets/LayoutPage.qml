import QtQuick
import Zentaphor

// A route's page in three layouts: the television one on a television, the desktop one in a window wider than
// 1000 logical pixels, else the mobile one. The chosen layout is made with the page's face as its `face` and
// made afresh whenever the choice (or the face) changes; a layout left out shows nothing.
//
//   LayoutPage {
//       face: HomeFace {}
//       television: Component { TvHomeScreen {} }
//       desktop: Component { DesktopHomeScreen {} }
//       mobile: Component { MobileHomeScreen {} }
//   }
//
// What a layout needs besides the face it binds in its component, to the page's own properties by id.
Item {
    id: page

    // Given by the route's page.
    property RouteScope route: null
    // What every layout draws, handed to the one made.
    property QtObject face: null
    property Component television: null
    property Component desktop: null
    property Component mobile: null
    // No layout is made before the page is ready (a route's face is there by default).
    property bool ready: face !== null
    property color background: AppTheme.background

    readonly property int layout: chooser.layout
    // The layout shown; null before the first one and while the chosen layout is left out.
    readonly property Item content: host.shown
    // The component of the chosen layout.
    readonly property Component chosen: chooser.layout === LayoutChooser.Television ? television
                                      : chooser.layout === LayoutChooser.Desktop ? desktop : mobile

    LayoutChooser {
        id: chooser
        width: page.width
    }

    Rectangle {
        anchors.fill: parent
        color: page.background
    }

    // A focus scope, as a loader is.
    FocusScope {
        id: host
        anchors.fill: parent

        property Item shown: null
        property Component shownComponent: null
        property QtObject shownFace: null

        function build() {
            const component = page.ready ? page.chosen : null
            if (shown !== null && component === shownComponent && page.face === shownFace)
                return
            if (shown !== null) {
                // Out of the page at once; deleted at the next turn of the event loop.
                const old = shown
                shown = null
                old.visible = false
                old.parent = null
                old.destroy()
            }
            shownComponent = component
            shownFace = page.face
            if (component === null)
                return
            const made = component.createObject(host, {face: page.face, width: host.width, height: host.height})
            made.width = Qt.binding(() => host.width)
            made.height = Qt.binding(() => host.height)
            shown = made
        }
    }

    property bool complete: false
    onChosenChanged: if (complete) host.build()
    onFaceChanged: if (complete) host.build()
    onReadyChanged: if (complete) host.build()
    Component.onCompleted: {
        complete = true
        host.build()
    }
}
