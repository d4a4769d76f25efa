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
        sourceComponent: ExpandableDesktopNavigationRail {
            height: shell.height
            currentIndex: shell.currentIndex
            backdrop: pageArea
            onTabSelected: function(index) { shell.tabSelected(index) }
        }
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
        sourceComponent: GlassFloatingNavBar {
            currentIndex: shell.currentIndex
            backdrop: pageArea
            onTabSelected: function(index) { shell.tabSelected(index) }
        }
    }
}
