import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import "items.js" as Items

// Where the focus goes when what holds it changes: rows updated in place, delegates destroyed, a region
// built anew for a new state of the same kind, pages pushed and popped, items asking for the first focus.
TestCase {
    id: testCase
    name: "FocusLifecycle"
    when: windowShown
    width: 800
    height: 500
    visible: true

    component Tile: Rectangle {
        width: 100
        height: 60
        color: DpadFocus.visualFocus ? "white" : "#333333"
        DpadFocus.focusable: true
    }

    Component {
        id: rowScene
        FocusRoot {
            property alias list: list
            property alias rows: rows
            property alias other: other
            anchors.fill: parent
            ListModel {
                id: rows
                ListElement { title: "a" }
                ListElement { title: "b" }
                ListElement { title: "c" }
                ListElement { title: "d" }
                ListElement { title: "e" }
            }
            ListView {
                id: list
                y: 100
                width: 700
                height: 60
                orientation: ListView.Horizontal
                spacing: 10
                model: rows
                DpadFocus.region: "row"
                delegate: Tile {
                    required property string title
                    objectName: title
                }
            }
            Tile { id: other; objectName: "other"; x: 600; y: 300 }
        }
    }

    function delegateNamed(list, name) {
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAtIndex(i)
            if (item && item.objectName === name)
                return item
        }
        return null
    }

    function createRow() {
        const root = createTemporaryObject(rowScene, testCase)
        waitForItemPolished(root.list)
        wait(0)
        // The focus first visited elsewhere, so that the history has another candidate than the row.
        verify(root.other.DpadFocus.requestFocus())
        verify(delegateNamed(root.list, "c").DpadFocus.requestFocus())
        return root
    }

    function test_row_updated_in_place_keeps_its_focused_item() {
        const root = createRow()
        const focused = root.currentItem
        root.rows.setProperty(2, "title", "c2")
        root.rows.insert(0, {title: "z"})
        root.rows.append({title: "f"})
        waitForItemPolished(root.list)
        wait(0)
        compare(root.currentItem, focused)
        compare(root.currentItem.objectName, "c2")
        verify(focused.DpadFocus.focused)
        verify(focused.activeFocus)
    }

    function test_removed_delegate_passes_the_focus_to_the_nearest_of_its_region() {
        const root = createRow()
        root.rows.remove(2)
        waitForItemPolished(root.list)
        wait(0)
        // "d" moved into the place of "c".
        compare(root.currentItem.objectName, "d")
        verify(root.currentItem.DpadFocus.focused)
    }

    function test_row_rebuilt_for_a_new_state_keeps_the_focus_in_place() {
        const root = createRow()
        root.rows.clear()
        for (const title of ["v", "w", "x", "y"])
            root.rows.append({title: title})
        waitForItemPolished(root.list)
        wait(0)
        compare(root.currentItem.objectName, "x")
    }

    Component {
        id: gridA
        Grid {
            columns: 3
            spacing: 20
            DpadFocus.region: "tv_search_results"
            Repeater {
                model: 6
                Tile { required property int index; objectName: "a" + index }
            }
        }
    }

    Component {
        id: gridB
        Grid {
            columns: 3
            spacing: 20
            DpadFocus.region: "tv_search_results"
            Repeater {
                model: 6
                Tile { required property int index; objectName: "b" + index }
            }
        }
    }

    Component {
        id: loaderScene
        FocusRoot {
            property alias loader: loader
            property alias other: other
            anchors.fill: parent
            Tile { id: other; objectName: "other"; x: 600; y: 300 }
            Loader { id: loader; x: 20; y: 20 }
        }
    }

    function test_region_built_anew_keeps_the_focus_at_its_place() {
        const root = createTemporaryObject(loaderScene, testCase)
        root.loader.sourceComponent = gridA
        waitForItemPolished(root.loader.item)
        verify(root.other.DpadFocus.requestFocus())
        verify(Items.itemNamed(root, "a4").DpadFocus.requestFocus())
        root.loader.sourceComponent = gridB
        wait(0)
        compare(root.currentItem.objectName, "b4")
        // Coming back into the new region later restores the place too.
        verify(root.other.DpadFocus.requestFocus())
        root.loader.sourceComponent = gridA
        wait(0)
        compare(root.currentItem, root.other)
        keyClick(Qt.Key_Left)
        compare(root.currentItem.objectName, "a4")
    }

    Component {
        id: stackScene
        FocusRoot {
            property alias stack: stack
            anchors.fill: parent
            StackView {
                id: stack
                anchors.fill: parent
            }
        }
    }

    Component {
        id: pageA
        Item {
            objectName: "pageA"
            Repeater {
                model: 3
                Tile { required property int index; objectName: "a" + index; x: 20 + index * 120; y: 100 }
            }
        }
    }

    Component {
        id: pageB
        Item {
            objectName: "pageB"
            Tile { objectName: "b0"; x: 20; y: 300 }
            Tile { objectName: "b1"; x: 260; y: 100 }
        }
    }

    Component {
        id: pageWithFirstFocus
        Item {
            objectName: "pageC"
            Tile { objectName: "c0"; x: 20; y: 20 }
            Tile { objectName: "c1"; x: 400; y: 300; DpadFocus.autoFocus: true }
        }
    }

    function test_pages_pushed_and_popped() {
        const root = createTemporaryObject(stackScene, testCase)
        root.stack.push(pageA, {}, StackView.Immediate)
        wait(0)
        verify(Items.itemNamed(root.stack.currentItem, "a2").DpadFocus.requestFocus())
        root.stack.push(pageB, {}, StackView.Immediate)
        wait(0)
        // A page that names no first item: the item nearest to where the focus was.
        compare(root.currentItem.objectName, "b1")
        root.stack.pop()
        // The uncovered page has its item back within one frame, while the popped page is still sliding out.
        waitForRendering(root.stack)
        compare(root.currentItem.objectName, "a2")
        verify(root.currentItem.activeFocus)
        root.stack.push(pageWithFirstFocus)
        wait(0)
        compare(root.currentItem.objectName, "c1")
    }

    Component {
        id: firstFocusScene
        FocusRoot {
            property bool late: false
            anchors.fill: parent
            Tile { objectName: "second"; x: 300; y: 20 }
            Tile { objectName: "first"; x: 20; y: 20 }
            Loader {
                y: 200
                active: parent.late
                sourceComponent: Tile { objectName: "late"; DpadFocus.autoFocus: true }
            }
        }
    }

    function test_first_focus() {
        const root = createTemporaryObject(firstFocusScene, testCase)
        wait(0)
        // Nothing asks: the first item in reading order.
        compare(root.currentItem.objectName, "first")
        // An item that asks later while another holds the focus does not take it.
        root.late = true
        wait(0)
        compare(root.currentItem.objectName, "first")
    }

    Component {
        id: dialogScene
        FocusRoot {
            property alias dialog: dialog
            anchors.fill: parent
            Tile { objectName: "page0"; x: 20; y: 20 }
            Tile { objectName: "page1"; x: 20; y: 120 }
            Tile { objectName: "page2"; x: 20; y: 400 }
            Popup {
                id: dialog
                x: 200
                y: 100
                width: 400
                height: 250
                modal: true
                focus: true
                closePolicy: Popup.NoAutoClose
                Item {
                    anchors.fill: parent
                    DpadFocus.onBackPressed: (event) => {
                        dialog.close()
                        event.accepted = true
                    }
                    Tile { objectName: "chip0"; x: 0; y: 0 }
                    Tile { objectName: "chip1"; x: 120; y: 0; DpadFocus.autoFocus: true }
                    Tile { objectName: "close"; x: 120; y: 150 }
                }
            }
        }
    }

    function test_dialog_holds_the_focus_and_gives_it_back() {
        const root = createTemporaryObject(dialogScene, testCase)
        wait(0)
        verify(Items.itemNamed(root, "page1").DpadFocus.requestFocus())
        root.dialog.open()
        verify(root.dialog.opened)
        wait(0)
        // The item that asks for the first focus inside the dialog has it, though it is not the first.
        compare(root.currentItem.objectName, "chip1")
        keyClick(Qt.Key_Left)
        compare(root.currentItem.objectName, "chip0")
        // The page's items around the dialog are out of reach while it is open.
        keyClick(Qt.Key_Left)
        compare(root.currentItem.objectName, "chip0")
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, "close")
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, "close")
        keyClick(Qt.Key_Escape)
        verify(!root.dialog.visible)
        wait(0)
        compare(root.currentItem.objectName, "page1")
    }
}
