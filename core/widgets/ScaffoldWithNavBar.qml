import QtQuick
import Zentaphor

// The frame around the current branch's page: nothing on a television, the rail beside the page when the window
// is wider than 1000, otherwise the floating bar over the page's bottom.
Item {
    id: shell
    objectName: "scaffoldWithNavBar"
    // "tv", "desktop" or "mobile", from the layout chooser.
    property string layout: "desktop"
    property int currentIndex: 0
    property real bottomInset: 0
    // The current branch's page (its stack view) goes here.
    default property alias content: pageArea.data
    signal tabSelected(int index)

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Item {
        id: pageArea
        objectName: "shellPageArea"
        x: shell.layout === "desktop" ? railLoader.width : 0
        width: shell.width - x
        height: shell.height
    }

    Loader {
        id: railLoader
        active: shell.layout === "desktop"
        height: shell.height
        // Sized by the loader; the shell's values reach it through the bindings below.
        sourceComponent: ExpandableDesktopNavigationRail {}
    }
    Binding { target: railLoader.item; property: "currentIndex"; value: shell.currentIndex; when: railLoader.item !== null }
    Binding { target: railLoader.item; property: "backdrop"; value: pageArea; when: railLoader.item !== null }
    Connections {
        target: railLoader.item
        ignoreUnknownSignals: true
        function onTabSelected(index: int) { shell.tabSelected(index) }
    }

    Loader {
        id: barLoader
        active: shell.layout === "mobile"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: shell.bottomInset > 0 ? shell.bottomInset + 8 : 16
        sourceComponent: GlassFloatingNavBar {}
    }
    Binding { target: barLoader.item; property: "currentIndex"; value: shell.currentIndex; when: barLoader.item !== null }
    Binding { target: barLoader.item; property: "backdrop"; value: pageArea; when: barLoader.item !== null }
    Connections {
        target: barLoader.item
        ignoreUnknownSignals: true
        function onTabSelected(index: int) { shell.tabSelected(index) }
    }
}
