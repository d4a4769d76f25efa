import QtQuick
import QtTest
import Zentaphor
import "items.js" as Items

// Named regions: per-edge "stop" and "leave", and "restore" when the focus comes back into a region.
// The scene is a search page: the header tabs top right, the on-screen keyboard at the left, results at the right.
TestCase {
    id: testCase
    name: "FocusRegions"
    when: windowShown
    width: 900
    height: 600
    visible: true

    component Key: Rectangle {
        required property string label
        objectName: label
        width: 28
        height: 40
        color: DpadFocus.visualFocus ? "white" : "#333333"
        DpadFocus.focusable: true
    }

    component KeyRow: Row {
        required property var labels
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Repeater {
            model: parent.labels
            Key { required property string modelData; label: modelData }
        }
    }

    Component {
        id: searchScene
        FocusRoot {
            property alias keyboard: keyboard
            property alias results: results
            property alias header: header
            anchors.fill: parent

            // Outside every region, so that the first focus leaves no region a memory.
            Key { label: "query"; x: 0; y: 10; DpadFocus.autoFocus: true }

            Row {
                id: header
                x: 480
                y: 10
                DpadFocus.region: "tv_top_header_region"
                DpadFocus.leftEdge: DpadFocus.Stop
                DpadFocus.rightEdge: DpadFocus.Stop
                Repeater {
                    model: ["Home", "Search", "Watchlist", "Library"]
                    Key { required property string modelData; label: modelData; width: 100; height: 42 }
                }
            }

            Column {
                id: keyboard
                y: 80
                width: 400
                spacing: 8
                DpadFocus.region: "tv_keyboard_region"
                DpadFocus.upEdge: DpadFocus.Stop
                DpadFocus.downEdge: DpadFocus.Stop
                KeyRow { labels: ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"] }
                KeyRow { labels: ["A", "S", "D", "F", "G", "H", "J", "K", "L"] }
                KeyRow { labels: ["Z", "X", "C", "V", "B", "N", "M"] }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    Key { label: "&123"; width: 60 }
                    Key { label: "SPACE"; width: 110 }
                    Key { label: "BACKSPACE"; width: 50 }
                    Key { label: "CLEAR"; width: 60 }
                }
            }

            Grid {
                id: results
                x: 420
                y: 80
                columns: 3
                spacing: 24
                DpadFocus.region: "tv_search_results"
                Repeater {
                    model: 6
                    Key { required property int index; label: "result" + index; width: 100; height: 150 }
                }
            }
        }
    }

    function createScene() {
        const root = createTemporaryObject(searchScene, testCase)
        waitForItemPolished(root.keyboard)
        waitForItemPolished(root.results)
        waitForItemPolished(root.header)
        wait(0)
        compare(root.currentItem.objectName, "query")
        for (let i = 0; i < root.keyboard.children.length; ++i)
            waitForItemPolished(root.keyboard.children[i])
        return root
    }

    function focusOn(root, name) {
        verify(Items.itemNamed(root, name).DpadFocus.requestFocus(), name)
    }

    function press(keys) {
        for (const key of keys)
            keyClick(key)
    }

    function test_edges_data() {
        return [
            {tag: "up on the top keyboard row stops", from: "P", key: Qt.Key_Up, to: "P"},
            {tag: "down on the action row stops", from: "SPACE", key: Qt.Key_Down, to: "SPACE"},
            {tag: "down inside the keyboard", from: "G", key: Qt.Key_Down, to: "V"},
            {tag: "right on the rightmost key leaves into the results", from: "P", key: Qt.Key_Right, to: "result0"},
            {tag: "left on the leftmost key leaves the keyboard", from: "Q", key: Qt.Key_Left, to: "query"},
            {tag: "left from outside the keyboard with nothing further left stays", from: "query", key: Qt.Key_Left,
                to: "query"},
            {tag: "left from the results into the keyboard", from: "result0", key: Qt.Key_Left, to: "P"},
            {tag: "up from the results leaves into the header", from: "result1", key: Qt.Key_Up, to: "Search"},
            {tag: "left at the first tab stops", from: "Home", key: Qt.Key_Left, to: "Home"},
            {tag: "right at the last tab stops", from: "Library", key: Qt.Key_Right, to: "Library"},
            {tag: "right between tabs", from: "Search", key: Qt.Key_Right, to: "Watchlist"},
            {tag: "down from a tab leaves", from: "Watchlist", key: Qt.Key_Down, to: "result2"}
        ]
    }

    function test_edges(data) {
        const root = createScene()
        focusOn(root, data.from)
        keyClick(data.key)
        compare(root.currentItem.objectName, data.to)
    }

    function test_restore_returns_to_the_last_key() {
        const root = createScene()
        focusOn(root, "O")
        press([Qt.Key_Right, Qt.Key_Right])
        compare(root.currentItem.objectName, "result0")
        compare(root.keyboard.DpadFocus.lastFocusedItem.objectName, "P")
        press([Qt.Key_Down])
        compare(root.currentItem.objectName, "result3")
        // By geometry Left would land on the action row; the keyboard restores its last key instead.
        press([Qt.Key_Left])
        compare(root.currentItem.objectName, "P")
    }

    function test_without_restore_the_nearest_item_is_entered() {
        const root = createScene()
        root.keyboard.DpadFocus.restore = false
        focusOn(root, "P")
        press([Qt.Key_Right, Qt.Key_Down, Qt.Key_Left])
        compare(root.currentItem.objectName, "CLEAR")
    }

    function test_header_restores_its_last_tab() {
        const root = createScene()
        focusOn(root, "Library")
        press([Qt.Key_Left, Qt.Key_Down])
        verify(root.results.DpadFocus.lastFocusedItem !== null)
        compare(root.currentItem.objectName, "result2")
        press([Qt.Key_Left, Qt.Key_Left, Qt.Key_Up])
        compare(root.currentItem.objectName, "Watchlist")
    }

    function test_restore_of_a_removed_item_takes_the_nearest() {
        const root = createScene()
        focusOn(root, "result3")
        press([Qt.Key_Left])
        compare(root.currentItem.objectName, "CLEAR")
        Items.itemNamed(root, "result3").visible = false
        focusOn(root, "P")
        // By geometry Right would land on result0; result4 is nearest to where result3 was.
        press([Qt.Key_Right])
        compare(root.currentItem.objectName, "result4")
    }

    // Regions inside regions: leaving the inner one searches outside it, up to an enclosing region that stops.
    Component {
        id: nestedScene
        FocusRoot {
            property alias content: content
            anchors.fill: parent
            Item {
                id: content
                width: 600
                height: 300
                DpadFocus.region: "tv_home_content"
                DpadFocus.downEdge: DpadFocus.Stop
                Row {
                    y: 20
                    spacing: 12
                    DpadFocus.region: "tv_genre_filters"
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            objectName: "chip" + index
                            width: 80
                            height: 30
                            DpadFocus.focusable: true
                        }
                    }
                }
                Rectangle { objectName: "tile"; x: 400; y: 200; width: 100; height: 80; DpadFocus.focusable: true }
            }
            Rectangle { objectName: "outside"; x: 0; y: 80; width: 80; height: 30; DpadFocus.focusable: true }
            Rectangle { objectName: "footer"; x: 400; y: 400; width: 100; height: 40; DpadFocus.focusable: true }
        }
    }

    function test_nested_regions_data() {
        return [
            // The item nearest below the chips lies outside the content, whose lower edge stops.
            {tag: "down from a chip stays inside the content", from: "chip0", contentEdge: DpadFocus.Stop, to: "tile"},
            {tag: "down from a chip with a content that leaves", from: "chip0", contentEdge: DpadFocus.Leave,
                to: "outside"},
            {tag: "down from the content's last item stops", from: "tile", contentEdge: DpadFocus.Stop, to: "tile"},
            {tag: "down from the content's last item leaves", from: "tile", contentEdge: DpadFocus.Leave,
                to: "footer"}
        ]
    }

    function test_nested_regions(data) {
        const root = createTemporaryObject(nestedScene, testCase)
        waitForItemPolished(root.content.children[0])
        root.content.DpadFocus.downEdge = data.contentEdge
        focusOn(root, data.from)
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, data.to)
    }
}
