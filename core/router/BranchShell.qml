import QtQuick
import Zentaphor

// The tabbed shell: four branches, each with its own stack, built the first time it is shown and then kept
// (with its pages) while another tab is shown.
Item {
    id: shell
    objectName: "branchShell"

    property int currentIndex: 0
    property color pageBackground: "black"
    // The branch stacks, by tab index (null until a branch is first shown).
    property var stacks: [null, null, null, null]
    readonly property RouteStack currentStack: stacks[currentIndex] || null

    // Shows branch `index`, building it the first time; answers its stack.
    function show(index) {
        const loader = [branch0, branch1, branch2, branch3][index]
        if (!loader)
            return null
        loader.active = true
        currentIndex = index
        return stacks[index]
    }

    function stackAt(index) {
        return stacks[index] || null
    }

    function adopt(index, stack) {
        stack.objectName = "branchStack" + index
        stack.pageBackground = Qt.binding(function() { return shell.pageBackground })
        stack.rootLocation = AppRouter.branchLocations[index]
        const list = shell.stacks.slice()
        list[index] = stack
        shell.stacks = list
    }

    component Tab: Rectangle {
        id: tab

        property int tabIndex: 0
        property string label: ""
        property bool selected: false

        width: parent ? parent.width / 4 : 0
        height: parent ? parent.height : 0
        color: DpadFocus.focused ? "#F1F3F2" : "#101712"
        DpadFocus.focusable: true
        DpadFocus.onSelected: AppRouter.selectBranch(tabIndex)

        Text {
            anchors.centerIn: parent
            color: tab.DpadFocus.focused ? "#050806" : (tab.selected ? "#F1F3F2" : "#9A9F9E")
            font.pixelSize: 13
            font.bold: tab.selected
            textFormat: Text.PlainText
            text: tab.label
        }
    }

    Component {
        id: branchStack
        RouteStack {}
    }

    Item {
        id: branchArea
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            bottom: tabs.top
        }

        Loader {
            id: branch0
            anchors.fill: parent
            active: false
            visible: shell.currentIndex === 0
            sourceComponent: branchStack
            onLoaded: shell.adopt(0, item)
        }
        Loader {
            id: branch1
            anchors.fill: parent
            active: false
            visible: shell.currentIndex === 1
            sourceComponent: branchStack
            onLoaded: shell.adopt(1, item)
        }
        Loader {
            id: branch2
            anchors.fill: parent
            active: false
            visible: shell.currentIndex === 2
            sourceComponent: branchStack
            onLoaded: shell.adopt(2, item)
        }
        Loader {
            id: branch3
            anchors.fill: parent
            active: false
            visible: shell.currentIndex === 3
            sourceComponent: branchStack
            onLoaded: shell.adopt(3, item)
        }
    }

    // Place of ScaffoldWithNavBar (the bar, the rail or nothing, by layout); plain tabs until it lands. Every
    // tab calls the shell's tab callback, AppRouter.selectBranch.
    Row {
        id: tabs
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        height: 56

        Tab { objectName: "shellTab0"; tabIndex: 0; label: "Home"; selected: shell.currentIndex === 0 }
        Tab { objectName: "shellTab1"; tabIndex: 1; label: "Search"; selected: shell.currentIndex === 1 }
        Tab { objectName: "shellTab2"; tabIndex: 2; label: "Watchlist"; selected: shell.currentIndex === 2 }
        Tab { objectName: "shellTab3"; tabIndex: 3; label: "Library"; selected: shell.currentIndex === 3 }
    }
}
