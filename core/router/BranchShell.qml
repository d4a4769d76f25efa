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

    Component {
        id: branchStack
        RouteStack {}
    }

    LayoutChooser {
        id: layoutChooser
        width: shell.width
    }

    // The bar, the rail or nothing, by layout, around the current branch. Every tab calls the shell's tab
    // callback, AppRouter.selectBranch.
    ScaffoldWithNavBar {
        id: scaffold
        objectName: "scaffoldWithNavBar"
        anchors.fill: parent
        layout: layoutChooser.layout === LayoutChooser.Television ? "tv"
              : layoutChooser.layout === LayoutChooser.Desktop ? "desktop" : "mobile"
        currentIndex: shell.currentIndex
        onTabSelected: function(index) { AppRouter.selectBranch(index) }

        Item {
            id: branchArea
            anchors.fill: parent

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
    }
}
