import QtQuick
import QtTest
import Zentaphor
import "items.js" as Items

// Moving by direction: the nearest item in scene coordinates across nested lists, scrolling the newly focused
// item into view, and items that keep keys for themselves.
TestCase {
    id: testCase
    name: "FocusNavigation"
    when: windowShown
    width: 800
    height: 500
    visible: true

    component Tile: Rectangle {
        width: 100
        height: 40
        color: DpadFocus.visualFocus ? "white" : "#333333"
        DpadFocus.focusable: true
    }

    // Two rows; the lower one is shifted by half a tile, so each tile overlaps two of the other row.
    Component {
        id: offsetRowsScene
        FocusRoot {
            anchors.fill: parent
            Repeater {
                model: 4
                Tile { required property int index; objectName: "r1c" + index; x: 20 + index * 110; y: 20 }
            }
            Repeater {
                model: 4
                Tile { required property int index; objectName: "r2c" + index; x: 70 + index * 110; y: 120 }
            }
        }
    }

    function test_nearest_in_two_offset_rows_data() {
        return [
            {tag: "down from the first tile", from: "r1c0", key: Qt.Key_Down, to: "r2c0"},
            {tag: "down picks the closer of two overlapping", from: "r1c1", key: Qt.Key_Down, to: "r2c1"},
            {tag: "up picks the closer of two overlapping", from: "r2c0", key: Qt.Key_Up, to: "r1c0"},
            {tag: "up from the last lower tile", from: "r2c3", key: Qt.Key_Up, to: "r1c3"},
            {tag: "right along the row", from: "r2c1", key: Qt.Key_Right, to: "r2c2"},
            {tag: "right past the row's end goes to the nearest further right", from: "r1c3", key: Qt.Key_Right,
                to: "r2c3"},
            {tag: "left at the start stays", from: "r1c0", key: Qt.Key_Left, to: "r1c0"},
            {tag: "down from the lower row stays", from: "r2c2", key: Qt.Key_Down, to: "r2c2"}
        ]
    }

    function test_nearest_in_two_offset_rows(data) {
        const root = createTemporaryObject(offsetRowsScene, testCase)
        verify(Items.itemNamed(root, data.from).DpadFocus.requestFocus())
        keyClick(data.key)
        compare(root.currentItem.objectName, data.to)
    }

    // A page that scrolls vertically, holding a heading and rows that scroll sideways.
    Component {
        id: rowsScene
        FocusRoot {
            property alias page: page
            property alias rows: rows
            anchors.fill: parent
            Flickable {
                id: page
                width: 500
                height: 300
                contentWidth: width
                contentHeight: column.height
                clip: true
                Column {
                    id: column
                    width: parent.width
                    spacing: 20
                    Tile { objectName: "heading"; width: 200 }
                    Repeater {
                        id: rows
                        model: 5
                        ListView {
                            required property int index
                            width: 500
                            height: 100
                            orientation: ListView.Horizontal
                            spacing: 10
                            clip: true
                            model: Array.from({length: 8}, (_, tile) => "row" + index + "tile" + tile)
                            delegate: Tile {
                                required property string modelData
                                objectName: modelData
                                width: 120
                                height: 100
                            }
                        }
                    }
                }
            }
        }
    }

    function shownIn(item, view) {
        const r = item.mapToItem(view, 0, 0)
        return r.x >= -0.5 && r.y >= -0.5 && r.x + item.width <= view.width + 0.5
                && r.y + item.height <= view.height + 0.5
    }

    function test_scroll_into_view_in_a_row_inside_a_column() {
        const root = createTemporaryObject(rowsScene, testCase)
        waitForItemPolished(root.page.contentItem.children[0])
        verify(Items.itemNamed(root, "row0tile0").DpadFocus.requestFocus())
        const row0 = root.rows.itemAt(0)
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Right)
        compare(root.currentItem.objectName, "row0tile4")
        verify(row0.contentX > 0)
        verify(shownIn(root.currentItem, row0))
        // The row below is not scrolled; Down picks its tile under the focused one on screen.
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, "row1tile3")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, "row3tile3")
        verify(root.page.contentY > 0)
        verify(shownIn(root.currentItem, root.page))
        // Up through the rows to the heading: the page scrolls back to its top.
        for (let j = 0; j < 3; ++j)
            keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "row0tile4")
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "heading")
        compare(root.page.contentY, 0)
    }

    // Two columns of genre tiles; the last two keep Down. Under them a footer the focus must not reach.
    Component {
        id: genreScene
        FocusRoot {
            property alias footer: footer
            anchors.fill: parent
            Grid {
                id: grid
                columns: 2
                spacing: 16
                Repeater {
                    model: 8
                    Tile {
                        required property int index
                        objectName: "genre" + index
                        width: 200
                        height: 70
                        DpadFocus.consumes: index >= 6 ? [DpadFocus.Down] : []
                    }
                }
            }
            Tile { id: footer; objectName: "footer"; y: grid.height + 40; width: 400 }
        }
    }

    function test_consumed_key_stays_data() {
        return [
            {tag: "down inside the grid", from: "genre4", to: "genre6"},
            {tag: "down on the last left tile stays", from: "genre6", to: "genre6"},
            {tag: "down on the last right tile stays", from: "genre7", to: "genre7"}
        ]
    }

    function test_consumed_key_stays(data) {
        const root = createTemporaryObject(genreScene, testCase)
        waitForItemPolished(root.children[0])
        verify(Items.itemNamed(root, data.from).DpadFocus.requestFocus())
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, data.to)
        verify(!root.footer.DpadFocus.focused)
    }

    Component {
        id: seekScene
        FocusRoot {
            property alias bar: bar
            anchors.fill: parent
            Tile { objectName: "play"; x: 200; y: 100 }
            Tile {
                id: bar
                property int position: 50
                objectName: "bar"
                x: 20
                y: 300
                width: 500
                DpadFocus.onActionPressed: (event) => {
                    if (event.action === DpadFocus.Left) {
                        position -= 10
                        event.accepted = true
                    } else if (event.action === DpadFocus.Right) {
                        position += 10
                        event.accepted = true
                    } else if (event.action === DpadFocus.Down) {
                        event.accepted = true
                    }
                }
            }
            Tile { objectName: "below"; x: 20; y: 400 }
        }
    }

    function test_item_handles_its_own_keys() {
        const root = createTemporaryObject(seekScene, testCase)
        verify(root.bar.DpadFocus.requestFocus())
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Left)
        compare(root.bar.position, 60)
        keyClick(Qt.Key_Down)
        compare(root.currentItem, root.bar)
        // What it leaves takes the usual way.
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "play")
    }
}
