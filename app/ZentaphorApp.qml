import QtQuick
import Zentaphor

// The root view. Its C++ part (RootView) provides the application-wide state holders above every page and
// resolves the theme from the settings; around the navigator lies the page wrapper, outermost first: the D-pad
// focus root, the connectivity overlay, the update check.
Item {
    id: app
    objectName: "zentaphorApp"

    readonly property alias rootView: rootView
    readonly property alias navigator: navigator
    readonly property alias focusRoot: focusRoot

    RootView {
        id: rootView
    }

    LayoutChooser {
        id: layout
        width: app.width
    }

    // The page background of the theme in force (changes are animated). The window clears to it before every
    // frame anyway, so it costs no drawing of its own under the pages.
    QtObject {
        id: ground
        property color color: rootView.dark ? "#040705" : "#F2F4F3"
        Behavior on color {
            ColorAnimation { duration: rootView.themeAnimationMs }
        }
    }
    Binding {
        target: app.Window.window
        property: "color"
        value: ground.color
        when: app.Window.window !== null
    }

    // 1. The D-pad focus root with the application's key set. A back key nothing used pops the top page.
    FocusRoot {
        id: focusRoot
        anchors.fill: parent
        alwaysShowFocus: layout.television
        onBackRequested: AppRouter.pop()

        // 2. The connectivity overlay (with the desktop title bar) around every page.
        NetworkStatusOverlay {
            id: connectivityOverlay
            objectName: "connectivityOverlay"
            anchors.fill: parent
            offline: networkFace.offline
            routePath: app.pathOf(AppRouter.currentLocation)

            // 3. The update check, whose dialog shows over the navigator.
            AppUpdateWrapper {
                id: updateWrapper
                objectName: "updateWrapper"
                anchors.fill: parent

                // 4. The navigator.
                RouterView {
                    id: navigator
                    anchors.fill: parent
                    pageBackground: ground.color
                }
            }
        }

        WindowResizeEdges {
            anchors.fill: parent
            visible: !connectivityOverlay.fullScreen && !layout.television
        }
    }

    NetworkFace {
        id: networkFace
    }

    // The path of a location ("/" when it has none).
    function pathOf(location) {
        const path = String(location).split("?")[0].split("#")[0]
        return path.length > 0 ? path : "/"
    }

    Component.onCompleted: {
        if (Window.window)
            Window.window.title = rootView.title
    }
}
