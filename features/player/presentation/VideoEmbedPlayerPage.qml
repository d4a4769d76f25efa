import QtQuick
import Zentaphor

// The page of /embed-player: the web player screen, made by a loader of its own, so that where the screen cannot
// be made (the web engine's QML module missing) the page shows the player's error view and can still be left,
// with Escape or its Back button.
FocusScope {
    id: page
    objectName: "videoEmbedPlayerPage"

    property RouteScope route: null
    readonly property bool unavailable: screenLoader.status === Loader.Error

    Loader {
        id: screenLoader
        anchors.fill: parent
        focus: true
    }

    WebPlayerErrorView {
        objectName: "webPlayerError"
        anchors.fill: parent
        visible: page.unavailable
        reason: "The web engine is not available on this system"
        actionText: "Back"
        actionName: "webPlayerBack"
        onActionClicked: AppRouter.pop()
    }

    // The screen's own Escape is missing with it.
    Shortcut {
        sequence: "Escape"
        enabled: page.unavailable
        onActivated: AppRouter.pop()
    }

    Component.onCompleted: screenLoader.setSource(Qt.resolvedUrl("VideoEmbedPlayerScreen.qml"), {route: page.route})
}
