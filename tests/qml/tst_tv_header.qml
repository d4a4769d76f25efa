import QtQuick
import QtTest
import Zentaphor

// The television header: its tab region's edges and what selecting a tab does.
TestCase {
    id: testCase
    name: "TvHeader"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    property var wentTo: []

    Connections {
        target: AppRouter
        function onGoRequested(scope) {
            testCase.wentTo.push(scope ? scope.location : "")
        }
    }

    Component {
        id: pageScene
        FocusRoot {
            property alias header: header
            property alias below: below
            property int selectedIndex: 1
            anchors.fill: parent
            Rectangle {
                id: below
                objectName: "below"
                x: 900
                y: 200
                width: 120
                height: 60
                DpadFocus.focusable: true
            }
            TvHeaderWidget {
                id: header
                width: parent.width
                selectedIndex: parent.selectedIndex
            }
        }
    }

    function init() {
        wentTo = []
    }

    function makePage(selectedIndex) {
        const root = createTemporaryObject(pageScene, testCase, {selectedIndex: selectedIndex})
        verify(root)
        return root
    }

    function tab(root, index) {
        return findChild(root.header, "_TvHeaderItem_" + index)
    }

    function focusTab(root, index) {
        const item = tab(root, index)
        waitForItemPolished(item.parent)
        verify(item.DpadFocus.requestFocus())
    }

    function test_moves_data() {
        return [
            {tag: "left at the first tab stays", from: 0, key: Qt.Key_Left, to: "_TvHeaderItem_0"},
            {tag: "right at the last tab stays", from: 3, key: Qt.Key_Right, to: "_TvHeaderItem_3"},
            {tag: "right moves to the next tab", from: 1, key: Qt.Key_Right, to: "_TvHeaderItem_2"},
            {tag: "left moves to the previous tab", from: 2, key: Qt.Key_Left, to: "_TvHeaderItem_1"},
            {tag: "down leaves the header", from: 3, key: Qt.Key_Down, to: "below"},
            {tag: "up with nothing above stays", from: 2, key: Qt.Key_Up, to: "_TvHeaderItem_2"}
        ]
    }

    function test_moves(data) {
        const root = makePage(0)
        focusTab(root, data.from)
        keyClick(data.key)
        compare(root.currentItem.objectName, data.to)
    }

    function test_coming_back_focuses_the_last_tab() {
        const root = makePage(0)
        focusTab(root, 0)
        keyClick(Qt.Key_Right)
        verify(root.below.DpadFocus.requestFocus())
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "_TvHeaderItem_1")
    }

    function test_select_data() {
        return [
            {tag: "the marked tab does nothing", selectedIndex: 1, tab: 1, wentTo: []},
            {tag: "another tab goes to its root", selectedIndex: 1, tab: 3, wentTo: ["/library"]},
            {tag: "home from a page of no tab", selectedIndex: -1, tab: 0, wentTo: ["/"]},
            {tag: "watchlist", selectedIndex: 0, tab: 2, wentTo: ["/library/watchlist"]}
        ]
    }

    function test_select(data) {
        const root = makePage(data.selectedIndex)
        focusTab(root, data.tab)
        keyClick(Qt.Key_Return)
        compare(wentTo, data.wentTo)
        // The page of the tab is not replaced here, so the focus stays.
        compare(root.currentItem, tab(root, data.tab))
    }

    function test_looks_follow_focus_and_selection() {
        const root = makePage(-1)
        root.selectedIndex = 2
        focusTab(root, 0)
        compare(tab(root, 0).color, Qt.color("white"))
        compare(tab(root, 2).color, Qt.rgba(1, 1, 1, 0.15))
        compare(tab(root, 1).color, Qt.rgba(0, 0, 0, 0))
    }
}
