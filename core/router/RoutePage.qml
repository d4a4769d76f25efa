import QtQuick
import QtQuick.Controls
import Zentaphor

// One page on a stack: the route's page, loaded with its scope (`route`), drawn by its kind while it comes
// and goes. The page takes the scope, so the route's state holder is closed when the page is removed.
Item {
    id: page

    // Given by the stack with the push.
    property RouteScope scope: null
    // 0 = out of view, 1 = in place; animated by the stack's transitions and by the edge swipe.
    property real reveal: 1
    readonly property string location: scope ? scope.location : ""
    readonly property string kind: scope ? scope.transition : "default"
    property color background: "black"
    readonly property QtObject content: loader.item
    readonly property bool sliding: kind === "slide"
    property bool loaded: false

    Item {
        id: frame
        width: page.width
        height: page.height
        x: page.sliding ? (1 - page.reveal) * page.width : 0
        // A fade page still all veiled is not drawn.
        opacity: page.kind === "default" || (page.kind === "fade" && page.reveal <= 0) ? page.reveal : 1
        scale: page.kind === "default" ? 0.96 + 0.04 * page.reveal : 1

        // A fade page (a player) paints its own ground, as its video covers the page.
        Rectangle {
            anchors.fill: parent
            color: page.background
            visible: page.kind !== "fade"
        }

        Loader {
            id: loader
            anchors.fill: parent
        }
    }

    // A fade page comes out of black and goes back into it: a black veil over the page, nothing of the page below
    // showing. The page itself stays opaque, so nothing under it needs drawing.
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 1 - page.reveal
        visible: page.kind === "fade" && page.reveal < 1
    }

    // A sliding page above another can be dismissed by a swipe from the left edge.
    MouseArea {
        id: edgeSwipe

        property real startX: 0
        property Item below: null

        width: 20
        height: parent.height
        enabled: page.sliding && page.StackView.index > 0 && page.StackView.status === StackView.Active
        onPressed: (mouse) => {
            startX = mapToItem(page, mouse.x, mouse.y).x
            below = page.StackView.view.get(page.StackView.index - 1, StackView.DontLoad)
        }
        onPositionChanged: (mouse) => {
            const dx = Math.max(0, mapToItem(page, mouse.x, mouse.y).x - startX)
            if (below)
                below.visible = dx > 0
            page.reveal = 1 - Math.min(1, dx / Math.max(1, page.width))
        }
        onReleased: {
            if (page.reveal < 0.7) {
                AppRouter.pop()
            } else {
                settle.start()
            }
        }
        onCanceled: settle.start()

        NumberAnimation {
            id: settle
            target: page
            property: "reveal"
            to: 1
            duration: 200
            easing.type: Easing.OutCubic
            onFinished: {
                if (edgeSwipe.below)
                    edgeSwipe.below.visible = false
            }
        }
    }

    // A holder that could not be made turns the page into the route error page.
    Connections {
        target: page.scope
        function onFailedChanged() {
            if (page.loaded)
                loader.setSource(page.scope.page, {route: page.scope})
        }
    }

    function load() {
        if (!scope || loaded)
            return
        loaded = true
        scope.adopt(page)
        loader.setSource(scope.page, {route: scope})
    }

    onScopeChanged: load()
    Component.onCompleted: load()
}
