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

    // The page background of the theme in force (changes are animated).
    Rectangle {
        id: ground
        anchors.fill: parent
        color: rootView.dark ? "#040705" : "#F2F4F3"
        Behavior on color {
            ColorAnimation { duration: rootView.themeAnimationMs }
        }
    }

    // 1. The D-pad focus root with the application's key set. A back key nothing used pops the top page.
    FocusRoot {
        id: focusRoot
        anchors.fill: parent
        alwaysShowFocus: layout.television
        onBackRequested: AppRouter.pop()

        // 2. Place of NetworkStatusOverlay, which wraps the rest and follows AppRouter.currentLocation.
        Item {
            id: connectivityOverlayPlace
            objectName: "connectivityOverlayPlace"
            anchors.fill: parent

            // 3. Place of AppUpdateWrapper, which runs the update check and shows its dialog over the root
            // navigator (navigator.rootStack).
            Item {
                id: updateWrapperPlace
                objectName: "updateWrapperPlace"
                anchors.fill: parent

                // 4. The navigator.
                RouterView {
                    id: navigator
                    anchors.fill: parent
                    pageBackground: ground.color
                }
            }
        }
    }

    Component.onCompleted: {
        if (Window.window)
            Window.window.title = rootView.title
    }
}
